/*
 * Scrolls content inside a view by dragging, inertia, elastic return and scrollbars. Distances are
 * measured on the canvas, and each movement ends in MoveContent, which converts it to the
 * content's anchored position. CalculateOffset tells how far a planned move would leave a gap, and
 * both dragging and Animate correct themselves with it. LateUpdate animates first, then refreshes
 * the bars and tells listeners if the view or content rectangle changed.
 */
#include "engine/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/LayoutRebuilder.h"
#include "engine/RectLayout.h"
#include "engine/Scrollbar.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UIEventSystem.h"

namespace engine {
namespace {

float& On(Vec2& value, int axis) { return axis == 0 ? value.x : value.y; }
float MinOn(const Rect& rect, int axis) { return axis == 0 ? rect.x : rect.y; }
float SizeOn(const Rect& rect, int axis) { return axis == 0 ? rect.width : rect.height; }

// How far content pulled overStretch past its end actually goes: less and less the
// further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // The result nears viewSize but stays below it. Pulling 100 past the end of a view of 100 moves
  // the content about 35.5.
  float pulled = (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
  return overStretch < 0.0f ? -pulled : pulled;
}

// A critically damped spring towards target (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) in a form that stays between 0 and 1 for long frames too, so a slow frame
  // cannot make the spring blow up.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * deltaTime;
  speed = (speed - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // A step that went past the target ends on it with no speed left, so the content does not swing
  // back and forth.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    speed = 0.0f;
  }
  return output;
}

}  // namespace

void ScrollRect::Awake() { UIEventSystem::Get(); }

GameObject* ScrollRect::ViewObject() const {
  GameObject* view = viewport.get();
  return view ? view : gameObject();
}

Rect ScrollRect::ViewBounds() const { return RectLayout::CanvasRect(*ViewObject()); }

// Content smaller than the view is treated as filling it, with the spare room shared out by the
// pivot. For content 60 wide at 0 in a view of 100, pivot 0 gives 0 to 100 and pivot 1 gives -40
// to 60. The limits then make small content rest against the side of its pivot.
Rect ScrollRect::ContentBounds() const {
  GameObject* target = content.get();
  if (!target) return {};
  Rect bounds = RectLayout::CanvasRect(*target);
  Rect view = ViewBounds();
  Vec2 pivot = target->transform().rect.pivot;
  if (bounds.width < view.width) {
    bounds.x -= (view.width - bounds.width) * pivot.x;
    bounds.width = view.width;
  }
  if (bounds.height < view.height) {
    bounds.y -= (view.height - bounds.height) * pivot.y;
    bounds.height = view.height;
  }
  return bounds;
}

// The correction that closes the gap left after moving by delta, zero on an axis without one. With
// the view at 0 to 100 and content at 0 to 300, a delta of 20 puts the low edge at 20 and gives
// -20. The bounds are at least as large as the view, so there cannot be a gap at both ends.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted || !content) return offset;
  Rect view = ViewBounds();
  Rect bounds = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float low = MinOn(bounds, axis) + On(delta, axis);
    float high = low + SizeOn(bounds, axis);
    float viewLow = MinOn(view, axis);
    float viewHigh = viewLow + SizeOn(view, axis);
    if (viewHigh - high > 0.001f) {
      On(offset, axis) = viewHigh - high;
    } else if (viewLow - low < -0.001f) {
      On(offset, axis) = viewLow - low;
    }
  }
  return offset;
}

void ScrollRect::MoveContent(Vec2 canvasDelta) {
  GameObject* target = content.get();
  if (!target) return;
  if (!horizontal) canvasDelta.x = 0.0f;
  if (!vertical) canvasDelta.y = 0.0f;
  // The anchored position is in the parent's units: at a scale of 2, a canvas distance of 20 is a
  // move of 10. A scale of zero has no such conversion, so the move is dropped.
  Vec2 scale = target->parent() ? RectLayout::PlacementOf(*target->parent()).scale : Vec2{1.0f, 1.0f};
  if (scale.x == 0.0f || scale.y == 0.0f) return;
  target->transform().rect.anchoredPosition += Vec2{canvasDelta.x / scale.x, canvasDelta.y / scale.y};
}

