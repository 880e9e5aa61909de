#include "ui/StartUnlockDailyPopup.h"

#include <string>

#include "engine/Button.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"

void StartUnlockDailyPopup::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void StartUnlockDailyPopup::Show(const ItemData& dailyGift) {
  gift = dailyGift;
  BasePanel::Show();
}

void StartUnlockDailyPopup::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
}

void StartUnlockDailyPopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("gift", gift ? gift->name : std::string());
  inspector.Field("giftDay", gift ? gift->day : 0);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
