#pragma once

namespace engine {
class Scene;
}

// A small scene for driver scripts: a DemoCounter on "Counter", buttons under "Board"
// (Board/Menu/Play, Board/Menu/Settings not interactable, Board/Dock/Play) and an
// inactive "Board/Hidden" with a button of its own, and an AdProbe on "Ads".
void BuildDriverTestScene(engine::Scene& scene);
