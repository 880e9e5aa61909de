/*
 * Holds a scene's root objects and gives static access to scene loading. SceneManager keeps no
 * state: its calls go to the current Engine, so one must exist before they are used.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Defined here because destroying the roots needs the full GameObject type, which the header only
// declares.
Scene::~Scene() = default;

// The list is a copy, so roots may be added or removed while walking it. The scene still owns the
// objects.
std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) roots.push_back(root.get());
  return roots;
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
  Engine::Current().RegisterScene(name, std::move(builder));
}

bool SceneManager::HasBuilder(const std::string& name) { return Engine::Current().HasScene(name); }

bool SceneManager::LoadScene(const std::string& name) { return Engine::Current().RequestSceneLoad(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().RequestSceneLoadAsync(name);
}

Scene* SceneManager::GetActiveScene() { return &Engine::Current().activeScene(); }

int SceneManager::AddActiveSceneChangedListener(ActiveSceneChanged listener) {
  return Engine::Current().AddActiveSceneChangedListener(std::move(listener));
}

void SceneManager::RemoveActiveSceneChangedListener(int listenerId) {
  Engine::Current().RemoveActiveSceneChangedListener(listenerId);
}

}  // namespace engine
