/*
 * Hands out copies of one prefab and takes them back. Spawn reuses an idle copy or instantiates a
 * new one, lets a component reset it, then parents and activates it; Despawn lists it as idle and
 * switches it off. Copies in use are not listed here, so they come back only through Despawn.
 */
#include "foundation/Pool.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "foundation/ISpawnable.h"
#include "foundation/PoolIdentify.h"

namespace {

// Copies are numbered with at least two digits: Coin_00 ... Coin_09, Coin_10.
std::string CopyName(const std::string& templateName, int id) {
  return templateName + (id < 10 ? "_0" : "_") + std::to_string(id);
}

void NotifySpawned(const engine::GameObject& obj) {
  for (const auto& component : obj.components()) {
    if (component->IsDestroyPending()) continue;
    if (auto* spawnable = dynamic_cast<ISpawnable*>(component.get())) {
      spawnable->OnSpawn();
      // Only the first living ISpawnable is told; a second one on the same object gets no call.
      return;
    }
  }
}

}  // namespace

Pool::Pool(engine::PrefabPtr templateObject, int quantity) : prefab(std::move(templateObject)) {
  // Only reserves room in the idle list; no copy is made yet. A negative quantity counts as 0,
  // since the cast would turn it into a huge size.
  inactive.reserve(static_cast<std::size_t>(std::max(quantity, 0)));
}

engine::GameObject* Pool::Spawn(engine::GameObject* parent) {
  engine::GameObject* obj = PopIdle();
  if (!obj) obj = CreateCopy(parent);
  // Runs before the parent and active state are set, so a reused copy is reset before it shows,
  // and OnSpawn must not rely on the new parent.
  NotifySpawned(*obj);
  obj->SetParent(parent);
  obj->SetActive(true);
  return obj;
}

void Pool::Despawn(engine::GameObject* obj) {
  if (!obj) return;
  // A copy given back twice must be listed once, or two later spawns would share one object.
  if (!IsIdle(obj)) inactive.emplace_back(obj);
  obj->SetActive(false);
}

engine::GameObject* Pool::PopIdle() {
  while (!inactive.empty()) {
    engine::Ref<engine::GameObject> candidate = inactive.back();
    inactive.pop_back();
    // One already marked for destruction would vanish at the end of this frame.
    if (candidate && !candidate->IsDestroyPending()) return candidate.get();
  }
  return nullptr;
}

engine::GameObject* Pool::CreateCopy(engine::GameObject* parent) {
  engine::GameObject* obj = engine::Instantiate(*prefab, parent);
  obj->SetName(CopyName(prefab->name, nextId));
  ++nextId;
  obj->AddComponent<PoolIdentify>()->pool = shared_from_this();
  return obj;
}

bool Pool::IsIdle(const engine::GameObject* obj) const {
  return std::any_of(inactive.begin(), inactive.end(),
                     [obj](const engine::Ref<engine::GameObject>& idle) { return idle.get() == obj; });
}
