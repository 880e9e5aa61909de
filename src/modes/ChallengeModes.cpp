/*
 * Translates a mode number into that mode's progress, completed flag, level count, skin and title,
 * so callers need no branches of their own. These lookups pass through ModeOf, while RewardItem
 * compares the type as given. MilestoneReward matches a level against the milestone table and lets
 * RewardItem find the item.
 */
#include "modes/ChallengeModes.h"

#include <iterator>

#include "data/CatalogueTypes.h"
#include "data/DataManager.h"

namespace challenge_modes {

// 0, 6 and -1 all give 5, which keeps the table lookups by ModeOf(type) - 1 within 0 to 4.
int ModeOf(int type) { return type >= 1 && type <= kModeCount ? type : kModeCount; }

namespace {

// One body for the record read and the record written.
template <typename Data>
auto& Progress(Data& data, int type) {
  // The constness of data carries over to the returned reference. All five fields must share one
  // type, or the return type can't be deduced.
  auto& record = data.playerData;
  switch (ModeOf(type)) {
    case 1:
      return record.unlockedSpaceLevel;
    case 2:
      return record.unlockedCrowLevel;
    case 3:
      return record.unlockedGhostLevel;
    case 4:
      return record.unlockedTogeLevel;
    default:
      return record.unlockedOceanLevel;
  }
}

}  // namespace

int& ProgressOf(DataManager& data, int type) { return Progress(data, type); }
int ProgressOf(const DataManager& data, int type) { return Progress(data, type); }

bool& CompletedOf(DataManager& data, int type) {
  switch (ModeOf(type)) {
    case 1:
      return data.completedSpace;
    case 2:
      return data.completedCrow;
    case 3:
      return data.completedGhost;
    case 4:
      return data.completedSpike;
    default:
      return data.completedOcean;
  }
}

int LevelCountOf(const DataManager& data, int type) {
  switch (ModeOf(type)) {
    case 1:
      return static_cast<int>(data.spaceChallengeData.size());
    case 2:
      return static_cast<int>(data.crowChallengeData.size());
    case 3:
      return static_cast<int>(data.ghostChallengeData.size());
    case 4:
      return static_cast<int>(data.spikeChallengeData.size());
    default:
      return static_cast<int>(data.oceanChallengeData.size());
  }
}

std::string StepSkinOf(int type) {
  static const char* const kSkins[] = {"level_space", "level_candy", "level_halloween", "level_ice", "level_sea"};
  return kSkins[ModeOf(type) - 1];
}

std::string TitleOf(int type) {
  static const char* const kTitles[] = {"Space", "Crows", "Ghosts", "Spikes", "Ocean"};
  return kTitles[ModeOf(type) - 1];
}

std::optional<ItemData> RewardItem(const DataManager& data, int type, ItemType itemType) {
  for (const ItemData& item : data.itemDatas) {
    // For a challenge item, count is matched with the mode number.
    if (item.unlocktype == ItemUnlockType::Challenge && item.count == type && item.type == itemType) return item;
  }
  return std::nullopt;
}

std::optional<ItemData> MilestoneReward(const DataManager& data, int type, int level) {
  for (std::size_t k = 0; k < std::size(kMilestoneLevels); ++k) {
    if (level != kMilestoneLevels[k]) continue;
    // In a mode of 12 levels, progress 12 still gives the theme and progress 13 gives nothing, so
    // replaying the last level doesn't award it again.
    if (kMilestoneItems[k] == ItemType::Theme && ProgressOf(data, type) > LevelCountOf(data, type)) {
      return std::nullopt;
    }
    return RewardItem(data, type, kMilestoneItems[k]);
  }
  return std::nullopt;
}

}  // namespace challenge_modes
