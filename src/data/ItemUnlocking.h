#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/CatalogueTypes.h"
#include "data/PlayerData.h"

// The rules that turn progress into collection entries, the hints for locked items and
// the store's gold check. They work on the record and the catalogues only; the screens
// that show the results call them through DataManager.
namespace ItemUnlocking {

SaveDataItem* FindEntry(PlayerData& data, int itemId);
// A collection entry for the item, with the given status.
SaveDataItem EntryFor(const ItemData& item, SaveDataItem::ItemStatus status);

// Owned from the start: unlock types 6, 7 and 10 get an entry (or are raised) to HasClaim.
void GrantStartingItems(PlayerData& data, const std::vector<ItemData>& items);
// The score rule for every item of that unlock type, in catalogue order.
void ApplyScoreRule(PlayerData& data, const std::vector<ItemData>& items, ItemUnlockType unlockType, int score);
bool IsWorn(const PlayerData& data, const ItemData& item);

// The daily-gift check: the most recent due gift, if one is to be handed out now. A skin
// gift gets its HasUnlocked entry here; a gold gift is given by the popup.
std::optional<ItemData> DueDailyGift(PlayerData& data, const std::vector<ItemData>& gifts);

struct UnlockHint {
  std::string text;
  bool showProgress = false;
  float progress = 0.0f;  // clamped to 0..1 for the bar
  bool showStoreButton = false;
};
UnlockHint HintFor(const PlayerData& data, const ItemData& item);

bool HaveEnoughGoldToBuyShop(const PlayerData& data, const std::vector<ShopData>& ladder);
// The ladder step the store is at: buyShopCount clamped to the ladder; nullopt when empty.
std::optional<ShopData> CurrentShopStep(const PlayerData& data, const std::vector<ShopData>& ladder);

}  // namespace ItemUnlocking
