#pragma once

namespace engine {
class GameObject;
}
class UIController;

// The challenge mode selector and the level path, on the popup layer.
void BuildChallengeScreens(UIController& controller, engine::GameObject* popupLayer);
