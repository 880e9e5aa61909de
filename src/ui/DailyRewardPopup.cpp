#include "ui/DailyRewardPopup.h"

#include "engine/Button.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

void DailyRewardPopup::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void DailyRewardPopup::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
  UIController* ui = UIController::Instance();
  if (ui && ui->homeScreenPanel) ui->homeScreenPanel->SetNotifiDailyBtn();
}

void DailyRewardPopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
