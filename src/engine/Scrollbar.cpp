/*
 * Maps a value and a size, both held to 0..1, onto the handle's anchors, and maps pointer
 * positions back to a value. A press beside the handle jumps to that point, and a drag measures
 * from the value saved when it began. Both go through SetValue, which moves the handle before it
 * tells the listeners. LateUpdate places the handle again, so a changed direction or handle object
 * takes effect without a call.
 */
#include "engine/Scrollbar.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/RectLayout.h"
#include "engine/Transform.h"

namespace engine {
namespace {

float On(Vec2 value, int axis) { return axis == 0 ? value.x : value.y; }

}  // namespace

void Scrollbar::SetValue(float value) {
  // Comparing after the clamp keeps a drag beyond an end from notifying again, and stops a
  // listener that sets the same value back from looping.
  float clamped = Clamp01(value);
  if (clamped == value_) return;
  SetValueWithoutNotify(clamped);
  onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float value) {
  value_ = Clamp01(value);
  UpdateHandle();
}

void Scrollbar::SetSize(float size) {
  size_ = Clamp01(size);
  UpdateHandle();
}

void Scrollbar::Awake() {
  Selectable::Awake();
  UpdateHandle();
}

void Scrollbar::LateUpdate() {
  Selectable::LateUpdate();
  UpdateHandle();
}

void Scrollbar::UpdateHandle() {
  GameObject* handle = handleRect.get();
  if (!handle) return;
  // Value 0.25 with size 0.2 gives low 0.2, so anchors 0.2 to 0.4; reversed, they become 0.6 to
  // 0.8.
  float low = value_ * (1.0f - size_);
  if (reversed()) low = 1.0f - low - size_;
  RectTransform& rect = handle->transform().rect;
  if (axis() == 0) {
    rect.anchorMin.x = low;
    rect.anchorMax.x = low + size_;
  } else {
    rect.anchorMin.y = low;
    rect.anchorMax.y = low + size_;
  }
}

float Scrollbar::ValuePerUnit() const {
  GameObject* handle = handleRect.get();
  GameObject* track = handle && handle->parent() ? handle->parent() : gameObject();
  Rect area = RectLayout::CanvasRect(*track);
  float travel = (axis() == 0 ? area.width : area.height) * (1.0f - size_);
  // A handle that fills its track has no travel: zero here makes a drag keep its starting value.
  if (travel <= 0.0f) return 0.0f;
  return (reversed() ? -1.0f : 1.0f) / travel;
}

float Scrollbar::ValueAt(Vec2 canvasPoint) const {
  GameObject* handle = handleRect.get();
  GameObject* track = handle && handle->parent() ? handle->parent() : gameObject();
  Rect area = RectLayout::CanvasRect(*track);
  float length = axis() == 0 ? area.width : area.height;
  float start = axis() == 0 ? area.x : area.y;
  float travel = length * (1.0f - size_);
  if (travel <= 0.0f) return value_;
  // The handle's centre goes under the point.
  float fraction = (On(canvasPoint, axis()) - start - length * size_ * 0.5f) / travel;
  return reversed() ? 1.0f - fraction : fraction;
}

bool Scrollbar::OnHandle(Vec2 canvasPoint) const {
  GameObject* handle = handleRect.get();
  return handle && RectLayout::CanvasRect(*handle).Contains(canvasPoint);
}

void Scrollbar::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  // A press on the handle leaves the value alone, so the handle doesn't jump before a drag.
  if (IsInteractable() && !OnHandle(event.position)) SetValue(ValueAt(event.position));
}

bool Scrollbar::WantsDrag(Vec2 firstDelta) const {
  if (!IsInteractable()) return false;
  if (firstDelta == Vec2{}) return true;
  bool mostlySideways = std::fabs(firstDelta.x) >= std::fabs(firstDelta.y);
  return mostlySideways == (axis() == 0);
}

void Scrollbar::OnBeginDrag(const PointerEventData&) { dragStartValue_ = value_; }

void Scrollbar::OnDrag(const PointerEventData& event) {
  if (!IsInteractable()) return;
  // Using the whole distance from the press means overshoot past an end never accumulates.
  SetValue(dragStartValue_ + On(event.position - event.pressPosition, axis()) * ValuePerUnit());
}

void Scrollbar::Inspect(Inspector& inspector) {
  Selectable::Inspect(inspector);
  inspector.Field("value", value_);
  inspector.Field("size", size_);
}

}  // namespace engine
