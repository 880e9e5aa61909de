// Feeds arbitrary bytes to the reader of the backend's remote values, then decodes every
// value it keeps the way the game's getters do, into the shapes the game reads.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/BackendClient.h"
#include "services/FirebaseController.h"

namespace remote_config_fuzz {

struct Policy {
  int interGap = 25;
  int blockCount = 20;
  bool showInter = false;
  float baitRate = 0.0f;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Policy, interGap, blockCount, showInter, baitRate)

struct Entry {
  std::string uid;
  std::string country;
  int score = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Entry, uid, country, score)

}  // namespace remote_config_fuzz

using remote_config_fuzz::Entry;
using remote_config_fuzz::Policy;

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
  for (const auto& [key, text] : *values) {
    DecodeRemoteValue<Policy>(text, Policy{});
    DecodeRemoteValue<std::optional<Policy>>(text, std::nullopt);
    DecodeRemoteValue<std::vector<std::string>>(text, {});
    DecodeRemoteValue<std::vector<Entry>>(text, {});
  }
  return 0;
}
