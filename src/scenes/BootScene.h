#pragma once

namespace engine {
class Scene;
}

// The boot scene: the long-lived services, and a screen with the game's title and a
// progress bar that a running capybara rides along while the game loads.
void BuildBootScene(engine::Scene& scene);
