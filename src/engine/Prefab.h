#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// A template object: a name and the code that fills a fresh object with its components
// and children. Pools and spawners keep a pointer to the template they copy.
struct Prefab {
  std::string name;
  std::function<void(GameObject&)> build;
};

using PrefabPtr = std::shared_ptr<const Prefab>;

// Builds a copy under parent (or at the scene root). Its components wake only once the
// whole copy is built, so they see each other's fields.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

}  // namespace engine
