#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Graphic;

// Routes the primary pointer to the UI once per frame, right after input is latched and
// before Updates: a press goes to the handler of the topmost raycast target under it (a
// target without a handler swallows the press, so panels and dim overlays shield what lies
// beneath), a release on the same control without a drag is a click, and a drag goes to
// the nearest scroll view around the press. One event system exists per engine; the
// controls make it on first use.
class UIEventSystem {
 public:
  // Canvas units the pointer may wander before a press becomes a drag.
  static constexpr float kDragThreshold = 10.0f;

  // The current engine's event system, made (and hooked into the engine) if needed.
  static UIEventSystem& Get();
  // Null when no control has asked for one yet.
  static UIEventSystem* Find();

  // True from a press that landed on a UI raycast target until the frame after its
  // release, so the game's own taps can ignore presses meant for buttons.
  static bool IsPointerOverUI();

  // The handler component a press at this canvas point would reach, if any.
  static Component* HandlerAt(Vec2 canvasPoint);
  static PointerHandler* HandlerOf(Component* component);

  // Runs the frame's UI work: layouts, then the pointer. Called by the engine's input hook.
  void ProcessFrame();
  // The late layout pass, at most once a frame (the first layout component's LateUpdate).
  void RunLateLayout();

  // Text fields: the field being typed into, if any.
  Component* focused() const { return focused_.get(); }
  void SetFocused(Component* field);

  ~UIEventSystem();

 private:
  explicit UIEventSystem(Engine& engine) : engine_(&engine) {}

  void OnPress(Vec2 point);
  void OnMove(Vec2 point);
  void OnRelease(Vec2 point);
  void BeginDrag(Vec2 point);
  void ClearGesture();
  PointerEventData EventAt(Vec2 point);

  Engine* engine_;
  long lastLateLayoutFrame_ = -1;
  bool pressed_ = false;
  bool overUI_ = false;
  bool dragging_ = false;
  Vec2 pressPosition_;
  Vec2 lastPosition_;
  Ref<GameObject> pressObject_;
  Ref<Component> pressHandler_;
  Ref<Component> dragHandler_;
  Ref<Component> focused_;
};

}  // namespace engine
