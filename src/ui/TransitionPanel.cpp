#include "ui/TransitionPanel.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Inspector.h"

void TransitionPanel::Show(std::function<void()> callback) {
  BasePanel::Show();
  SetLayersActive(false);
  callback_ = std::move(callback);
  StartCoroutine(CoverThenRun());
}

engine::Routine TransitionPanel::CoverThenRun() {
  co_await engine::WaitForSecondsRealtime{loadingTime};
  SetLayersActive(true);
  std::function<void()> callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback();
  Hide();
}

void TransitionPanel::SetLayersActive(bool active) {
  if (mainCanvas) mainCanvas->SetActive(active);
  if (capyHouseCanvas) capyHouseCanvas->SetActive(active);
}

void TransitionPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("loadingTime", loadingTime);
}
