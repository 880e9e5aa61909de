#pragma once

namespace engine {
class Scene;
}

// The "Gameplay" scene: the camera, the tower of tofu blocks and its container, the spawn
// points, the capybara with its layers, shield and balloon, the backgrounds, the score label
// and the run's effects and popups. Creates the long-lived services it needs when the boot
// scene has not.
void BuildGameplayScene(engine::Scene& scene);
