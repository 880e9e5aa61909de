#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/Rect.h"
#include "engine/UIEvent.h"

namespace engine {

class GameObject;
class Scrollbar;

// A scroll view: content larger than the viewport is dragged inside it (give the viewport
// a RectMask2D so rows outside it are neither drawn nor hit). Clamped content stops at its
// ends, elastic content may be pulled past them and springs back; with inertia a flick
// keeps moving and slows down. Normalised positions run 0..1 on each axis: 0 at the left /
// bottom end of the content, 1 at the right / top end, so a vertical list shows its top
// at 1.
class ScrollRect : public Component, public PointerHandler {
  ENGINE_COMPONENT(ScrollRect, Component)

 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<GameObject> content;
  // Defaults to the scroll view's own object.
  Ref<GameObject> viewport;
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the content takes, roughly, to spring back inside.
  float elasticity = 0.1f;
  bool inertia = true;
  // The fraction of its speed a flick keeps after one second.
  float decelerationRate = 0.135f;
  // Told the normalised position whenever the content moved or resized (once a frame).
  UIEvent<Vec2> onValueChanged;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return NormalizedOn(0); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedOn(0, value); }
  float verticalNormalizedPosition() const { return NormalizedOn(1); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedOn(1, value); }

  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  // A scroll bar that shows, and when dragged sets, the position on its axis.
  void SetHorizontalScrollbar(Scrollbar* scrollbar);
  void SetVerticalScrollbar(Scrollbar* scrollbar);

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void Inspect(Inspector& inspector) override;

  bool WantsDrag(Vec2 firstDelta) const override;
  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;

 private:
  GameObject* ViewObject() const;
  Rect ViewBounds() const;
  // The content's rectangle; content smaller than the viewport counts as the viewport's
  // size, placed by its pivot.
  Rect ContentBounds() const;
  // How far the content, moved by delta, would have to move back to sit inside the view.
  Vec2 CalculateOffset(Vec2 delta) const;
  void MoveContent(Vec2 canvasDelta);
  float NormalizedOn(int axis) const;
  void SetNormalizedOn(int axis, float value);
  void Animate(float deltaTime);
  void UpdateScrollbars(Vec2 offset);
  void BindScrollbar(Ref<Scrollbar>& slot, int& listener, Scrollbar* scrollbar, int axis);

  Ref<Scrollbar> horizontalScrollbar_;
  Ref<Scrollbar> verticalScrollbar_;
  int horizontalListener_ = 0;
  int verticalListener_ = 0;
  bool dragging_ = false;
  Vec2 velocity_;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 previousContentMin_;
  bool hasPrevious_ = false;
  Rect previousView_;
  Rect previousContent_;
};

}  // namespace engine
