#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

// Where children sit in the room a layout group leaves over.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Space kept free inside a rectangle's edges, canvas units.
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Base of the components that place an object's children. Children that take part are
// the active UI children without a LayoutElement that ignores layout, in sibling order.
// Placed children are anchored at their parent's top-left corner.
class LayoutGroup : public Component {
  ENGINE_COMPONENT(LayoutGroup, Component)

 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The group's own sizes, from its children and padding.
  virtual LayoutSizes Sizes() const = 0;
  // Places the children in the group's current rectangle.
  virtual void SetLayout() = 0;

  std::vector<GameObject*> LayoutChildren() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Inspect(Inspector& inspector) override;

 protected:
  // Fraction of the leftover room put before the children: x from the left, y from the top.
  float AlignmentOnAxis(int axis) const;
  float PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }
  float PaddingTotal(int axis) const { return axis == 0 ? padding.horizontal() : padding.vertical(); }
  // Where a block of requiredSpace (padding excluded) starts along the axis.
  float StartOffset(int axis, float requiredSpace) const;
  Vec2 OwnSize() const;

  // Puts the child at an inset from the group's left (x) or top (y) edge, with a new size
  // or (size < 0) its current one.
  static void SetChildAlongAxis(GameObject& child, int axis, float inset, float size = -1.0f);
};

}  // namespace engine
