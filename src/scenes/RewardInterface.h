#pragma once

namespace engine {
class GameObject;
}
class UIController;

// The reward panel that offers one item, and the unlock popup that presents a taken item. Built after every screen that
// opens them, so they draw on top.
void BuildRewardPopups(UIController& controller, engine::GameObject* popupLayer);
