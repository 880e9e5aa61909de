#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

// Registers every scene of the game with the current engine.
void RegisterScenes();
// The names RegisterScenes() registers, in order.
std::vector<std::string> SceneNames();
// Adds a scene for RegisterScenes() to register after the game's own: the scenes that only
// the test build has join this way.
void AddSceneBuilder(const char* name, void (*build)(engine::Scene&));
