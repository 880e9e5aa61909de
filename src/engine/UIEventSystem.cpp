/*
 * Turns one pointer's button state and position into down, up, click and drag calls on UI
 * components, and tracks one focused component. A frame settles layout first, since hit tests read
 * rectangles, then handles press, move and release, which share the gesture fields that OnPress
 * fills and ClearGesture empties. A press finds the topmost graphic and climbs its parents to a
 * live handler; movement past the threshold hands over to a drag handler. Pointer callbacks may
 * disable or destroy components, so liveness is tested right before the next call.
 */
#include "engine/UIEventSystem.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/LayoutRebuilder.h"
#include "engine/RectLayout.h"
#include "engine/Time.h"
#include "engine/UIHitTest.h"

namespace engine {
namespace {

// Owned by the engine's input hook, so it ends with its engine.
std::weak_ptr<UIEventSystem> current;

PointerHandler* LiveHandler(Component* component) {
  if (!component || component->IsDestroyPending() || !component->isActiveAndEnabled()) return nullptr;
  auto* handler = dynamic_cast<PointerHandler*>(component);
  return handler && handler->AcceptsPointer() ? handler : nullptr;
}

// The nearest object wins, and within one object the first accepted component in list order; a
// null start gives null.
template <typename Accept>
Component* FindUpwards(GameObject* object, Accept accept) {
  for (; object; object = object->parent()) {
    for (const auto& component : object->components()) {
      PointerHandler* handler = LiveHandler(component.get());
      if (handler && accept(*handler)) return component.get();
    }
  }
  return nullptr;
}

GameObject* TopTargetAt(Vec2 canvasPoint) {
  Graphic* top = UIHitTest::Raycast(canvasPoint);
  return top ? top->gameObject() : nullptr;
}

Component* PressHandlerFrom(GameObject* object) {
  return FindUpwards(object, [](PointerHandler&) { return true; });
}

}  // namespace

// The hook's lambda holds the strong reference and current merely watches, so a system left from
// another engine is replaced here rather than reused.
UIEventSystem& UIEventSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto existing = current.lock(); existing && existing->engine_ == &engine) return *existing;
  std::shared_ptr<UIEventSystem> made(new UIEventSystem(engine));
  current = made;
  engine.SetInputHook([made] { made->ProcessFrame(); });
  return *made;
}

UIEventSystem* UIEventSystem::Find() {
  auto existing = current.lock();
  if (!existing || !Engine::HasCurrent() || existing->engine_ != &Engine::Current()) return nullptr;
  return existing.get();
}

UIEventSystem::~UIEventSystem() = default;

bool UIEventSystem::IsPointerOverUI() {
  UIEventSystem* system = Find();
  return system && system->overUI_;
}

Component* UIEventSystem::HandlerAt(Vec2 canvasPoint) { return PressHandlerFrom(TopTargetAt(canvasPoint)); }

PointerHandler* UIEventSystem::HandlerOf(Component* component) { return LiveHandler(component); }

void UIEventSystem::ProcessFrame() {
  LayoutRebuilder::RebuildAll();
  // On the release frame GetMouseButtonUp still keeps the flag up; it drops on the next idle
  // frame.
  if (!Input::GetMouseButton() && !Input::GetMouseButtonUp()) overUI_ = false;
  Vec2 point = RectLayout::CanvasPointFromScreen(Input::mousePosition());
  if (Input::GetMouseButtonDown()) {
    OnPress(point);
  } else if (pressed_ && Input::GetMouseButton()) {
    OnMove(point);
  }
  // Not an else: a press and release latched in the same frame run OnPress and then OnRelease, so
  // a quick tap can still click.
  if (pressed_ && Input::GetMouseButtonUp()) OnRelease(point);
}

void UIEventSystem::RunLateLayout() {
  if (lastLateLayoutFrame_ == Time::frameCount()) return;
  lastLateLayoutFrame_ = Time::frameCount();
  LayoutRebuilder::RebuildAll();
}

