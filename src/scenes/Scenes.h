#pragma once

#include <string>
#include <vector>

// Registers every scene of the game with the current engine.
void RegisterScenes();
// The names RegisterScenes() registers, in order.
std::vector<std::string> SceneNames();
