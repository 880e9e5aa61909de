#include "backend/AnalyticsBatch.h"

#include <limits>

namespace backend {
namespace {

constexpr std::size_t kMaxNameBytes = 100;

bool IsScalarParam(const nlohmann::ordered_json& value)
{
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    }
    return value.is_string() || value.is_boolean() || value.is_number();
}

bool ReadParams(const nlohmann::ordered_json& event, AnalyticsEvent& out, std::string& error)
{
    auto params = event.find("params");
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
    }
    out.params = *params;
    return true;
}

bool ReadEvent(const nlohmann::ordered_json& event, AnalyticsEvent& out, std::string& error)
{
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
    return ReadParams(event, out, error);
}

} // namespace

AnalyticsBatch ParseAnalyticsBatch(std::string_view body)
{
    AnalyticsBatch batch;
    auto root = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("events") ||
        !root["events"].is_array()) {
        batch.error = "the body must be {\"events\": [...]}";
        return batch;
    }
    std::vector<AnalyticsEvent> events;
    for (const auto& event : root["events"]) {
        AnalyticsEvent read;
        if (!ReadEvent(event, read, batch.error)) {
            return batch;
        }
        events.push_back(std::move(read));
    }
    batch.events = std::move(events);
    return batch;
}

} // namespace backend
