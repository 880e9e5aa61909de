#pragma once

namespace engine {
class GameObject;
}
class UIController;

// The overlays that interrupt or end a run: the resume countdown, the fail popup, the win
// panel and the cover shown while the scene reloads. The popups go on the main canvas; the
// cover gets a canvas of its own above it, since it hides the main canvas while it shows.
void BuildRunEndInterface(engine::GameObject* mainCanvas, UIController& ui);
