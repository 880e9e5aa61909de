#include "scenes/StoreInterface.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "modes/StorePanel.h"
#include "scenes/InterfaceKit.h"
#include "ui/UIController.h"

void BuildStore(UIController& controller, engine::GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "StorePanel", "Store");
  auto* panel = frame.panel->AddComponent<StorePanel>();
  panel->closeBtn = frame.close;
  panel->backButton = frame.close;
  controller.storePanel = panel;
}
