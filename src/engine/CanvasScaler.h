#pragma once

#include "engine/Math.h"

namespace engine {

// How the reference canvas maps onto the window. With letterbox on, the canvas keeps its
// aspect and is centred with bars; otherwise it fills the window and its scale blends
// between matching width (0) and height (1) the way a canvas scaler does.
struct CanvasScaler {
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  bool letterbox = true;
};

}  // namespace engine
