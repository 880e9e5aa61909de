#include "scenes/ShopInterface.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "ui/SkinPanel.h"
#include "scenes/InterfaceKit.h"
#include "ui/UIController.h"

void BuildSkinShop(UIController& controller, engine::GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "SkinPanel", "Collection");
  auto* panel = frame.panel->AddComponent<SkinPanel>();
  panel->closeBtn = frame.close;
  panel->backButton = frame.close;
  controller.skinPanel = panel;
}
