/*
 * Walks a UI tree depth first, building a node per object from its parent's node and handing it to
 * the callback before the children. Alpha, raycast blocking, clip and placement are copied
 * downwards, so siblings do not affect one another. An inactive object, or one whose transform is
 * not a rect, ends its branch.
 */
#include "engine/UIWalk.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/RectMask2D.h"

namespace engine {
namespace {

void ApplyGroups(const GameObject& object, UINode& node) {
  for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    float alpha = Clamp01(group->alpha);
    // Under a parent at 0.5, a group at 0.5 gives 0.25, or 0.5 if it ignores parent groups.
    node.alpha = group->ignoreParentGroups ? alpha : node.alpha * alpha;
    node.blocksRaycasts =
        group->ignoreParentGroups ? group->blocksRaycasts : node.blocksRaycasts && group->blocksRaycasts;
  }
}

void ApplyMask(const GameObject& object, UINode& node) {
  RectMask2D* mask = object.GetComponent<RectMask2D>();
  if (!mask || !mask->enabled()) return;
  Rect area = node.placement.canvasRect();
  node.clip = node.clip ? node.clip->Intersect(area) : area;
}

void VisitNode(GameObject& object, const UINode* parent, bool skipInvisible,
               const std::function<void(const UINode&)>& visit) {
  if (!object.activeInHierarchy() || !object.transform().isRect) return;
  UINode node;
  node.object = &object;
  if (parent) {
    node.alpha = parent->alpha;
    node.blocksRaycasts = parent->blocksRaycasts;
    node.clip = parent->clip;
  }
  node.placement =
      object.GetComponent<Canvas>()
          ? RectLayout::CanvasPlacement()
          : RectLayout::Place(object.transform(), parent ? parent->placement : RectLayout::CanvasPlacement());
  ApplyGroups(object, node);
  // This also drops descendants whose own group ignores its parents.
  if (skipInvisible && node.alpha <= 0.0f) return;
  visit(node);
  // Applied after the visit, so a mask clips its descendants but not its own object.
  ApplyMask(object, node);
  for (std::size_t index = 0; index < object.childCount(); ++index) {
    VisitNode(*object.GetChild(index), &node, skipInvisible, visit);
  }
}

}  // namespace

void UIWalk::Visit(GameObject& root, bool skipInvisible, const std::function<void(const UINode&)>& visit) {
  VisitNode(root, nullptr, skipInvisible, visit);
}

}  // namespace engine
