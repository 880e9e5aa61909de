#pragma once

#include "backend/GeoTable.h"
#include "backend/ServerLimits.h"

#include <map>
#include <string>
#include <string_view>

namespace backend {

// The operator's configuration file, one JSON object:
//   {"values": {"KEY": VALUE, ...}, "geo": {...}, "limits": {"NAME": NUMBER, ...}}
// A text VALUE is served as it stands, any other JSON value as its compact JSON text.
// "limits" may set any of: maxConnections, maxConnectionsPerAddress, maxHeaderBytes,
// maxHeaderCount (whole numbers), requestHeaderSeconds, requestBodySeconds,
// keepAliveSeconds, signInsPerMinute, signInBurst, analyticsEventsPerMinute,
// analyticsEventBurst (numbers above 0); the others keep their defaults (ServerLimits).
// Malformed parts are logged and replaced by their defaults (no values, an empty
// geolocation default, the default limits).
struct ServerConfig {
  std::map<std::string, std::string> values;
  GeoTable geo;
  ServerLimits limits;

  static ServerConfig Parse(std::string_view text);
  // An empty path means no file: the defaults. A missing or unreadable file is logged.
  static ServerConfig Load(const std::string& path);
};

}  // namespace backend
