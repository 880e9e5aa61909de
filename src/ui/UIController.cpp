#include "ui/UIController.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "run/FailPopup.h"
#include "run/WinPanel.h"
#include "ui/RewardPanel.h"
#include "ui/TransitionPanel.h"

void UIController::Inspect(engine::Inspector& inspector) {
  Singleton<UIController>::Inspect(inspector);
  inspector.Field("startIcon", startIcon.get());
  inspector.Field("warningAd", warningAd.get());
  inspector.Field("failPopup", static_cast<engine::Component*>(failPopup.get()));
  inspector.Field("winPanel", static_cast<engine::Component*>(winPanel.get()));
  inspector.Field("rewardPanel", static_cast<engine::Component*>(rewardPanel.get()));
  inspector.Field("transitionPanel", static_cast<engine::Component*>(transitionPanel.get()));
}
