// The win-reward and seasonal event catalogues are data files too: any text ends in its
// entries or in one error with no entries, never a crash or a number cast out of range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/Catalogues.h"

namespace {

template <typename T>
void CheckOutcome(const CatalogueResult<T>& result) {
  if (result.error && (result.error->message.empty() || !result.entries.empty())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  CheckOutcome(ParseWinRewardCatalogue("WinRewardData", text));
  CheckOutcome(ParseHalloweenCatalogue("EventData", text));
  CheckOutcome(ParseChristmasCatalogue("ChristmasData", text));
  return 0;
}
