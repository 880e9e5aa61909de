#pragma once

#include "engine/Component.h"

namespace engine {

// Clips the drawing and the hit tests of an object's descendants to its rectangle
// (scroll view viewports).
class RectMask2D : public Component {
  ENGINE_COMPONENT(RectMask2D, Component)
};

}  // namespace engine
