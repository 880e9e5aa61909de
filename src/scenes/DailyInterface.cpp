#include "scenes/DailyInterface.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "scenes/InterfaceKit.h"
#include "ui/DailyRewardPopup.h"
#include "ui/StartUnlockDailyPopup.h"
#include "ui/UIController.h"

void BuildDailyPopups(UIController& controller, engine::GameObject* popupLayer) {
  kit::PopupFrame list = kit::Popup(popupLayer, "DailyRewardPopup", "Daily gifts");
  auto* dailyRewardPopup = list.panel->AddComponent<DailyRewardPopup>();
  dailyRewardPopup->closeBtn = list.close;
  dailyRewardPopup->backButton = list.close;
  controller.dailyRewardPopup = dailyRewardPopup;
  kit::PopupFrame due = kit::Popup(popupLayer, "StartUnlockDailyPopup", "Daily gift");
  auto* startUnlockDailyPopup = due.panel->AddComponent<StartUnlockDailyPopup>();
  startUnlockDailyPopup->closeBtn = due.close;
  startUnlockDailyPopup->backButton = due.close;
  controller.startUnlockDailyPopup = startUnlockDailyPopup;
}
