#include "modes/StorePanel.h"

#include "engine/Button.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"

void StorePanel::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void StorePanel::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
}

void StorePanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
