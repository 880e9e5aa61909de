/*
 * Measures and places children along a main axis, where they follow one another, and a cross axis,
 * where each is placed on its own. Both passes start from the same per-child sizes, so what the
 * group reports and what it lays out agree. On the main axis the totals decide how far slots
 * shrink towards their minimum or share spare room. The cross axis is laid out second, so its
 * sizes are measured after the main axis has been set.
 */
#include "engine/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/LayoutRebuilder.h"

namespace engine {
namespace {

float On(Vec2 value, int axis) { return axis == 0 ? value.x : value.y; }

}  // namespace

// A controlled axis uses the child's measured layout sizes. Otherwise the current size is both
// minimum and preferred, so the slot cannot shrink below it.
HorizontalOrVerticalLayoutGroup::AxisSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const GameObject& child,
                                                                                       int axis) const {
  AxisSizes sizes;
  if (ControlsSize(axis)) {
    LayoutSizes measured = LayoutRebuilder::SizesOf(child);
    sizes.min = On(measured.min, axis);
    // Keeps preferred at or above the minimum, which the interpolation between them relies on.
    sizes.preferred = std::max(On(measured.preferred, axis), sizes.min);
    sizes.flexible = On(measured.flexible, axis);
  } else {
    sizes.min = On(LayoutRebuilder::CurrentSize(child), axis);
    sizes.preferred = sizes.min;
  }
  // Raises a flexible size below 1 to 1, while a larger one keeps its bigger share.
  if (ForcesExpand(axis)) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

// Sums the children on the main axis and takes the largest on the cross axis. Padding is included
// in min and preferred but not in flexible, which is a weight rather than a length.
HorizontalOrVerticalLayoutGroup::AxisSizes HorizontalOrVerticalLayoutGroup::TotalAlong(
    int axis, const std::vector<GameObject*>& children) const {
  AxisSizes total;
  bool along = axis == mainAxis();
  for (const GameObject* child : children) {
    AxisSizes sizes = ChildSizes(*child, axis);
    if (along) {
      total.min += sizes.min;
      total.preferred += sizes.preferred;
      total.flexible += sizes.flexible;
    } else {
      total.min = std::max(total.min, sizes.min);
      total.preferred = std::max(total.preferred, sizes.preferred);
      total.flexible = std::max(total.flexible, sizes.flexible);
    }
  }
  // The check for an empty list matters because size() - 1 is unsigned and would wrap around.
  if (along && !children.empty()) {
    float gaps = spacing * static_cast<float>(children.size() - 1);
    total.min += gaps;
    total.preferred += gaps;
  }
  total.min += PaddingTotal(axis);
  total.preferred += PaddingTotal(axis);
  return total;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Sizes() const {
  std::vector<GameObject*> children = LayoutChildren();
  AxisSizes x = TotalAlong(0, children);
  AxisSizes y = TotalAlong(1, children);
  return {{x.min, y.min}, {x.preferred, y.preferred}, {x.flexible, y.flexible}};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  std::vector<GameObject*> children = LayoutChildren();
  LayOutMainAxis(children);
  LayOutCrossAxis(children);
}

void HorizontalOrVerticalLayoutGroup::LayOutMainAxis(const std::vector<GameObject*>& children) {
  int axis = mainAxis();
  AxisSizes total = TotalAlong(axis, children);
  float size = On(OwnSize(), axis);
  float position = PaddingStart(axis);
  float flexibleShare = 0.0f;
  float minToPreferred = 1.0f;
  float surplus = size - total.preferred;
  if (surplus > 0.0f) {
    if (total.flexible <= 0.0f) {
      // Nobody takes the spare room, so the children are aligned as one block. StartOffset is
      // given the length without padding.
      position = StartOffset(axis, total.preferred - PaddingTotal(axis));
    } else {
      // Spare room per unit of flexible size: 500 wide with 300 preferred and a flexible total of
      // 2 gives 100 per unit.
      flexibleShare = surplus / total.flexible;
    }
  } else if (total.min != total.preferred) {
    // Says how far slots get from minimum to preferred: size 250 between 200 and 300 gives 0.5.
    // Below the minimum it stays 0 and the children overflow. Equal totals skip this, which avoids
    // dividing by zero.
    minToPreferred = Clamp01((size - total.min) / (total.preferred - total.min));
  }
  bool controls = ControlsSize(axis);
  for (GameObject* child : children) {
    AxisSizes sizes = ChildSizes(*child, axis);
    float slot = Lerp(sizes.min, sizes.preferred, minToPreferred) + sizes.flexible * flexibleShare;
    if (controls) {
      SetChildAlongAxis(*child, axis, position, slot);
    } else {
      float own = On(LayoutRebuilder::CurrentSize(*child), axis);
      // The child keeps its size and is aligned within its slot: slot 100, own size 60 and
      // alignment 0.5 move it 20 in.
      SetChildAlongAxis(*child, axis, position + (slot - own) * AlignmentOnAxis(axis));
    }
    position += slot + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::LayOutCrossAxis(const std::vector<GameObject*>& children) {
  int axis = 1 - mainAxis();
  float size = On(OwnSize(), axis);
  float inner = size - PaddingTotal(axis);
  bool controls = ControlsSize(axis);
  for (GameObject* child : children) {
    AxisSizes sizes = ChildSizes(*child, axis);
    // A flexible child may grow to the whole inner room, another only to its preferred size. With
    // size 200, inner 180 and preferred 50, that gives 180 or 50.
    float upper = sizes.flexible > 0.0f ? size : sizes.preferred;
    // The minimum wins over the inner room, so a child may stick out. The std::max keeps the
    // clamp's bounds in order.
    float required = std::clamp(inner, sizes.min, std::max(sizes.min, upper));
    float start = StartOffset(axis, required);
    if (controls) {
      SetChildAlongAxis(*child, axis, start, required);
    } else {
      float own = On(LayoutRebuilder::CurrentSize(*child), axis);
      SetChildAlongAxis(*child, axis, start + (required - own) * AlignmentOnAxis(axis));
    }
  }
}

void HorizontalOrVerticalLayoutGroup::Inspect(Inspector& inspector) {
  LayoutGroup::Inspect(inspector);
  inspector.Field("spacing", spacing);
  inspector.Field("childControlWidth", childControlWidth);
  inspector.Field("childControlHeight", childControlHeight);
  inspector.Field("childForceExpandWidth", childForceExpandWidth);
  inspector.Field("childForceExpandHeight", childForceExpandHeight);
}

}  // namespace engine
