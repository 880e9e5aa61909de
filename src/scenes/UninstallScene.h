#pragma once

namespace engine {
class Scene;
}

// The "Uninstall" scene a launch from the uninstall shortcut opens: the question whether to
// leave, then the way to the system's settings page, each with a way back to the game.
void BuildUninstallScene(engine::Scene& scene);
