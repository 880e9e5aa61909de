#pragma once

namespace engine {
class Scene;
}

// A small scene for driver scripts: a DemoCounter on "Counter", buttons under "Board"
// (Board/Menu/Play, Board/Menu/Settings not interactable, Board/Dock/Play) and an
// inactive "Board/Hidden" with a button of its own.
void BuildDriverTestScene(engine::Scene& scene);
