#pragma once

#include "engine/Math.h"

namespace engine {

class Component;
class GameObject;

// The sizes a layout reads from one object, per axis (x width, y height), canvas units.
struct LayoutSizes {
  Vec2 min;
  Vec2 preferred;
  Vec2 flexible;
};

// Runs the layouts: size fitters and layout groups, parents before children, with the
// sizes of children measured first. Every active layout is laid out at the start of each
// frame (before the pointer is routed) and once more late in the frame (before drawing);
// ForceRebuildLayoutImmediate lays out a subtree at once, for code that reads positions
// or scroll positions right after changing a layout.
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(GameObject* root);
  static void RebuildAll();
  // RebuildAll, at most once per frame (the late pass; called by the layout components).
  static void RebuildLate();

  // What an object asks of a layout that sizes it: its layout group's sizes, its label's
  // size, else nothing; a LayoutElement overrides any of them.
  static LayoutSizes SizesOf(const GameObject& object);
  // The object's rectangle size in its own layout space.
  static Vec2 CurrentSize(const GameObject& object);
  // Whether a layout group places this child (active UI object, not ignoring layout).
  static bool TakesPart(const GameObject& child);

  // Layout groups and size fitters register while enabled.
  static void Register(Component* controller);
  static void Unregister(Component* controller);
};

}  // namespace engine
