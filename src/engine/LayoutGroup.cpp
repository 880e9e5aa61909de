/*
 * Holds the placement arithmetic that layout groups share: which children count, where a block of
 * them starts, and how one child is pinned along an axis. Enabling a group registers it with
 * LayoutRebuilder, which later calls back into SetLayout. Axis 0 is x; any other value is treated
 * as y.
 */
#include "engine/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Transform.h"

namespace engine {

std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
  std::vector<GameObject*> children;
  for (const auto& child : gameObject()->children()) {
    if (LayoutRebuilder::TakesPart(*child)) children.push_back(child.get());
  }
  return children;
}

void LayoutGroup::OnEnable() { LayoutRebuilder::Register(this); }
void LayoutGroup::OnDisable() { LayoutRebuilder::Unregister(this); }
void LayoutGroup::LateUpdate() { LayoutRebuilder::RebuildLate(); }

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // Relies on the enum's row-by-row order: LowerCenter is 7, so x gets 7 % 3 = 1, or 0.5, and y
  // gets 7 / 3 = 2, or 1.0.
  int index = static_cast<int>(childAlignment);
  int step = axis == 0 ? index % 3 : index / 3;
  return static_cast<float>(step) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
  float available = axis == 0 ? OwnSize().x : OwnSize().y;
  // Negative when the content is too large: 100 available, 120 required and no padding, centred,
  // starts at -10.
  float surplus = available - (requiredSpace + PaddingTotal(axis));
  return PaddingStart(axis) + surplus * AlignmentOnAxis(axis);
}

Vec2 LayoutGroup::OwnSize() const { return LayoutRebuilder::CurrentSize(*gameObject()); }

void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float inset, float size) {
  if (size < 0.0f) size = axis == 0 ? LayoutRebuilder::CurrentSize(child).x : LayoutRebuilder::CurrentSize(child).y;
  RectTransform& rect = child.transform().rect;
  if (axis == 0) {
    rect.anchorMin.x = 0.0f;
    rect.anchorMax.x = 0.0f;
    rect.sizeDelta.x = size;
    rect.anchoredPosition.x = inset + size * rect.pivot.x;
  } else {
    rect.anchorMin.y = 1.0f;
    rect.anchorMax.y = 1.0f;
    rect.sizeDelta.y = size;
    // The pivot is measured from the top and y grows upward: inset 10, size 40, pivot 0.25 give
    // -(10 + 30) = -40.
    rect.anchoredPosition.y = -(inset + size * (1.0f - rect.pivot.y));
  }
}

void LayoutGroup::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("paddingLeft", padding.left);
  inspector.Field("paddingRight", padding.right);
  inspector.Field("paddingTop", padding.top);
  inspector.Field("paddingBottom", padding.bottom);
  inspector.Field("childAlignment", childAlignment);
}

}  // namespace engine
