// Feeds arbitrary bytes as the geolocation page's answer: it must give a country with a
// two-letter code or nothing, never throw.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "services/CountryData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<CountryData> country = CountryData::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (country) {
    const std::string code = country->CountryCode();
    if (code.size() != 2 || !std::islower(static_cast<unsigned char>(code[0])) ||
        !std::islower(static_cast<unsigned char>(code[1]))) {
      std::abort();
    }
  }
  return 0;
}
