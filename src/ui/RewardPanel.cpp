#include "ui/RewardPanel.h"

#include <string>

#include "engine/Button.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"

void RewardPanel::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void RewardPanel::Show(const ItemData& reward) {
  item = reward;
  BasePanel::Show();
}

void RewardPanel::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
}

void RewardPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("item", item ? item->name : std::string());
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
