#pragma once

namespace engine {
class GameObject;
}
class UIController;

// The skin shop: five tabs of item pages with their dots, the cell template and the hint view.
void BuildSkinShop(UIController& controller, engine::GameObject* popupLayer);
