/*
 * Turns the operator's JSON into a ServerConfig, falling back to defaults piece by piece: text
 * that cannot be parsed yields all defaults, a "limits" that is not an object only the default
 * limits, and one bad limit just its own default. Load reads the file and passes it to Parse,
 * which hands the sections to ReadValues, GeoTable and ReadLimits. These problems are logged
 * rather than returned, so a caller cannot tell from the result that something was left out.
 */
#include "backend/ServerConfig.h"

#include "backend/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace backend {
namespace {

// Deeper values are refused so that printing them back stays well within the stack.
constexpr int kMaxDepth = 64;

std::map<std::string, std::string> ReadValues(const nlohmann::json& values) {
  std::map<std::string, std::string> read;
  if (!values.is_object()) {
    Log()->error("config: \"values\" is not an object, serving no values");
    return read;
  }
  for (const auto& [key, value] : values.items()) {
    // Values are served as text: the string "on" stays on without quotes, while true becomes
    // "true" and [1, 2] becomes "[1,2]".
    read[key] = value.is_string() ? value.get<std::string>()
                                  : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return read;
}

// One limit an operator may set: a count (a whole number from 1) or a number above 0
// (seconds, or sign-ins and events).
struct LimitKey {
  const char* name;
  std::size_t* count;
  double* number;
};

// The entries point into `limits`, which must stay in place while they are used. Each has exactly
// one pointer set, and SetLimit takes the kind of limit from that.
std::vector<LimitKey> LimitKeys(ServerLimits& limits) {
  ConnectionLimits& connections = limits.connections;
  return {
      {"maxConnections", &connections.maxConnections, nullptr},
      {"maxConnectionsPerAddress", &connections.maxConnectionsPerAddress, nullptr},
      {"maxHeaderBytes", &connections.framing.maxHeaderBytes, nullptr},
      {"maxHeaderCount", &connections.framing.maxHeaderCount, nullptr},
      {"requestHeaderSeconds", nullptr, &connections.headerSeconds},
      {"requestBodySeconds", nullptr, &connections.bodySeconds},
      {"keepAliveSeconds", nullptr, &connections.keepAliveSeconds},
      {"signInsPerMinute", nullptr, &limits.signInsPerAddress.perMinute},
      {"signInBurst", nullptr, &limits.signInsPerAddress.burst},
      {"analyticsEventsPerMinute", nullptr, &limits.analyticsEventsPerUser.perMinute},
      {"analyticsEventBurst", nullptr, &limits.analyticsEventsPerUser.burst},
  };
}

// Caps beyond these would let one client hold more than a server can give.
constexpr double kMaxCount = 1e6;
constexpr double kMaxNumber = 1e9;

bool SetLimit(const LimitKey& key, const nlohmann::json& value) {
  const double number = value.is_number() ? value.get<double>() : 0.0;
  if (key.count) {
    // The JSON spelling decides: 5 is a count, 5.0 is not. Checking the range before the cast
    // keeps a negative or huge number out of std::size_t.
    if (!(value.is_number_integer() || value.is_number_unsigned()) || number < 1 || number > kMaxCount) {
      return false;
    }
    *key.count = static_cast<std::size_t>(number);
    return true;
  }
  // A value that is not a number was read as 0 above and so is refused here; 0.5 is accepted.
  if (number <= 0 || number > kMaxNumber) {
    return false;
  }
  *key.number = number;
  return true;
}

ServerLimits ReadLimits(const nlohmann::json& given) {
  ServerLimits limits;
  if (!given.is_object()) {
    Log()->error("config: \"limits\" is not an object, using the default limits");
    return limits;
  }
  const std::vector<LimitKey> keys = LimitKeys(limits);
  for (const auto& [name, value] : given.items()) {
    // `name` is a structured binding, which a C++17 lambda cannot capture plainly; hence the new
    // reference.
    auto key = std::find_if(keys.begin(), keys.end(), [&name = name](const LimitKey& k) { return name == k.name; });
    if (key == keys.end()) {
      Log()->error("config: unknown limit \"{}\" left out", name);
    } else if (!SetLimit(*key, value)) {
      Log()->error("config: limit \"{}\" must be {}, keeping its default", name,
                   key->count ? "a whole number from 1 to 1000000" : "a number above 0");
    }
  }
  return limits;
}

}  // namespace

ServerConfig ServerConfig::Parse(std::string_view text) {
  bool tooDeep = false;
  // Returning false makes the parser drop the value instead of keeping it. The flag stays set, so
  // whatever follows is dropped too.
  auto watchDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxDepth) {
      tooDeep = true;
    }
    return !tooDeep;
  };
  // The last argument turns exceptions off: broken text gives a discarded value.
  nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), watchDepth, false);
  ServerConfig config;
  // Tested before is_discarded(), so that dropped values are reported as too deep and not as
  // invalid JSON.
  if (tooDeep) {
    Log()->error("config: nested deeper than {} levels, using the defaults", kMaxDepth);
    return config;
  }
  if (root.is_discarded()) {
    Log()->error("config: not valid JSON, using the defaults");
    return config;
  }
  if (!root.is_object()) {
    Log()->error("config: not a JSON object, using the defaults");
    return config;
  }
  if (auto values = root.find("values"); values != root.end()) {
    config.values = ReadValues(*values);
  } else {
    Log()->error("config: no \"values\" object, serving no values");
  }
  if (auto geo = root.find("geo"); geo != root.end()) {
    config.geo = GeoTable::FromJson(*geo);
  }
  if (auto limits = root.find("limits"); limits != root.end()) {
    config.limits = ReadLimits(*limits);
  }
  return config;
}

ServerConfig ServerConfig::Load(const std::string& path) {
  if (path.empty()) {
    // Having no configuration file is a normal choice, so no error is logged.
    return ServerConfig();
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log()->error("config: cannot read {}, using the defaults", path);
    return ServerConfig();
  }
  std::ostringstream text;
  text << file.rdbuf();
  Log()->info("config: reading {}", path);
  return Parse(text.str());
}

}  // namespace backend
