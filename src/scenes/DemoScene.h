#pragma once

namespace engine {
class Scene;
}

// The engine demo: three tofu blocks that drift and hop, and a director that brings a
// fourth one in and sends one away.
void BuildDemoScene(engine::Scene& scene);
