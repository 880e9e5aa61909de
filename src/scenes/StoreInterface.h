#pragma once

namespace engine {
class GameObject;
}
class UIController;

// The store: the trading machine, the capybara that runs up to it and the watch-an-ad gold gift.
void BuildStore(UIController& controller, engine::GameObject* popupLayer);
