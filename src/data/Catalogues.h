#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/CatalogueTypes.h"
#include "data/PlayerData.h"

// Parsing of the built-in catalogues: each is a JSON array of objects. A text that is not
// such an array, or an element of the wrong shape (a member of the wrong type, a number
// that does not fit its field), is an error naming the resource, with no entries.
struct CatalogueError {
  std::string resource;
  std::string message;
};

template <typename T>
struct CatalogueResult {
  std::vector<T> entries;
  std::optional<CatalogueError> error;
};

CatalogueResult<ItemData> ParseItemCatalogue(const std::string& resource, const std::string& text);
CatalogueResult<ShopData> ParseShopCatalogue(const std::string& resource, const std::string& text);
CatalogueResult<WindRewardData> ParseWinRewardCatalogue(const std::string& resource, const std::string& text);
CatalogueResult<HalloweenEventData> ParseHalloweenCatalogue(const std::string& resource, const std::string& text);
CatalogueResult<ChristmasEventData> ParseChristmasCatalogue(const std::string& resource, const std::string& text);
// A level whose four per-piece lists differ in length, or with a negative piece code or time,
// is left out with one error line naming it; the other levels load.
CatalogueResult<ChallengeData> ParseChallengeCatalogue(const std::string& resource, const std::string& text);
