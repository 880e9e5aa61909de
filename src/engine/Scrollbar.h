#pragma once

#include "engine/Object.h"
#include "engine/Selectable.h"
#include "engine/UIEvent.h"

namespace engine {

class GameObject;

// A bar with a handle that shows a position 0..1 (value) and the visible share (size).
// The handle is a child of the bar (or of an area inside it): the bar sets its anchors
// along the bar's axis, so give it a size delta of zero on that axis. Dragging the handle
// or pressing the bar moves the value.
class Scrollbar : public Selectable {
  ENGINE_COMPONENT(Scrollbar, Selectable)

 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<GameObject> handleRect;
  Direction direction = Direction::LeftToRight;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float size() const { return size_; }
  void SetSize(float size);

  void Awake() override;
  void LateUpdate() override;
  void Inspect(Inspector& inspector) override;

  void OnPointerDown(const PointerEventData& event) override;
  bool WantsDrag(Vec2 firstDelta) const override;
  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;

 private:
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  // Value per canvas unit of pointer movement along the bar.
  float ValuePerUnit() const;
  float ValueAt(Vec2 canvasPoint) const;
  bool OnHandle(Vec2 canvasPoint) const;
  void UpdateHandle();

  float value_ = 0.0f;
  float size_ = 0.2f;
  float dragStartValue_ = 0.0f;
};

}  // namespace engine
