/*
 * Keeps the game's fixed scene table together with a list of added scenes, and walks both in the
 * same order to register them or to list their names.
 */
#include "scenes/Scenes.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "scenes/BootScene.h"
#include "scenes/GameplayScene.h"
#include "scenes/UninstallScene.h"

namespace {

struct SceneEntry {
  const char* name;
  void (*build)(engine::Scene&);
};

constexpr SceneEntry kScenes[] = {
    {"Boot", BuildBootScene},
    {"Gameplay", BuildGameplayScene},
    {"Uninstall", BuildUninstallScene},
};

// A function-local static is created on first use, so scenes can be added even during static
// initialisation.
std::vector<SceneEntry>& AddedScenes() {
  static std::vector<SceneEntry> added;
  return added;
}

}  // namespace

// The name's pointer is stored, not its text, so it must outlive the list.
void AddSceneBuilder(const char* name, void (*build)(engine::Scene&)) { AddedScenes().push_back({name, build}); }

void RegisterScenes() {
  for (const SceneEntry& entry : kScenes) engine::SceneManager::RegisterBuilder(entry.name, entry.build);
  for (const SceneEntry& entry : AddedScenes()) engine::SceneManager::RegisterBuilder(entry.name, entry.build);
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const SceneEntry& entry : kScenes) names.emplace_back(entry.name);
  for (const SceneEntry& entry : AddedScenes()) names.emplace_back(entry.name);
  return names;
}
