#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Object.h"

namespace velmoran {

// Singleton base where the first instance wins: a copy that arrives later (with a reloaded
// scene) removes its whole object. Instance() never searches or creates; it stays empty until
// an instance has woken. Derived classes that override Awake or OnDestroy must call the base's;
// in Awake, stop right after it when Instance() != this (this copy is being removed).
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

  static T* Instance() { return _instance.get(); }

  void Awake() override {
    if (_instance) {
      engine::Destroy(gameObject());
      return;
    }
    _instance = static_cast<T*>(this);
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
  }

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

}  // namespace velmoran
