#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "foundation/Singleton.h"

namespace engine {
class GameObject;
}
class Pool;

// Pools of reusable objects for short-lived visual pickups, one pool per template. Idle
// objects are parked, inactive, under the pool's own object.
class SmartPool : public Singleton<SmartPool> {
  ENGINE_COMPONENT(SmartPool, Singleton<SmartPool>)

 public:
  static constexpr int DEFAULT_POOL_SIZE = 5;

  // Finds the templates of a built-in resource folder; the app installs the real one.
  using TemplateLoader = std::function<std::vector<engine::PrefabPtr>(const std::string& folder)>;
  static void SetTemplateLoader(TemplateLoader loader);

  engine::GameObject* Container() const { return gameObject(); }

  void Init(const engine::PrefabPtr& templateObject, int quantity);
  void Preload(const engine::PrefabPtr& templateObject, int quantity);
  engine::GameObject* Spawn(const engine::PrefabPtr& templateObject, engine::GameObject* parent);
  void Despawn(engine::GameObject* obj);
  void PreloadResource(const std::string& pathFolder, int numberPreload);

  // The pool of a template, or nullptr before its first use.
  Pool* PoolFor(const engine::PrefabPtr& templateObject) const;

 private:
  std::map<engine::PrefabPtr, std::shared_ptr<Pool>> pools;
};
