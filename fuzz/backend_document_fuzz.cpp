// Feeds arbitrary request bodies to the document validator: it must never throw, and a
// document it accepts must print back to a body it accepts again unchanged.

#include "backend/Document.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const std::string_view uid = "fuzzuser";
  const backend::DocumentCheck check = backend::ValidateDocument(body, uid);
  if (!check.document) {
    if (check.error.empty()) {
      std::abort();
    }
    return 0;
  }
  const backend::DocumentCheck again = backend::ValidateDocument(check.document->ToJson().dump(), uid);
  if (!again.document || !(*again.document == *check.document)) {
    std::abort();
  }
  return 0;
}
