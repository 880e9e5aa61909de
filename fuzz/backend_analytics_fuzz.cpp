// Feeds arbitrary request bodies to the analytics batch reader: it must never throw,
// and what it accepts holds only named events with scalar parameters.

#include "backend/AnalyticsBatch.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const backend::AnalyticsBatch batch = backend::ParseAnalyticsBatch(body);
  if (!batch.events) {
    return batch.error.empty() ? (std::abort(), 0) : 0;
  }
  for (const backend::AnalyticsEvent& event : *batch.events) {
    if (event.name.empty() || !event.params.is_object()) {
      std::abort();
    }
    for (const auto& [name, value] : event.params.items()) {
      if (value.is_structured() || value.is_null()) {
        std::abort();
      }
    }
  }
  return 0;
}
