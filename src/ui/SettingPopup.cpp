#include "ui/SettingPopup.h"

#include "engine/Button.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"

void SettingPopup::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void SettingPopup::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
}

void SettingPopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
