/*
 * Recomputes UI layout from the top down. Enabled controllers sit in one shared list; RebuildAll
 * turns them into root objects, and Rebuild walks the tree under each root. SizesOf supplies
 * measurements by laying LayoutElement overrides over what a group or text reports. List entries
 * whose component is gone test false and are dropped.
 */
#include "engine/LayoutRebuilder.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/ContentSizeFitter.h"
#include "engine/GameObject.h"
#include "engine/LayoutElement.h"
#include "engine/LayoutGroup.h"
#include "engine/Object.h"
#include "engine/RectLayout.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIEventSystem.h"

namespace engine {
namespace {

std::vector<Ref<Component>> controllers;

template <typename T>
T* Enabled(const GameObject& object) {
  T* found = object.GetComponent<T>();
  return found && found->enabled() ? found : nullptr;
}

void Override(float value, float& target) {
  if (value >= 0.0f) target = value;
}

void Rebuild(GameObject& object, std::unordered_set<const GameObject*>& done) {
  if (!object.activeInHierarchy() || !object.transform().isRect) return;
  done.insert(&object);
  // The fitter goes first so the group divides the final size; children follow because SetLayout
  // can resize them.
  if (auto* fitter = Enabled<ContentSizeFitter>(object)) fitter->Apply();
  if (auto* group = Enabled<LayoutGroup>(object)) group->SetLayout();
  for (const auto& child : object.children()) Rebuild(*child, done);
}

// The outermost object whose layout decides this one's: layout groups place their
// children, so a controller under a group is laid out from that group.
GameObject* LayoutRoot(GameObject* object) {
  // Climbs only while each parent has an active, enabled group. A plain object in between ends the
  // climb, so a group below it becomes a root of its own.
  while (object->parent() && Enabled<LayoutGroup>(*object->parent()) && object->parent()->activeInHierarchy()) {
    object = object->parent();
  }
  return object;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(GameObject* root) {
  if (!root) return;
  std::unordered_set<const GameObject*> done;
  Rebuild(*root, done);
}

void LayoutRebuilder::RebuildAll() {
  std::erase_if(controllers, [](const Ref<Component>& controller) { return !controller; });
  // Roots are gathered before any layout runs, so a controller registered or removed during a
  // rebuild cannot invalidate the loop over the list.
  std::vector<GameObject*> roots;
  for (const Ref<Component>& controller : controllers) {
    if (controller->isActiveAndEnabled()) roots.push_back(LayoutRoot(controller->gameObject()));
  }
  std::unordered_set<const GameObject*> done;
  for (GameObject* root : roots) {
    // Skips a root shared by several controllers or already reached through an outer one. An inner
    // root listed before its outer one is laid out twice, the second time with its final size.
    if (!done.contains(root)) Rebuild(*root, done);
  }
}

void LayoutRebuilder::RebuildLate() { UIEventSystem::Get().RunLateLayout(); }

Vec2 LayoutRebuilder::CurrentSize(const GameObject& object) {
  Rect local = RectLayout::PlacementOf(object).local;
  return {local.width, local.height};
}

bool LayoutRebuilder::TakesPart(const GameObject& child) {
  if (!child.activeInHierarchy() || !child.transform().isRect) return false;
  // A disabled LayoutElement counts as absent, so its ignoreLayout has no effect.
  auto* element = Enabled<LayoutElement>(child);
  return !(element && element->ignoreLayout);
}

LayoutSizes LayoutRebuilder::SizesOf(const GameObject& object) {
  LayoutSizes sizes;
  // A group takes precedence over a text on the same object; a text sets only the preferred size.
  if (auto* group = Enabled<LayoutGroup>(object)) {
    sizes = group->Sizes();
  } else if (auto* text = Enabled<Text>(object)) {
    sizes.preferred = text->PreferredSize();
  }
  if (auto* element = Enabled<LayoutElement>(object)) {
    Override(element->minWidth, sizes.min.x);
    Override(element->minHeight, sizes.min.y);
    Override(element->preferredWidth, sizes.preferred.x);
    Override(element->preferredHeight, sizes.preferred.y);
    Override(element->flexibleWidth, sizes.flexible.x);
    Override(element->flexibleHeight, sizes.flexible.y);
  }
  // Comes after the overrides so the minimum wins: min 50 with preferred 30 gives preferred 50.
  sizes.preferred.x = std::max(sizes.preferred.x, sizes.min.x);
  sizes.preferred.y = std::max(sizes.preferred.y, sizes.min.y);
  return sizes;
}

void LayoutRebuilder::Register(Component* controller) {
  // The event system runs the start-of-frame pass.
  UIEventSystem::Get();
  // Registering twice keeps a single entry.
  for (const Ref<Component>& known : controllers) {
    if (known == controller) return;
  }
  controllers.emplace_back(controller);
}

void LayoutRebuilder::Unregister(Component* controller) {
  std::erase_if(controllers, [&](const Ref<Component>& known) { return !known || known == controller; });
}

}  // namespace engine
