#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Component;
class GameObject;

// Values an inspector holds by value: numbers, enums (as their number), and the math types.
template <typename T>
concept InspectPlain = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Color>;

// One inspected value: nothing (not found), null, a plain value, a list or record of
// plain values, or a component or object the driver can step into. Whole numbers keep
// their signedness and a float is held widened to double, so printing shows what the
// field holds.
class InspectValue {
 public:
  using List = std::vector<InspectValue>;
  // Members in the order they were listed.
  using Record = std::vector<std::pair<std::string, InspectValue>>;
  using Data = std::variant<std::monostate, std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string,
                            Vec2, Vec3, Color, List, Record, const Component*, const GameObject*>;

  InspectValue() = default;
  InspectValue(std::nullptr_t) : data_(nullptr) {}
  InspectValue(const char* text) : data_(std::string(text)) {}
  InspectValue(std::string_view text) : data_(std::string(text)) {}
  InspectValue(std::string text) : data_(std::move(text)) {}
  InspectValue(List list) : data_(std::move(list)) {}
  InspectValue(Record record) : data_(std::move(record)) {}
  // An empty reference reads as null.
  InspectValue(const Component* component) : data_(component ? Data(component) : Data(nullptr)) {}
  InspectValue(const GameObject* object) : data_(object ? Data(object) : Data(nullptr)) {}
  template <InspectPlain T>
  InspectValue(T value) : data_(Plain(value)) {}

  const Data& data() const { return data_; }
  bool empty() const { return std::holds_alternative<std::monostate>(data_); }

 private:
  template <typename T>
  static Data Plain(T value) {
    if constexpr (std::is_enum_v<T>) {
      return Plain(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      return value;
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<double>(value);
    } else if constexpr (std::is_signed_v<T>) {
      return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_unsigned_v<T>) {
      return static_cast<std::uint64_t>(value);
    } else {
      return value;
    }
  }

  Data data_;
};

// What a component shows to automation: its public fields by name, and parameterless
// operations a script may call. A component lists everything in Inspect(); the inspector
// keeps only what it was asked for, so listing is cheap.
class Inspector {
 public:
  using Value = InspectValue;

  // Looks for one field (or one operation) by name; an empty name collects all field names.
  explicit Inspector(std::string_view wanted) : wanted_(wanted) {}

  template <typename T>
  void Field(std::string_view name, const T& value) {
    if (Wants(name)) found_ = Value(value);
  }
  void Operation(std::string_view name, std::function<void()> operation);

  bool found() const { return !found_.empty(); }
  const Value& value() const { return found_; }
  const std::function<void()>& operation() const { return operation_; }
  const std::vector<std::string>& names() const { return names_; }

 private:
  bool Wants(std::string_view name);

  std::string wanted_;
  Value found_;
  std::function<void()> operation_;
  std::vector<std::string> names_;
};

}  // namespace engine
