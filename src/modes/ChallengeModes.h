#pragma once

#include <optional>
#include <string>

#include "data/ItemTypes.h"

struct ItemData;
class DataManager;

// The menu side of the five challenge modes: each mode's progress, its completed flag, its
// looks and its milestone rewards.
namespace challenge_modes {

inline constexpr int kModeCount = 5;
// Levels 3, 5, 10 and 12 award, in this order, a block skin, an accessory, a capybara skin
// and a theme.
inline constexpr int kMilestoneLevels[] = {3, 5, 10, 12};
inline constexpr ItemType kMilestoneItems[] = {ItemType::TofuSkin, ItemType::AccessorySkin, ItemType::PlayerSkin,
                                               ItemType::Theme};

// A type outside 1..5 is the ocean mode, as the level path treats it.
int ModeOf(int type);
int& ProgressOf(DataManager& data, int type);
int ProgressOf(const DataManager& data, int type);
bool& CompletedOf(DataManager& data, int type);
int LevelCountOf(const DataManager& data, int type);
// "level_space", "level_candy", "level_halloween", "level_ice", "level_sea".
std::string StepSkinOf(int type);
// The mode's name as the selector shows it.
std::string TitleOf(int type);
// The first Challenge reward item of that item type belonging to the mode.
std::optional<ItemData> RewardItem(const DataManager& data, int type, ItemType itemType);
// What winning level `level` awards: its milestone item, or nothing. The theme at level 12
// is given only while the mode is not past its last level.
std::optional<ItemData> MilestoneReward(const DataManager& data, int type, int level);

}  // namespace challenge_modes
