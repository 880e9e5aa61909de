#pragma once

#include <string>
#include <string_view>

#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {

class Collider2D;
class GameObject;
class Inspector;
class Transform;
struct Collision2D;

// Declares a component's type name for lookups by name (automation, messages) and chains
// the is-a test through its base. Put it first in the class body.
#define ENGINE_COMPONENT(ClassName, BaseName)                               \
 public:                                                                    \
  static constexpr std::string_view StaticTypeName() { return #ClassName; } \
  std::string_view TypeName() const override { return StaticTypeName(); }   \
  bool IsA(std::string_view typeName) const override {                      \
    return typeName == StaticTypeName() || BaseName::IsA(typeName);         \
  }                                                                         \
                                                                            \
 private:

// A behaviour attached to a scene object. The engine calls its hooks in this order:
// Awake once when its object is first active; OnEnable each time it becomes active and
// enabled; Start once before its first Update; FixedUpdate per fixed step; Update and
// LateUpdate per frame; OnDisable when deactivated or disabled; OnDestroy at the end of
// the frame in which it was destroyed (only if Awake ran).
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual std::string_view TypeName() const { return "Component"; }
  virtual bool IsA(std::string_view typeName) const { return typeName == "Component"; }

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return running_; }

  // Timed sequences stop when the object is deactivated or destroyed; disabling the
  // component alone does not stop them.
  CoroutineId StartCoroutine(Routine routine);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  // A text message addressed by method name (the plug-in protocol). Return true when the
  // method exists on this component.
  virtual bool ReceiveMessage(std::string_view method, const std::string& text);

  // Lists public fields and parameterless operations for automation.
  virtual void Inspect(Inspector& inspector);

  // Hooks, called by the engine only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool running_ = false;
  bool startPending_ = false;
  int updateSlot_ = -1;
};

}  // namespace engine