// 0 when the low edges of content and view meet, 1 when the high edges do. With the view at 0 to
// 100 and content at -50 to 250, 200 is hidden and the result is 50 / 200 = 0.25.
float ScrollRect::NormalizedOn(int axis) const {
  if (!content) return 0.0f;
  Rect view = ViewBounds();
  Rect bounds = ContentBounds();
  float hidden = SizeOn(bounds, axis) - SizeOn(view, axis);
  // With nothing hidden the division makes no sense, so the answer is one end or the other.
  if (hidden <= 0.001f) return MinOn(view, axis) > MinOn(bounds, axis) + 0.001f ? 1.0f : 0.0f;
  return (MinOn(view, axis) - MinOn(bounds, axis)) / hidden;
}

void ScrollRect::SetNormalizedOn(int axis, float value) {
  if (!content) return;
  Rect view = ViewBounds();
  Rect bounds = ContentBounds();
  float hidden = SizeOn(bounds, axis) - SizeOn(view, axis);
  // The inverse of NormalizedOn. The value is not clamped, so one outside 0 to 1 puts the content
  // past its end.
  float wantedMin = MinOn(view, axis) - value * hidden;
  float move = wantedMin - MinOn(bounds, axis);
  if (std::fabs(move) <= 0.01f) return;
  Vec2 delta;
  On(delta, axis) = move;
  bool wasHorizontal = horizontal;
  bool wasVertical = vertical;
  // Setting a position works on either axis, scrollable or not.
  horizontal = true;
  vertical = true;
  MoveContent(delta);
  horizontal = wasHorizontal;
  vertical = wasVertical;
  // Left-over speed would carry the content away from the position just set.
  On(velocity_, axis) = 0.0f;
}

