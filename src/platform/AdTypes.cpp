/*
 * Names ad formats and carries ad details to JSON and back. ToJson and FromJsonText share the same
 * eight keys, so a key changed in one must change in the other. FromJsonText accepts whatever
 * fields it can read and fails only when the text as a whole is no object.
 */
#include "platform/AdTypes.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

std::string TextField(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  // A key holding the wrong type, such as a number, reads like a missing one: an empty string.
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::string_view AdFormatLabel(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen:
      return "APPOPEN";
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::Banner:
      return "BANNER";
    case AdFormat::Native:
      return "NATIVE";
  }
  return "UNKNOWN";
}

nlohmann::json AdInfo::ToJson() const {
  return {{"adUnitIdentifier", adUnitIdentifier},
          {"format", format},
          {"networkName", networkName},
          {"networkPlacement", networkPlacement},
          {"placement", placement},
          {"creativeIdentifier", creativeIdentifier},
          {"revenue", revenue},
          {"revenuePrecision", revenuePrecision}};
}

std::string AdInfo::ToJsonText() const {
  // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
  // default handler would throw.
  return ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<AdInfo> AdInfo::FromJsonText(std::string_view text) {
  // With exceptions off, broken text gives a discarded value, which is not an object and so ends
  // in the next line.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  AdInfo info;
  info.adUnitIdentifier = TextField(parsed, "adUnitIdentifier");
  info.format = TextField(parsed, "format");
  info.networkName = TextField(parsed, "networkName");
  info.networkPlacement = TextField(parsed, "networkPlacement");
  info.placement = TextField(parsed, "placement");
  info.creativeIdentifier = TextField(parsed, "creativeIdentifier");
  // An empty precision counts as missing, so "exact" stays.
  if (auto precision = TextField(parsed, "revenuePrecision"); !precision.empty()) info.revenuePrecision = precision;
  auto revenue = parsed.find("revenue");
  if (revenue != parsed.end() && revenue->is_number()) {
    double value = revenue->get<double>();
    info.revenue = std::isfinite(value) ? value : 0.0;
  }
  return info;
}

}  // namespace platform
