/*
 * Copies out, in catalogue order, the Collect items whose id appears in no entry of the player's
 * collection; the list is empty once all of them are owned.
 */
#include "run/FoundItems.h"

#include <algorithm>

#include "data/DataManager.h"

std::vector<ItemData> EligibleFoundItems(const DataManager& data) {
  std::vector<ItemData> eligible;
  const std::vector<SaveDataItem>& owned = data.playerData.collections;
  for (const ItemData& item : data.itemDatas) {
    if (item.unlocktype != ItemUnlockType::Collect) continue;
    bool has = std::any_of(owned.begin(), owned.end(), [&](const SaveDataItem& entry) { return entry.id == item.id; });
    if (!has) eligible.push_back(item);
  }
  return eligible;
}
