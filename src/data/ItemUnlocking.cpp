/*
 * Decides which catalogue items the player gets and what a locked item tells about itself. An item
 * counts as obtained once data.collections holds an entry with its id, so the score rule and the
 * skin gifts pass over such items. The functions change only the record passed in; saving it and
 * notifying displays is left to the caller.
 */
#include "data/ItemUnlocking.h"

#include <algorithm>

namespace ItemUnlocking {

SaveDataItem EntryFor(const ItemData& item, SaveDataItem::ItemStatus status) {
  return SaveDataItem{item.id, item.name, item.displayname, status, item.type, item.unlocktype};
}

namespace {

using Status = SaveDataItem::ItemStatus;

bool OwnedFromStart(ItemUnlockType type) {
  return type == ItemUnlockType::OwnedFromStart || type == ItemUnlockType::PetBox || type == ItemUnlockType::Event;
}

// Replaces only the first {0}; the 3 is the length of that marker.
std::string Fill(const char* pattern, int count) {
  std::string text(pattern);
  std::size_t slot = text.find("{0}");
  if (slot != std::string::npos) text.replace(slot, 3, std::to_string(count));
  return text;
}

UnlockHint ProgressHint(const char* pattern, int count, int progress) {
  UnlockHint hint;
  hint.text = Fill(pattern, count);
  hint.showProgress = true;
  // A count of 0 would divide by zero, so it shows a full bar. A progress of 30 out of 120 gives
  // 0.25.
  float fraction = count == 0 ? 1.0f : static_cast<float>(progress) / static_cast<float>(count);
  hint.progress = std::clamp(fraction, 0.0f, 1.0f);
  return hint;
}

}  // namespace

// The pointer leads into the collections vector, so adding an entry can invalidate it.
SaveDataItem* FindEntry(PlayerData& data, int itemId) {
  auto found = std::find_if(data.collections.begin(), data.collections.end(),
                            [itemId](const SaveDataItem& entry) { return entry.id == itemId; });
  return found == data.collections.end() ? nullptr : &*found;
}

void GrantStartingItems(PlayerData& data, const std::vector<ItemData>& items) {
  for (const ItemData& item : items) {
    if (!OwnedFromStart(item.unlocktype)) continue;
    if (SaveDataItem* entry = FindEntry(data, item.id)) {
      // Other statuses stay as they are, so an item in use is not set back.
      if (entry->status == Status::HasUnlocked) entry->status = Status::HasClaim;
    } else {
      data.collections.push_back(EntryFor(item, Status::HasClaim));
    }
  }
}

// The record stores themes and accessories by id text but skins by name.
bool IsWorn(const PlayerData& data, const ItemData& item) {
  std::string idText = std::to_string(item.id);
  return idText == data.THEME || idText == data.ACCESSORY_SKIN || item.name == data.TOFU_SKIN ||
         item.name == data.PLAYER_SKIN;
}

void ApplyScoreRule(PlayerData& data, const std::vector<ItemData>& items, ItemUnlockType unlockType, int score) {
  for (const ItemData& item : items) {
    if (item.unlocktype != unlockType || FindEntry(data, item.id)) continue;
    if (item.count < score) {
      data.collections.push_back(EntryFor(item, Status::HasUnlocked));
    } else if (item.count == 0) {
      data.collections.push_back(EntryFor(item, IsWorn(data, item) ? Status::HasUsed : Status::HasClaim));
    }
  }
}

// Walks from the latest day down. With 5 login days and skin gifts for days 7, 5 and 3, day 7 is
// skipped and the day 5 skin is returned unless it is already in the collection; then day 3 is
// tried.
std::optional<ItemData> DueDailyGift(PlayerData& data, const std::vector<ItemData>& gifts) {
  std::vector<ItemData> byDay = gifts;
  std::stable_sort(byDay.begin(), byDay.end(), [](const ItemData& a, const ItemData& b) { return a.day > b.day; });
  int loginDays = data.dayLoginCount;
  for (const ItemData& gift : byDay) {
    if (loginDays < gift.day) continue;
    if (gift.id != 1) {
      if (FindEntry(data, gift.id)) continue;
      data.collections.push_back(SaveDataItem{gift.id, gift.name, gift.displayname, Status::HasUnlocked,
                                              ItemType::PlayerSkin, ItemUnlockType::DailyLogin});
      return gift;
    }
    // A gift with id 1 adds no entry: it is due only on its exact day, and not while
    // curDailyCointClaim equals its count.
    if (loginDays == gift.day && data.curDailyCointClaim != gift.count) return gift;
  }
  return std::nullopt;
}

UnlockHint HintFor(const PlayerData& data, const ItemData& item) {
  switch (item.unlocktype) {
    case ItemUnlockType::HighestScore:
      return ProgressHint("Reach {0} score to unlock", item.count, data.highScore);
    case ItemUnlockType::TotalScore:
      return ProgressHint("Reach {0} total score to unlock", item.count, data.totalScore);
    case ItemUnlockType::DailyLogin:
      return ProgressHint(" Login {0} day to unlock", item.count, data.dayLoginCount);
    case ItemUnlockType::Collect:
      return UnlockHint{"Unlock randomly while playing"};
    case ItemUnlockType::Shop:
      return UnlockHint{"", false, 0.0f, true};
    case ItemUnlockType::Hotel:
      return UnlockHint{"Coming soon..."};
    case ItemUnlockType::Challenge:
      return UnlockHint{"Complete challenges to unlock"};
    default:
      return UnlockHint{};
  }
}

std::optional<ShopData> CurrentShopStep(const PlayerData& data, const std::vector<ShopData>& ladder) {
  // Must come first: with an empty ladder last would be -1, and std::clamp needs a lower bound
  // that is not above the upper. With 4 steps, a buyShopCount of 6 gives the last one.
  if (ladder.empty()) return std::nullopt;
  int last = static_cast<int>(ladder.size()) - 1;
  return ladder[static_cast<std::size_t>(std::clamp(data.buyShopCount, 0, last))];
}

bool HaveEnoughGoldToBuyShop(const PlayerData& data, const std::vector<ShopData>& ladder) {
  std::optional<ShopData> step = CurrentShopStep(data, ladder);
  return step && data.gold >= step->price;
}

}  // namespace ItemUnlocking
