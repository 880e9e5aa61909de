#pragma once

namespace engine {
class GameObject;
}
class UIController;

// The seasonal event screen: the season's banner, its goal rows in a scrolling list and the
// close button.
void BuildEventPanel(UIController& controller, engine::GameObject* popupLayer);
