// Catalogue texts are data files; a malformed one must end in an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/Catalogues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  (void)ParseItemCatalogue("ItemData", text);
  (void)ParseShopCatalogue("ShopData", text);
  (void)ParseHalloweenCatalogue("EventData", text);
  (void)ParseChallengeCatalogue("ChallengeData/SpaceModeData", text);
  return 0;
}
