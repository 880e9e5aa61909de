/*
 * Wires the panel's close button to a handler that plays the tap sound and hides the panel, and
 * offers that same handler to the inspector.
 */
#include "ui/WinPanel.h"

#include "engine/Button.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"

void WinPanel::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void WinPanel::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
}

void WinPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
