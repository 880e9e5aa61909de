#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {

class Component;
class GameObject;

// What a component shows to automation: its public fields by name, and parameterless
// operations a script may call. A component lists everything in Inspect(); the inspector
// keeps only what it was asked for, so listing is cheap.
class Inspector {
 public:
  using Value = std::variant<std::monostate, nlohmann::json, const Component*, const GameObject*>;

  // Looks for one field (or one operation) by name; an empty name collects all field names.
  explicit Inspector(std::string_view wanted) : wanted_(wanted) {}

  template <typename T>
  void Field(std::string_view name, const T& value) {
    if (Wants(name)) found_ = ToJson(value);
  }
  void Field(std::string_view name, const Component* component);
  void Field(std::string_view name, Component* component) { Field(name, static_cast<const Component*>(component)); }
  void Field(std::string_view name, const GameObject* object);
  void Field(std::string_view name, GameObject* object) { Field(name, static_cast<const GameObject*>(object)); }
  void Operation(std::string_view name, std::function<void()> operation);

  bool found() const { return !std::holds_alternative<std::monostate>(found_); }
  const Value& value() const { return found_; }
  const std::function<void()>& operation() const { return operation_; }
  const std::vector<std::string>& names() const { return names_; }

 private:
  bool Wants(std::string_view name);

  template <typename T>
  static nlohmann::json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, Vec2>) {
      return {{"x", value.x}, {"y", value.y}};
    } else if constexpr (std::is_same_v<T, Vec3>) {
      return {{"x", value.x}, {"y", value.y}, {"z", value.z}};
    } else if constexpr (std::is_same_v<T, Color>) {
      return {{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}};
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<std::underlying_type_t<T>>(value);
    } else {
      return nlohmann::json(value);
    }
  }

  std::string wanted_;
  Value found_;
  std::function<void()> operation_;
  std::vector<std::string> names_;
};

}  // namespace engine