void UIEventSystem::SetFocused(Component* field) {
  Component* previous = focused_.get();
  if (previous == field) return;
  // Stored before the callback, so code run by OnDeselect already sees the new focus, and asking
  // for it again returns early above.
  focused_ = field;
  if (previous && !previous->IsDestroyPending()) {
    if (auto* handler = dynamic_cast<PointerHandler*>(previous)) handler->OnDeselect();
  }
}

PointerEventData UIEventSystem::EventAt(Vec2 point) {
  PointerEventData event;
  event.position = point;
  event.pressPosition = pressPosition_;
  event.delta = point - lastPosition_;
  return event;
}

void UIEventSystem::OnPress(Vec2 point) {
  ClearGesture();
  GameObject* target = TopTargetAt(point);
  overUI_ = target != nullptr;
  pressed_ = true;
  pressPosition_ = point;
  lastPosition_ = point;
  pressObject_ = target;
  Component* handler = PressHandlerFrom(target);
  pressHandler_ = handler;
  // The old field is deselected before the new handler hears OnPointerDown.
  if (focused_ && focused_.get() != handler) SetFocused(nullptr);
  if (PointerHandler* live = LiveHandler(handler)) live->OnPointerDown(EventAt(point));
}

void UIEventSystem::OnMove(Vec2 point) {
  // Strictly greater: a move of (6, 8) is 10 units long and stays a press, while (6, 9) starts a
  // drag.
  if (!dragging_ && (point - pressPosition_).Length() > kDragThreshold) BeginDrag(point);
  if (dragging_ && point != lastPosition_) {
    if (PointerHandler* live = LiveHandler(dragHandler_.get())) live->OnDrag(EventAt(point));
  }
  lastPosition_ = point;
}

void UIEventSystem::BeginDrag(Vec2 point) {
  dragging_ = true;
  // The pressed control gets its up call now, and no click follows, even if nothing takes the
  // drag.
  if (PointerHandler* pressed = LiveHandler(pressHandler_.get())) pressed->OnPointerUp(EventAt(point));
  pressHandler_ = nullptr;
  Vec2 firstDelta = point - pressPosition_;
  Component* handler = FindUpwards(pressObject_.get(), [&](PointerHandler& h) { return h.WantsDrag(firstDelta); });
  // No one takes that direction: the nearest scroller of any direction scrolls what it can.
  if (!handler) handler = FindUpwards(pressObject_.get(), [](PointerHandler& h) { return h.WantsDrag({}); });
  dragHandler_ = handler;
  // With a press at (0, 0) and frames at (0, 7) and (0, 12), this event carries a zero delta and
  // OnDrag then carries (0, 12), not (0, 5).
  PointerEventData event = EventAt(point);
  event.delta = {0.0f, 0.0f};
  if (PointerHandler* live = LiveHandler(handler)) live->OnBeginDrag(event);
  // The first OnDrag then carries the whole movement since the press.
  lastPosition_ = pressPosition_;
}

void UIEventSystem::OnRelease(Vec2 point) {
  // The final movement counts first, so a flick whose movement arrives with the release ends as a
  // drag, not a click.
  OnMove(point);
  PointerEventData event = EventAt(point);
  if (dragging_) {
    if (PointerHandler* live = LiveHandler(dragHandler_.get())) live->OnEndDrag(event);
  } else if (Component* handler = pressHandler_.get()) {
    if (PointerHandler* live = LiveHandler(handler)) live->OnPointerUp(event);
    if (HandlerAt(point) == handler) {
      if (PointerHandler* live = LiveHandler(handler)) live->OnPointerClick(event);
    }
  }
  ClearGesture();
}

// The overUI_ flag and the focus are left alone, as both outlast the gesture.
void UIEventSystem::ClearGesture() {
  pressed_ = false;
  dragging_ = false;
  pressHandler_ = nullptr;
  dragHandler_ = nullptr;
  pressObject_ = nullptr;
}

}  // namespace engine
