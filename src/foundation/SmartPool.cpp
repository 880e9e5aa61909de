/*
 * Keeps one Pool per template and routes objects to and from them. Spawn finds the pool by
 * template, creating it if needed, while Despawn finds it through the PoolIdentify that the pool
 * put on the copy. Preloading runs through the same two calls, so preloaded copies are ordinary
 * idle ones.
 */
#include "foundation/SmartPool.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/Pool.h"
#include "foundation/PoolIdentify.h"

namespace {

SmartPool::TemplateLoader& templateLoader() {
  // Built on first use, so a loader can be installed before any SmartPool exists.
  static SmartPool::TemplateLoader loader;
  return loader;
}

}  // namespace

void SmartPool::SetTemplateLoader(TemplateLoader loader) { templateLoader() = std::move(loader); }

void SmartPool::Init(const engine::PrefabPtr& templateObject, int quantity) {
  if (!templateObject || pools.count(templateObject) > 0) return;
  pools.emplace(templateObject, std::make_shared<Pool>(templateObject, quantity));
}

void SmartPool::Preload(const engine::PrefabPtr& templateObject, int quantity) {
  Init(templateObject, quantity);
  if (!templateObject) return;
  std::vector<engine::GameObject*> spawned;
  // All copies are taken before any goes back; returning each at once would hand out the same one
  // again. Idle copies count too: with 2 idle, a quantity of 5 makes 3 new ones.
  for (int index = 0; index < quantity; ++index) spawned.push_back(Spawn(templateObject, nullptr));
  for (engine::GameObject* obj : spawned) Despawn(obj);
}

engine::GameObject* SmartPool::Spawn(const engine::PrefabPtr& templateObject, engine::GameObject* parent) {
  if (!templateObject) {
    engine::Log::Error("SmartPool cannot spawn from an empty template");
    return nullptr;
  }
  // Changes nothing for a known template, so the lookup below always finds a pool.
  Init(templateObject, DEFAULT_POOL_SIZE);
  return pools.at(templateObject)->Spawn(parent);
}

void SmartPool::Despawn(engine::GameObject* obj) {
  if (!obj) return;
  PoolIdentify* identify = obj->GetComponent<PoolIdentify>();
  // An object that no pool made is switched off where it is, not destroyed.
  if (!identify || !identify->pool) {
    obj->SetActive(false);
    return;
  }
  // Takes the copy out of its spawn parent, so it no longer shares that parent's fate while idle.
  obj->SetParent(Container());
  identify->pool->Despawn(obj);
}

void SmartPool::PreloadResource(const std::string& pathFolder, int numberPreload) {
  std::vector<engine::PrefabPtr> templates;
  // Without an installed loader the list stays empty and nothing is preloaded.
  if (templateLoader()) templates = templateLoader()(pathFolder);
  if (templates.empty()) engine::Log::Debugf("SmartPool found no templates in {}", pathFolder);
  for (const engine::PrefabPtr& templateObject : templates) Preload(templateObject, numberPreload);
}

Pool* SmartPool::PoolFor(const engine::PrefabPtr& templateObject) const {
  auto found = pools.find(templateObject);
  return found == pools.end() ? nullptr : found->second.get();
}
