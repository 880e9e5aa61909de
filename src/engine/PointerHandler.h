#pragma once

#include "engine/Math.h"

namespace engine {

// One primary-pointer gesture as the UI sees it, in canvas units.
struct PointerEventData {
  Vec2 position;
  Vec2 pressPosition;
  // Movement since the previous event of the gesture.
  Vec2 delta;
};

// Something on a UI object that takes the pointer. The event system finds it on the
// topmost raycast target under a press or on that target's parents. A press that moves
// further than the drag threshold becomes a drag and goes to the nearest handler, from the
// pressed one upwards, that wants a drag of that direction; the pressed one then gets no
// click.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  // False makes the event system look further up for a handler.
  virtual bool AcceptsPointer() const { return true; }
  virtual void OnPointerDown(const PointerEventData&) {}
  // Always follows a down, whether the gesture ended in a click, a drag or elsewhere.
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}

  // Whether a drag that started moving by firstDelta belongs to this handler.
  virtual bool WantsDrag(Vec2 /*firstDelta*/) const { return false; }
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}

  // The event system's focus (text fields) moved away from this handler.
  virtual void OnDeselect() {}
};

}  // namespace engine
