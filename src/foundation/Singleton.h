#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Object.h"

// Base of the game's services: Instance() hands out the one instance of T, finding it in the
// loaded scenes or creating a bare one on first use. A later instance simply replaces an
// earlier one. Derived classes declare ENGINE_COMPONENT(T, Singleton<T>); when they override
// Awake or OnDestroy they must call this base's.
template <typename T>
class Singleton : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Singleton";
  std::string_view TypeName() const override { return kTypeName; }
  bool IsA(std::string_view typeName) const override {
    return typeName == kTypeName || engine::Component::IsA(typeName);
  }

  // Set in the scene data: the service's object survives scene loads.
  bool dontDestroyOnLoad = false;

  static T* Instance() {
    if (T* held = _instance.get()) return held;
    if (T* found = engine::Engine::Current().FindObjectOfType<T>()) {
      _instance = found;
      return found;
    }
    engine::GameObject* object = engine::GameObject::Create(std::string(T::StaticTypeName()));
    T* created = object->AddComponent<T>();
    _instance = created;
    return created;
  }

  // The instance when one exists; never creates one.
  static T* Existing() {
    if (T* held = _instance.get()) return held;
    if (T* found = engine::Engine::Current().FindObjectOfType<T>()) _instance = found;
    return _instance.get();
  }

  void Awake() override {
    _instance = static_cast<T*>(this);
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
  }

  // The held reference empties itself once the component is gone; clearing it here as well
  // keeps other components' OnDestroy in the same sweep from reaching a dying service.
  void OnDestroy() override {
    if (_instance == static_cast<T*>(this)) _instance = nullptr;
  }

  void Inspect(engine::Inspector& inspector) override {
    engine::Component::Inspect(inspector);
    inspector.Field("dontDestroyOnLoad", dontDestroyOnLoad);
  }

 protected:
  static inline engine::Ref<T> _instance;
};
