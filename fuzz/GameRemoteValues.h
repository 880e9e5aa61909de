#pragma once

// Decodes one remote value in every way the game reads remote values, with the game's own
// types: the ad policy ("AdConfigParam"), the test devices ("TestDevices"), the country
// ranking ("GlobalRanking") and the leaderboard ("RankingData").

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/RecordFields.h"
#include "services/AdConfigParam.h"
#include "services/FirebaseController.h"
#include "ui/RankingBoard.h"

namespace fuzzing {

inline bool SamePolicy(const AdConfigParam& left, const AdConfigParam& right) {
  return left.interGap == right.interGap && left.appOpenGap == right.appOpenGap &&
         left.collapseGap == right.collapseGap && left.blockCount == right.blockCount &&
         left.showNative == right.showNative && left.ageRestricted == right.ageRestricted &&
         left.showCollapse == right.showCollapse && left.baitRate == right.baitRate &&
         left.showInterStart == right.showInterStart && left.showInter == right.showInter;
}

inline void DecodeAsEveryRemoteValue(const std::string& text) {
  std::vector<std::string> outOfRange;
  std::optional<AdConfigParam> policy =
      DecodeRemoteValue<std::optional<AdConfigParam>>(text, std::nullopt, &outOfRange);
  if (policy) {
    // What was taken must read back the same.
    std::vector<std::string> again;
    auto reread = DecodeRemoteValue<std::optional<AdConfigParam>>(nlohmann::json(*policy).dump(), std::nullopt, &again);
    if (!reread || !again.empty() || !SamePolicy(*policy, *reread)) std::abort();
  }
  DecodeRemoteValue<std::vector<std::string>>(text, {});
  DecodeRemoteValue<std::optional<std::vector<RankingDataFake>>>(text, std::nullopt, &outOfRange);
  DecodeRemoteValue<std::optional<std::vector<RankingUser>>>(text, std::nullopt, &outOfRange);
}

}  // namespace fuzzing
