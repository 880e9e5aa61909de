#include "scenes/Scenes.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "scenes/BootScene.h"
#include "scenes/DemoScene.h"
#include "scenes/DriverTestScene.h"
#include "scenes/GameplayScene.h"
#include "scenes/UninstallScene.h"

namespace {

struct SceneEntry {
  const char* name;
  void (*build)(engine::Scene&);
};

constexpr SceneEntry kScenes[] = {
    {"Boot", BuildBootScene},         {"Demo", BuildDemoScene},           {"DriverTest", BuildDriverTestScene},
    {"Gameplay", BuildGameplayScene}, {"Uninstall", BuildUninstallScene},
};

}  // namespace

void RegisterScenes() {
  for (const SceneEntry& entry : kScenes) engine::SceneManager::RegisterBuilder(entry.name, entry.build);
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const SceneEntry& entry : kScenes) names.emplace_back(entry.name);
  return names;
}
