/*
 * Follows a dotted path into the running game and, for conditions, compares what it finds with a
 * literal. Resolve picks the starting point from the first segment and Step takes the rest one by
 * one, through components and objects into plain JSON; Read turns the end point into JSON and
 * Check judges it. Errors travel as text inside the results, with a transient flag for states that
 * later frames may cure, so a caller can keep polling. Values that fit a float are compared and
 * printed at float precision.
 */
#include "app/ExpressionEvaluator.h"

#include <charconv>
#include <cmath>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Time.h"

namespace app {
namespace {

using Json = nlohmann::json;
using Value = ExpressionEvaluator::Resolved;
using Lookup = ExpressionEvaluator::Lookup;
using Verdict = ExpressionEvaluator::Verdict;

Lookup Found(Value value) { return Lookup{std::move(value), {}, false}; }
// An error is final unless marked transient. Two cases are: no live component of the type, and a
// null in the middle of a path.
Lookup Missing(std::string error, bool transient = false) {
  return Lookup{std::monostate{}, std::move(error), transient};
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Join(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined.empty() ? "none" : joined;
}

std::string KindName(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_array()) return "an array";
  return "an object";
}

std::string Show(const Json& value) { return ExpressionEvaluator::ToJsonLine(value); }

// ToJson picks one of these overloads by the type an InspectValue holds. A type added there needs
// its own overload, or it may silently convert to one of these, as an int could to bool.
Json HeldToJson(std::monostate) { return Json(nullptr); }
Json HeldToJson(std::nullptr_t) { return Json(nullptr); }
Json HeldToJson(bool value) { return Json(value); }
Json HeldToJson(std::int64_t value) { return Json(value); }
Json HeldToJson(std::uint64_t value) { return Json(value); }
Json HeldToJson(double value) { return Json(value); }
Json HeldToJson(const std::string& value) { return Json(value); }
Json HeldToJson(const engine::Vec2& value) { return Json{{"x", value.x}, {"y", value.y}}; }
Json HeldToJson(const engine::Vec3& value) { return Json{{"x", value.x}, {"y", value.y}, {"z", value.z}}; }
Json HeldToJson(const engine::Color& value) {
  return Json{{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}};
}

// Lists and records go back through ToJson for each element, so they can nest.
Json HeldToJson(const engine::InspectValue::List& list) {
  Json array = Json::array();
  for (const engine::InspectValue& element : list) array.push_back(ExpressionEvaluator::ToJson(element));
  return array;
}

Json HeldToJson(const engine::InspectValue::Record& record) {
  Json object = Json::object();
  for (const auto& [name, member] : record) object[name] = ExpressionEvaluator::ToJson(member);
  return object;
}

// Written as a type and an object path, not as its fields, so two components that refer to each
// other cannot cause endless recursion.
Json HeldToJson(const engine::Component* component) {
  return Json{{"component", std::string(component->TypeName())}, {"object", component->gameObject()->Path()}};
}

Json HeldToJson(const engine::GameObject* object) { return Json{{"object", object->Path()}}; }

// Components and objects stay references to step into; everything else becomes JSON.
Value ToResolved(const engine::InspectValue& value) {
  if (auto* component = std::get_if<const engine::Component*>(&value.data())) return *component;
  if (auto* object = std::get_if<const engine::GameObject*>(&value.data())) return *object;
  // Only a reference held directly stays one. A component inside a list becomes JSON with the keys
  // "component" and "object", and a path cannot go on from there into its fields.
  return ExpressionEvaluator::ToJson(value);
}

// The inspector is given the wanted name and the component's own Inspect fills in the value, so
// only what Inspect exposes can be reached.
Lookup StepComponent(const engine::Component& component, const std::string& field) {
  auto& inspected = const_cast<engine::Component&>(component);
  engine::Inspector inspector(field);
  inspected.Inspect(inspector);
  if (inspector.found()) return Found(ToResolved(inspector.value()));
  // Tried after the component's own fields, so a field of that name would win.
  if (field == "gameObject") return Found(static_cast<const engine::GameObject*>(component.gameObject()));
  // The second inspection runs only on failure, to list the available fields in the message.
  engine::Inspector lister("");
  inspected.Inspect(lister);
  return Missing(std::string(component.TypeName()) + " has no field " + Quoted(field) +
                 " (fields: " + Join(lister.names()) + ", gameObject)");
}

// The fixed names are tried before component types. A component found here can be stepped into in
// turn, as in "Shop.gameObject.Panel.title".
Lookup StepObject(const engine::GameObject& object, const std::string& field) {
  if (field == "name") return Found(Json(object.name()));
  if (field == "activeSelf") return Found(Json(object.activeSelf()));
  if (field == "activeInHierarchy") return Found(Json(object.activeInHierarchy()));
  if (field == "position") {
    engine::Vec3 position = object.transform().position();
    return Found(Json{{"x", position.x}, {"y", position.y}, {"z", position.z}});
  }
  if (const engine::Component* component = object.GetComponentByTypeName(field)) return Found(component);
  return Missing("object " + Quoted(object.Path()) + " has no field or component " + Quoted(field) +
                 " (fields: name, activeSelf, activeInHierarchy, position)");
}

// At most nine digits, so the largest index is 999999999, which fits a 32-bit unsigned long and
// keeps std::stoul from throwing. "-1" and "1.5" are refused; "007" counts as 7.
bool IsIndex(const std::string& text) {
  return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The text in where is the path walked so far and serves only the messages.
Lookup StepJson(const Json& value, const std::string& key, const std::string& where) {
  if (value.is_object()) {
    auto found = value.find(key);
    if (found != value.end()) return Found(*found);
    std::vector<std::string> keys;
    for (const auto& [name, member] : value.items()) keys.push_back(name);
    return Missing(where + " has no key " + Quoted(key) + " (keys: " + Join(keys) + ")");
  }
  if (value.is_array()) {
    if (!IsIndex(key)) return Missing(where + " is an array; " + Quoted(key) + " is not an index");
    std::size_t index = std::stoul(key);
    // This error is final, unlike a null: waiting on element 3 of a list that still has two ends
    // at once instead of waiting for it to grow.
    if (index >= value.size()) {
      return Missing(where + " has " + std::to_string(value.size()) + " elements; index " + key + " is past its end");
    }
    return Found(value[index]);
  }
  // A field that is null now may be filled in later, so the error is transient.
  if (value.is_null()) return Missing(where + " is null", true);
  return Missing(where + " is " + KindName(value) + " (" + Show(value) + "), it has no field " + Quoted(key));
}

// Component and object fields are read live at each step. Once the path enters JSON, the later
// steps work on a copy.
Lookup Step(const Value& current, const std::string& segment, const std::string& where) {
  if (auto* component = std::get_if<const engine::Component*>(&current)) return StepComponent(**component, segment);
  if (auto* object = std::get_if<const engine::GameObject*>(&current)) return StepObject(**object, segment);
  if (auto* json = std::get_if<Json>(&current)) return StepJson(*json, segment, where);
  return Missing(where + " has no value");
}

Json ResolvedToJson(const Value& value) {
  if (auto* json = std::get_if<Json>(&value)) return *json;
  if (auto* component = std::get_if<const engine::Component*>(&value)) return HeldToJson(*component);
  if (auto* object = std::get_if<const engine::GameObject*>(&value)) return HeldToJson(*object);
  return Json(nullptr);
}

// A float field widened to double compares at float precision, so 0.1 matches 0.1f.
bool IsWidenedFloat(const Json& value) {
  // Tests whether a trip through float changes the number. The field 0.1f, widened to
  // 0.10000000149011612, comes back unchanged; the double 0.1 does not. A number such as 0.5
  // passes too, being exact in both types.
  if (!value.is_number_float()) return false;
  double wide = value.get<double>();
  return std::isfinite(wide) && static_cast<double>(static_cast<float>(wide)) == wide;
}

template <typename T>
bool Holds(CompareOp op, const T& left, const T& right) {
  switch (op) {
    case CompareOp::Equal:
      return left == right;
    case CompareOp::NotEqual:
      return left != right;
    case CompareOp::Less:
      return left < right;
    case CompareOp::LessEqual:
      return left <= right;
    case CompareOp::Greater:
      return left > right;
    case CompareOp::GreaterEqual:
      return left >= right;
  }
  return false;
}

bool IsOrdering(CompareOp op) { return op != CompareOp::Equal && op != CompareOp::NotEqual; }

// No error means that the comparison was made, so a false result here is a plain "not true" and a
// caller may wait for it to change.
Verdict Judged(bool holds, const Json& actual) { return Verdict{holds, actual, {}, false}; }

// The kinds do not fit together, which is not marked transient, so a waiting caller stops at once.
Verdict CannotCompare(const Json& actual, const Comparison& comparison) {
  return Verdict{false, actual,
                 "cannot compare " + Show(actual) + " (" + KindName(actual) + ") " + CompareOpText(comparison.op) +
                     " " + Show(comparison.literal) + " (" + KindName(comparison.literal) + ")",
                 false};
}

Verdict CompareNumbers(const Json& actual, const Comparison& comparison) {
  double left = actual.get<double>();
  double right = comparison.literal.get<double>();
  // The value read decides the precision, and the literal is narrowed to match it. A float field
  // set to 0.1f equals the literal 0.1 this way, though as doubles they differ. Integers are not
  // floats and take the double comparison below.
  if (IsWidenedFloat(actual)) {
    return Judged(Holds(comparison.op, static_cast<float>(left), static_cast<float>(right)), actual);
  }
  return Judged(Holds(comparison.op, left, right), actual);
}

}  // namespace

// Reads path[1] unchecked; Resolve has already made sure that there are at least two segments.
Lookup ExpressionEvaluator::ResolveSpecial(const std::vector<std::string>& path) const {
  const std::string& field = path[1];
  if (path[0] == "Scene") {
    if (field == "active") return Found(Json(engine_.activeScene().name()));
    return Missing("Scene has no field " + Quoted(field) + " (fields: active)");
  }
  if (field == "time") return Found(Json(engine::Time::time()));
  if (field == "frameCount") return Found(Json(engine::Time::frameCount()));
  if (field == "timeScale") return Found(Json(engine::Time::timeScale()));
  return Missing("Time has no field " + Quoted(field) + " (fields: time, frameCount, timeScale)");
}

Lookup ExpressionEvaluator::Resolve(const std::vector<std::string>& path) const {
  if (path.size() < 2) return Missing("expected Type.field");
  Lookup current;
  std::size_t next = 1;
  // These two names are taken before any component type, so a component type called Scene or Time
  // cannot start a path.
  if (path[0] == "Scene" || path[0] == "Time") {
    current = ResolveSpecial(path);
    // ResolveSpecial has used up two segments, while a component uses only the first.
    next = 2;
  } else if (const engine::Component* component = engine_.FindComponentByTypeName(path[0])) {
    current = Found(component);
  } else {
    // The component may appear in a later frame, for example after a scene change, so the error is
    // transient.
    return Missing("no live component of type " + Quoted(path[0]), true);
  }
  std::string where = path[0];
  for (std::size_t index = next; index < path.size() && current.ok(); ++index) {
    // Keeps where one segment behind the step. For "Shop.items.0", the step to items reports
    // "Shop" and the step to 0 reports "Shop.items".
    if (index >= 2) where += "." + path[index - 1];
    current = Step(current.value, path[index], where);
  }
  return current;
}

// A path that ends on a component or an object is no error; it reads as JSON that names it.
ExpressionEvaluator::Reading ExpressionEvaluator::Read(const std::vector<std::string>& path) const {
  Lookup lookup = Resolve(path);
  if (!lookup.ok()) return Reading{Json(nullptr), lookup.error, lookup.transient};
  return Reading{ResolvedToJson(lookup.value), {}, false};
}

// With a comparison, the value is compared with the literal. Without one it must itself be a
// boolean: numbers, strings and null do not count as true or false and give a final error.
Verdict ExpressionEvaluator::Check(const Expression& expression) const {
  Reading reading = Read(expression.path);
  if (!reading.ok()) return Verdict{false, Json(nullptr), reading.error, reading.transient};
  if (expression.comparison) {
    Verdict verdict = Compare(reading.value, *expression.comparison);
    if (!verdict.ok()) verdict.error = expression.PathText() + ": " + verdict.error;
    return verdict;
  }
  if (reading.value.is_boolean()) return Judged(reading.value.get<bool>(), reading.value);
  return Verdict{false, reading.value,
                 expression.PathText() + " is " + Show(reading.value) + ", not true or false; compare it with a value",
                 false};
}

Verdict ExpressionEvaluator::Compare(const Json& actual, const Comparison& comparison) {
  const Json& literal = comparison.literal;
  // Null can be tested only for equality: null == null holds and 5 != null holds, while 5 < null
  // is an error.
  if (literal.is_null() || actual.is_null()) {
    if (IsOrdering(comparison.op)) return CannotCompare(actual, comparison);
    bool equal = literal.is_null() && actual.is_null();
    return Judged(comparison.op == CompareOp::Equal ? equal : !equal, actual);
  }
  if (actual.is_number() && literal.is_number()) return CompareNumbers(actual, comparison);
  // Strings are ordered character by character, so "10" comes before "9".
  if (actual.is_string() && literal.is_string()) {
    return Judged(Holds(comparison.op, actual.get_ref<const std::string&>(), literal.get_ref<const std::string&>()),
                  actual);
  }
  // Booleans can be equal or different, but asking whether one is less than the other falls
  // through to the error.
  if (actual.is_boolean() && literal.is_boolean() && !IsOrdering(comparison.op)) {
    return Judged(Holds(comparison.op, actual.get<bool>(), literal.get<bool>()), actual);
  }
  // Mixed kinds are an error rather than unequal, so comparing the string "5" with the number 5
  // does not pass as !=.
  return CannotCompare(actual, comparison);
}

namespace {

// Replaces a widened float by the double with the float's shortest digits: 0.10000000149011612 is
// written as "0.1" and read back as 0.1. Arrays and objects are changed in place, member by
// member; if a conversion fails, the number stays as it was.
void NarrowFloats(Json& value) {
  if (IsWidenedFloat(value)) {
    char digits[32];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, static_cast<float>(value.get<double>()));
    double shortest = 0.0;
    if (error == std::errc() && std::from_chars(digits, end, shortest).ec == std::errc()) value = shortest;
    return;
  }
  if (value.is_structured()) {
    for (Json& member : value) NarrowFloats(member);
  }
}

}  // namespace

Json ExpressionEvaluator::ToJson(const engine::InspectValue& value) {
  return std::visit([](const auto& held) { return HeldToJson(held); }, value.data());
}

// Narrows a copy, so the value used in comparisons is left untouched. The text has no line breaks,
// since dump runs without indentation and escapes those inside strings; invalid UTF-8 is replaced
// instead of throwing.
std::string ExpressionEvaluator::ToJsonLine(const Json& value) {
  Json narrowed = value;
  NarrowFloats(narrowed);
  return narrowed.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace app
