#pragma once

#include "engine/CanvasScaler.h"
#include "engine/Math.h"
#include "engine/Rect.h"

namespace engine {

class GameObject;
class Transform;

// Where one UI object sits: its rectangle in its parent's layout space (what its own
// children are laid out in) and the scale/offset that maps that space onto the canvas.
struct RectPlacement {
  Rect local;
  Vec2 offset;
  Vec2 scale{1.0f, 1.0f};

  Vec2 ToCanvas(Vec2 localPoint) const {
    return {offset.x + localPoint.x * scale.x, offset.y + localPoint.y * scale.y};
  }
  Rect canvasRect() const;
};

// The UI layout: the reference canvas scaled into the window, and rectangles laid out from
// anchors, pivot, anchored position and size. The screen geometry is global so hit tests
// and the driver work in headless runs that never draw.
class RectLayout {
 public:
  static void SetScreenSize(int width, int height);
  static void SetScaler(const CanvasScaler& scaler);
  static const CanvasScaler& scaler();

  static Vec2 screenSize();
  // The part of the window that shows the canvas and the world (screen pixels).
  static Rect viewport();
  // Screen pixels per canvas unit.
  static float canvasScale();
  // The canvas in canvas units (the reference resolution when letterboxed).
  static Vec2 canvasSize();

  static RectPlacement CanvasPlacement();
  static RectPlacement Place(const Transform& transform, const RectPlacement& parent);
  // The placement of an object through its chain of UI parents; a Canvas, or an object
  // whose parent is not a UI object, is laid out on the whole canvas.
  static RectPlacement PlacementOf(const GameObject& object);
  static bool StartsCanvas(const GameObject& object);

  static Rect CanvasRect(const GameObject& object);
  static Rect ScreenRect(const GameObject& object);
  // Shifts `moved`'s anchored position so that its centre lies over `target`'s on the
  // canvas (for an object whose parents are not scaled).
  static void CentreOver(GameObject& moved, const GameObject& target);

  static Vec2 CanvasPointFromScreen(Vec2 screenPoint);
  static Vec2 ScreenPointFromCanvas(Vec2 canvasPoint);
  static Rect ScreenRectFromCanvas(const Rect& canvasRect);
};

}  // namespace engine