Vec2 ScrollRect::normalizedPosition() const { return {NormalizedOn(0), NormalizedOn(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetNormalizedOn(0, position.x);
  SetNormalizedOn(1, position.y);
}

bool ScrollRect::WantsDrag(Vec2 firstDelta) const {
  if (!content) return false;
  // With no direction yet, one scrollable axis is enough. Otherwise the larger part of the
  // movement decides, and a tie counts as sideways.
  if (firstDelta == Vec2{}) return horizontal || vertical;
  bool mostlySideways = std::fabs(firstDelta.x) >= std::fabs(firstDelta.y);
  return mostlySideways ? horizontal : vertical;
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
  if (!content) return;
  StopMovement();
  dragging_ = true;
  // OnDrag works from these two starting points and the whole pointer travel, so the elastic
  // resistance does not add up from event to event.
  pointerStart_ = event.pressPosition;
  contentStart_ = RectLayout::CanvasRect(*content).min();
}

void ScrollRect::OnDrag(const PointerEventData& event) {
  if (!dragging_ || !content) return;
  Vec2 current = RectLayout::CanvasRect(*content).min();
  Vec2 wanted = contentStart_ + (event.position - pointerStart_);
  Vec2 offset = CalculateOffset(wanted - current);
  // This puts the content exactly at its end; the elastic case then gives part of the pull back.
  // Pulled 100 too far in a view of 100, the offset is -100 and the content ends about 35.5 past
  // its end.
  wanted += offset;
  if (movementType == MovementType::Elastic) {
    Rect view = ViewBounds();
    if (offset.x != 0.0f) wanted.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0.0f) wanted.y -= RubberDelta(offset.y, view.height);
  }
  MoveContent(wanted - current);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  // Without this, a rect disabled in the middle of a drag would come back still dragging, and
  // Animate would leave it where it is.
  dragging_ = false;
  StopMovement();
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  // Layout goes first so that the rectangles below are measured after it.
  LayoutRebuilder::RebuildLate();
  float deltaTime = Time::unscaledDeltaTime();
  // Animate divides by the time step, so a frame without any is skipped. Unscaled time keeps
  // scrolling alive while game time is stopped.
  if (deltaTime > 0.0f) Animate(deltaTime);
  Rect view = ViewBounds();
  Rect bounds = RectLayout::CanvasRect(*content);
  if (!hasPrevious_ || view != previousView_ || bounds != previousContent_) {
    UpdateScrollbars(CalculateOffset({}));
    onValueChanged.Invoke(normalizedPosition());
    hasPrevious_ = true;
    previousView_ = view;
    previousContent_ = bounds;
  }
}

void ScrollRect::Animate(float deltaTime) {
  Vec2 current = RectLayout::CanvasRect(*content).min();
  // During a drag OnDrag moves the content; here its speed is just measured, for the inertia after
  // release.
  if (dragging_) {
    if (inertia && hasPrevious_) {
      Vec2 moved = (current - previousContentMin_) / deltaTime;
      // Blends towards the latest speed to even out jerky input: a frame of 0.02 s takes a fifth
      // of the new value.
      velocity_ = Lerp(velocity_, moved, std::min(1.0f, deltaTime * 10.0f));
    }
    previousContentMin_ = current;
    return;
  }
  previousContentMin_ = current;
  Vec2 offset = CalculateOffset({});
  if (offset == Vec2{} && velocity_ == Vec2{}) return;
  Vec2 position = current;
  for (int axis = 0; axis < 2; ++axis) {
    float& speed = On(velocity_, axis);
    if (!(axis == 0 ? horizontal : vertical)) {
      speed = 0.0f;
      continue;
    }
    if (movementType == MovementType::Elastic && On(offset, axis) != 0.0f) {
      On(position, axis) =
          SmoothDamp(On(current, axis), On(current, axis) + On(offset, axis), speed, elasticity, deltaTime);
      if (std::fabs(speed) < 1.0f) speed = 0.0f;
    } else if (inertia) {
      // The rate is what remains of the speed after one second, whatever the frame rate: at 0.25,
      // half a second leaves half.
      speed *= std::pow(decelerationRate, deltaTime);
      if (std::fabs(speed) < 1.0f) speed = 0.0f;
      On(position, axis) += speed * deltaTime;
    } else {
      speed = 0.0f;
    }
  }
  if (movementType == MovementType::Clamped) {
    // Checks the planned position before moving, so clamped content stops at its end, and loses
    // its speed on the axis that hit it.
    Vec2 back = CalculateOffset(position - current);
    position += back;
    if (back.x != 0.0f) velocity_.x = 0.0f;
    if (back.y != 0.0f) velocity_.y = 0.0f;
  }
  MoveContent(position - current);
  // Keeps the position after the move, so a drag starting next does not count this frame's glide
  // as pointer speed.
  previousContentMin_ = position;
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
  Rect view = ViewBounds();
  Rect bounds = ContentBounds();
  if (Scrollbar* bar = horizontalScrollbar_.get()) {
    // The handle shows the visible share of the content and shrinks while it is pulled past its
    // end: for a view of 100, content of 400 and a pull of 20 it is 80 / 400 = 0.2, not 0.25.
    bar->SetSize(bounds.width > 0.0f ? Clamp01((view.width - std::fabs(offset.x)) / bounds.width) : 1.0f);
    // Notifying would run the bar's listener, which calls SetNormalizedOn and could stop the
    // scrolling under way.
    bar->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
  if (Scrollbar* bar = verticalScrollbar_.get()) {
    bar->SetSize(bounds.height > 0.0f ? Clamp01((view.height - std::fabs(offset.y)) / bounds.height) : 1.0f);
    bar->SetValueWithoutNotify(verticalNormalizedPosition());
  }
}

void ScrollRect::BindScrollbar(Ref<Scrollbar>& slot, int& listener, Scrollbar* scrollbar, int axis) {
  // The old bar must lose its listener before the slot is overwritten, or it would go on scrolling
  // this rect.
  if (Scrollbar* old = slot.get()) old->onValueChanged.RemoveListener(listener);
  slot = scrollbar;
  listener = 0;
  if (!scrollbar) return;
  // The callback holds a Ref and checks it, so a bar that outlives this rect does nothing to it.
  Ref<ScrollRect> self(this);
  listener = scrollbar->onValueChanged.AddListener([self, axis](float value) {
    if (ScrollRect* scroll = self.get()) scroll->SetNormalizedOn(axis, value);
  });
  // Makes the next LateUpdate refresh the bars even if nothing moved, so the new one gets its size
  // and value.
  hasPrevious_ = false;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
  BindScrollbar(horizontalScrollbar_, horizontalListener_, scrollbar, 0);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
  BindScrollbar(verticalScrollbar_, verticalListener_, scrollbar, 1);
}

void ScrollRect::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("horizontal", horizontal);
  inspector.Field("vertical", vertical);
  inspector.Field("movementType", movementType);
  inspector.Field("normalizedPosition", normalizedPosition());
  inspector.Field("velocity", velocity_);
}

}  // namespace engine
