#pragma once

namespace engine {
class Scene;
}

// The "Uninstall" scene a launch from the uninstall shortcut opens. For now a single page
// with a way back to the game; the question and reason pages come with the uninstall flow.
void BuildUninstallScene(engine::Scene& scene);
