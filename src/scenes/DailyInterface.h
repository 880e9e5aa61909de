#pragma once

namespace engine {
class GameObject;
}
class UIController;

// The daily gift list and the popup that announces the gift of the day.
void BuildDailyPopups(UIController& controller, engine::GameObject* popupLayer);
