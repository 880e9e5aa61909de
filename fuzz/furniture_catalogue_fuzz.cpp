// The furniture catalogue is read defensively: any text gives entries or one error, never a
// crash, and every piece's id and price come from an "ID_PRICE" entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "house/CapyHouseData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  FurnitureCatalogueResult read = ParseFurnitureCatalogue(text);
  if (!read.error.empty() && !read.entries.empty()) std::abort();
  for (FurnitureData& entry : read.entries) {
    if (entry.furnitureIds().size() != entry.furniturePrices().size()) std::abort();
    if (entry.furnitureIds().size() > entry.furnitureInfo.size()) std::abort();
  }
  return 0;
}
