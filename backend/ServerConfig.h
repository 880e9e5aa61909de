#pragma once

#include "backend/GeoTable.h"

#include <map>
#include <string>
#include <string_view>

namespace backend {

// The operator's configuration file, one JSON object:
//   {"values": {"KEY": VALUE, ...}, "geo": {...}}
// A text VALUE is served as it stands, any other JSON value as its compact JSON text.
// Malformed parts are logged and replaced by their defaults (no values, an empty
// geolocation default).
struct ServerConfig {
    std::map<std::string, std::string> values;
    GeoTable geo;

    static ServerConfig Parse(std::string_view text);
    // An empty path means no file: the defaults. A missing or unreadable file is logged.
    static ServerConfig Load(const std::string& path);
};

} // namespace backend
