/*
 * Turns a request body into a list of events, or into an error text and no list.
 * ParseAnalyticsBatch checks the outer object, then passes each array entry to ReadEvent, which
 * checks the name and leaves the parameters to ReadParams. The helpers report failure by returning
 * false after filling the shared error string, and the first failure ends the parse.
 */
#include "backend/AnalyticsBatch.h"

#include "backend/StrictJson.h"

#include <limits>

namespace backend {
namespace {

constexpr std::size_t kMaxNameBytes = 100;

bool IsScalarParam(const nlohmann::ordered_json& value) {
  if (value.is_number_unsigned()) {
    // A whole number must fit a signed 64-bit integer: 9223372036854775807 passes,
    // 9223372036854775808 does not.
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  }
  return value.is_string() || value.is_boolean() || value.is_number();
}

bool ReadParams(const nlohmann::ordered_json& event, AnalyticsEvent& out, std::string& error) {
  auto params = event.find("params");
  // Parameters are optional; without them out.params keeps its default value.
  if (params == event.end()) {
    return true;
  }
  if (!params->is_object()) {
    error = "\"params\" must be an object";
    return false;
  }
  for (const auto& [name, value] : params->items()) {
    if (name.empty() || name.size() > kMaxNameBytes || !IsScalarParam(value)) {
      error = "parameters must be named texts, numbers or bools";
      return false;
    }
    if (HasControlCharacter(name) || (value.is_string() && HasControlCharacter(value.get_ref<const std::string&>()))) {
      error = "parameter names and texts must not hold control characters";
      return false;
    }
  }
  // Copied only after the loop has accepted every entry.
  out.params = *params;
  return true;
}

bool ReadEvent(const nlohmann::ordered_json& event, AnalyticsEvent& out, std::string& error) {
  if (!event.is_object()) {
    error = "an event must be an object";
    return false;
  }
  for (const auto& [key, value] : event.items()) {
    if (key != "name" && key != "params") {
      error = "unknown field \"" + key + "\" in an event";
      return false;
    }
  }
  auto name = event.find("name");
  if (name == event.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
      name->get_ref<const std::string&>().size() > kMaxNameBytes) {
    error = "an event needs a non-empty text \"name\"";
    return false;
  }
  out.name = name->get<std::string>();
  if (HasControlCharacter(out.name)) {
    error = "event names must not hold control characters";
    return false;
  }
  return ReadParams(event, out, error);
}

}  // namespace

AnalyticsBatch ParseAnalyticsBatch(std::string_view body) {
  AnalyticsBatch batch;
  std::optional<nlohmann::ordered_json> root = ParseStrictJson(body, batch.error);
  if (!root) {
    batch.error = "the body must be {\"events\": [...]}: " + batch.error;
    return batch;
  }
  const auto given = root->find("events");
  // In nlohmann::json, find on a value that is not an object returns end(), so the lookup above
  // may come before the is_object check.
  if (!root->is_object() || given == root->end() || !given->is_array()) {
    batch.error = "the body must be {\"events\": [...]}";
    return batch;
  }
  std::vector<AnalyticsEvent> events;
  for (const auto& event : *given) {
    AnalyticsEvent read;
    if (!ReadEvent(event, read, batch.error)) {
      return batch;
    }
    events.push_back(std::move(read));
  }
  // Set only once every event has passed, so a caller can tell success by events having a value.
  // An empty array gives an empty list, not an error.
  batch.events = std::move(events);
  return batch;
}

}  // namespace backend
