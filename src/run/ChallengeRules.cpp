/*
 * Answers what differs between challenge modes from a mode number and level data alone, keeping no
 * state. LevelsOf and FindLevel hand out references into the caller's lists, so the results last
 * only while those lists are unchanged.
 */
#include "run/ChallengeRules.h"

#include <algorithm>

#include "data/CatalogueTypes.h"
#include "data/DataManager.h"

namespace challenge_rules {

const std::vector<ChallengeData>& LevelsOf(const DataManager& data, int type) {
  switch (type) {
    case kSpace:
      return data.spaceChallengeData;
    case kCrow:
      return data.crowChallengeData;
    case kGhost:
      return data.ghostChallengeData;
    case kSpike:
      return data.spikeChallengeData;
    default:
      return data.oceanChallengeData;
  }
}

const ChallengeData* FindLevel(const std::vector<ChallengeData>& levels, int id) {
  auto found = std::find_if(levels.begin(), levels.end(), [id](const ChallengeData& level) { return level.id == id; });
  return found == levels.end() ? nullptr : &*found;
}

// Tested by exclusion, so a type outside 1..5 is floaty too, in line with the ocean fallback
// elsewhere here.
bool HasLowGravity(int type) { return type != kCrow && type != kGhost && type != kSpike; }

bool FliesCreatures(int type) { return type == kCrow || type == kOcean; }

// For codes 0, 0, 3, 0 a flying mode counts 3 pieces, another mode 4.
int TowerPieces(const ChallengeData& level, int type) {
  if (!FliesCreatures(type)) return static_cast<int>(level.blocks.size());
  return static_cast<int>(std::count(level.blocks.begin(), level.blocks.end(), 0));
}

std::string BlockSkinOf(int type) {
  // Type 2 gives "tofu_20"; type 0 falls back to 5 and gives "tofu_23".
  int mode = type >= kSpace && type <= kOcean ? type : kOcean;
  return "tofu_" + std::to_string(18 + mode);
}

}  // namespace challenge_rules
