#pragma once

#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Expression.h"

namespace engine {
class Component;
class Engine;
class GameObject;
class InspectValue;
}  // namespace engine

namespace app {

// Reads expressions against the running game: the first live component of the path's
// type, then its inspected fields, nested components and objects, and JSON inside them.
class ExpressionEvaluator {
 public:
  // A step on a path: a component or object to step into, or a plain value as JSON.
  using Resolved = std::variant<std::monostate, nlohmann::json, const engine::Component*, const engine::GameObject*>;
  struct Lookup {
    Resolved value;
    std::string error;
    // The path may resolve later: its component does not exist yet, or a reference on
    // the way is still empty. `until` keeps waiting on these.
    bool transient = false;
    bool ok() const { return error.empty(); }
  };
  struct Reading {
    nlohmann::json value;
    std::string error;
    bool transient = false;
    bool ok() const { return error.empty(); }
  };
  struct Verdict {
    bool holds = false;
    nlohmann::json actual;
    std::string error;
    bool transient = false;
    bool ok() const { return error.empty(); }
  };

  explicit ExpressionEvaluator(engine::Engine& engine) : engine_(engine) {}

  Lookup Resolve(const std::vector<std::string>& path) const;
  Reading Read(const std::vector<std::string>& path) const;
  // A condition: the comparison, or a bare path that reads true or false.
  Verdict Check(const Expression& expression) const;

  // Compares a read value with a literal; fails on kinds that do not compare.
  static Verdict Compare(const nlohmann::json& actual, const Comparison& comparison);
  // Fields stored as float print with the digits they were written with (0.1, not
  // 0.10000000149011612).
  static std::string ToJsonLine(const nlohmann::json& value);
  // An inspected value as the driver prints it: components and objects by their path.
  static nlohmann::json ToJson(const engine::InspectValue& value);

 private:
  Lookup ResolveSpecial(const std::vector<std::string>& path) const;

  engine::Engine& engine_;
};

}  // namespace app
