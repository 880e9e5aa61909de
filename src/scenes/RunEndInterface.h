#pragma once

namespace engine {
class GameObject;
}
class UIController;

// The overlays that interrupt or end a run, all on the main canvas: the resume countdown,
// the fail popup with its continue offer and result card, and the win panel.
void BuildRunEndInterface(engine::GameObject* mainCanvas, UIController& ui);
