/*
 * Covers a scene change: Show hides the layers and starts a timed wait, after which Cover restores
 * them, runs the callback and hides the panel.
 */
#include "ui/TransitionPanel.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Inspector.h"

void TransitionPanel::Show(std::function<void()> callback) {
  BasePanel::Show();
  ShowLayers(false);
  callback_ = std::move(callback);
  // Showing again restarts the wait, with the new callback in place of the old.
  StopCoroutine(cover_);
  cover_ = StartCoroutine(Cover());
}

engine::Routine TransitionPanel::Cover() {
  co_await engine::WaitForSecondsRealtime{loadingTime};
  ShowLayers(true);
  std::function<void()> callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback();
  Hide();
}

void TransitionPanel::ShowLayers(bool shown) {
  if (mainCanvas) mainCanvas->SetActive(shown);
  if (capyHouseCanvas) capyHouseCanvas->SetActive(shown);
}

void TransitionPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("loadingTime", loadingTime);
}
