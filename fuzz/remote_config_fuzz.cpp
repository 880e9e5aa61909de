// Feeds arbitrary bytes to the reader of the backend's remote values, then decodes every
// value it keeps the way the game does, with the game's own types.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRemoteValues.h"
#include "engine/Log.h"
#include "platform/BackendClient.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetDebugEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<std::map<std::string, std::string>> values = platform::BackendClient::ParseConfigValues(body, &error);
  if (!values) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const auto& entry : *values) fuzzing::DecodeAsEveryRemoteValue(entry.second);
  return 0;
}
