#pragma once

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Prefab.h"

namespace engine {
class GameObject;
}

// The reusable copies of one template. Copies are never destroyed here, only parked
// inactive; one destroyed by other code while idle is skipped. Owned through std::shared_ptr
// (make_shared), since every copy's PoolIdentify shares it.
class Pool : public std::enable_shared_from_this<Pool> {
 public:
  Pool(engine::PrefabPtr templateObject, int quantity);

  engine::GameObject* Spawn(engine::GameObject* parent);
  void Despawn(engine::GameObject* obj);

  int createdCount() const { return nextId; }
  std::size_t idleCount() const { return inactive.size(); }

 private:
  engine::GameObject* PopIdle();
  engine::GameObject* CreateCopy(engine::GameObject* parent);
  bool IsIdle(const engine::GameObject* obj) const;

  engine::PrefabPtr prefab;
  int nextId = 0;
  std::vector<engine::Ref<engine::GameObject>> inactive;
};
