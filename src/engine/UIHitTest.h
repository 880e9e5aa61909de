#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

class Graphic;

// Finds the graphics under a point of the canvas, topmost first: active, enabled,
// raycastTarget set, not under a canvas group that lets raycasts through, and inside
// every mask around them.
class UIHitTest {
 public:
  static Graphic* Raycast(Vec2 canvasPoint);
  static std::vector<Graphic*> RaycastAll(Vec2 canvasPoint);
  // The same for a screen point (window pixels, origin bottom-left, as Input reports).
  static Graphic* RaycastScreen(Vec2 screenPoint);
};

}  // namespace engine
