#include "ui/UIController.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "run/FailPopup.h"

void UIController::Inspect(engine::Inspector& inspector) {
  Singleton<UIController>::Inspect(inspector);
  inspector.Field("startIcon", startIcon.get());
  inspector.Field("warningAd", warningAd.get());
  inspector.Field("failPopup", static_cast<engine::Component*>(failPopup.get()));
}
