/*
 * Works out the combined effect of the canvas groups around an object by walking from it towards
 * the root. The three queries share that walk and differ in what they gather: alpha multiplies
 * through, while the two flags stop at the first group that says no. With no enabled group the
 * answers are 1, true and true.
 */
#include "engine/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"

namespace engine {
namespace {

// Visits the enabled groups from the object up to the first one that ignores its parents;
// the visitor returns false to stop early.
template <typename Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
  for (const GameObject* current = &object; current; current = current->parent()) {
    for (CanvasGroup* group : current->GetComponents<CanvasGroup>()) {
      // A disabled group is passed over whole, so its ignoreParentGroups does not end the walk
      // either.
      if (!group->enabled()) continue;
      // The visit comes before the ignoreParentGroups test, so a group that ignores its parents
      // still counts itself.
      if (!visit(*group)) return;
      if (group->ignoreParentGroups) return;
    }
  }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    // Each alpha is clamped before it multiplies: 0.5 inside 0.5 gives 0.25, and a parent at 2
    // cannot brighten a faded child.
    alpha *= Clamp01(group.alpha);
    return true;
  });
  return alpha;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
  bool interactable = true;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    interactable = group.interactable;
    return interactable;
  });
  return interactable;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    blocks = group.blocksRaycasts;
    return blocks;
  });
  return blocks;
}

void CanvasGroup::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("alpha", alpha);
  inspector.Field("interactable", interactable);
  inspector.Field("blocksRaycasts", blocksRaycasts);
  inspector.Field("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
