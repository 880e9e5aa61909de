#pragma once

#include <string>
#include <vector>

struct ChallengeData;
class DataManager;

// What the five challenge modes (1 space, 2 crow, 3 ghost, 4 spike, 5 ocean) share and
// where they differ, apart from the run's moving parts.
namespace challenge_rules {

inline constexpr int kSpace = 1;
inline constexpr int kCrow = 2;
inline constexpr int kGhost = 3;
inline constexpr int kSpike = 4;
inline constexpr int kOcean = 5;

// Space and ocean make the capybara floaty: this gravity scale, and its jump divided by
// kLowGravityJumpDivisor.
inline constexpr float kLowGravityScale = 0.6f;
inline constexpr float kLowGravityJumpDivisor = 3.5f;

// The mode's level list; a type outside 1..5 reads the ocean list.
const std::vector<ChallengeData>& LevelsOf(const DataManager& data, int type);
// The level whose id is the given one; null when the list has none.
const ChallengeData* FindLevel(const std::vector<ChallengeData>& levels, int id);
bool HasLowGravity(int type);
// The crow and ocean modes send flying creatures for their non-zero codes.
bool FliesCreatures(int type);
// How many steps the finished tower grows: every piece, or in the flying modes only the
// plain blocks.
int TowerPieces(const ChallengeData& level, int type);
// The plain block skin of the mode: "tofu_19" (space) to "tofu_23" (ocean).
std::string BlockSkinOf(int type);

}  // namespace challenge_rules
