/*
 * Copies a template by creating an object and running its build function between the engine's
 * BeginBuild and EndBuild calls.
 */
#include "engine/Prefab.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  Engine& engine = Engine::Current();
  engine.BeginBuild();
  GameObject* copy = GameObject::Create(prefab.name, parent);
  if (prefab.build) prefab.build(*copy);
  engine.EndBuild();
  return copy;
}

}  // namespace engine
