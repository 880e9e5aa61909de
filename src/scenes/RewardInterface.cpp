#include "scenes/RewardInterface.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "scenes/InterfaceKit.h"
#include "ui/RewardPanel.h"
#include "ui/UIController.h"
#include "ui/UnlockItemPopup.h"

void BuildRewardPopups(UIController& controller, engine::GameObject* popupLayer) {
  kit::PopupFrame reward = kit::Popup(popupLayer, "RewardPanel", "You found an item!");
  auto* rewardPanel = reward.panel->AddComponent<RewardPanel>();
  rewardPanel->closeBtn = reward.close;
  rewardPanel->backButton = reward.close;
  controller.rewardPanel = rewardPanel;
  kit::PopupFrame unlock = kit::Popup(popupLayer, "UnlockItemPopup", "New item!");
  auto* unlockPopup = unlock.panel->AddComponent<UnlockItemPopup>();
  unlockPopup->closeBtn = unlock.close;
  unlockPopup->backButton = unlock.close;
  controller.unlockItemPopup = unlockPopup;
}
