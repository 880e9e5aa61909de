#pragma once

#include "engine/Component.h"

namespace engine {

// Marks the root of a UI tree: its rectangle is the whole canvas whatever its own rect
// says. Root trees are drawn in sortingOrder (higher on top), then in scene order.
class Canvas : public Component {
  ENGINE_COMPONENT(Canvas, Component)

 public:
  int sortingOrder = 0;

  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
