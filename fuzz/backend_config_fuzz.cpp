// Feeds arbitrary bytes to the operator's configuration parser and checks that the
// values it keeps are well-formed texts and that geolocation answers stay complete.

#include "backend/GeoTable.h"
#include "backend/Log.h"
#include "backend/ServerConfig.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  backend::Log()->set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const backend::ServerConfig config = backend::ServerConfig::Parse(text);
  for (const char* address : {"127.0.0.1", "10.1.2.3", "255.255.255.255", "0.0.0.0", "::1"}) {
    const nlohmann::json answer = config.geo.Lookup(address);
    for (const std::string& field : backend::GeoTable::FieldNames()) {
      if (!answer.contains(field) || !answer[field].is_string()) {
        std::abort();
      }
    }
  }
  return 0;
}
