/*
 * Turns the player record and single ranking entries into JSON and back, with the jsonfields
 * helpers doing the encoding and decoding. Reading parses the text, tries once more on a repaired
 * copy if that fails, decodes over a record of defaults and then corrects the gold. Trouble in the
 * content is reported through `problems` or `readable`, beside a record that is filled in either
 * way.
 */
#include "data/PlayerData.h"

#include "data/JsonFields.h"
#include "data/RecordFields.h"

// Each string is the name a field has in stored records. Changing one makes older saves lose that
// value, as an absent name leaves the default and an unknown one is ignored.
template <typename Visitor>
void VisitFields(PlayerData& data, Visitor& visit) {
  visit("gold", data.gold);
  visit("level", data.level);
  visit("nickname", data.nickname);
  visit("vibrations", data.vibrations);
  visit("collections", data.collections);
  visit("dayLoginCount", data.dayLoginCount);
  visit("lastDayLogin", data.lastDayLogin);
  visit("buyShopCount", data.buyShopCount);
  visit("timeCdWatchAds", data.timeCdWatchAds);
  visit("PLAYER_SKIN", data.PLAYER_SKIN);
  visit("TOFU_SKIN", data.TOFU_SKIN);
  visit("ENERMY_ACC", data.ENERMY_ACC);
  visit("ENERMY_HEAD", data.ENERMY_HEAD);
  visit("sound", data.sound);
  visit("music", data.music);
  visit("curLevelSkin", data.curLevelSkin);
  visit("isFirstTimeOpenGift", data.isFirstTimeOpenGift);
  visit("hasRated", data.hasRated);
  visit("timeCdEvent", data.timeCdEvent);
  visit("eventList", data.eventList);
  visit("halloweenEventList", data.halloweenEventList);
  visit("playerEventDatas", data.playerEventDatas);
  visit("eventIdHasClaim", data.eventIdHasClaim);
  visit("currentlyClassicMode", data.currentlyClassicMode);
  visit("preShielded", data.preShielded);
  visit("preRocketed", data.preRocketed);
  visit("highScore", data.highScore);
  visit("totalScore", data.totalScore);
  visit("gravityHighScore", data.gravityHighScore);
  visit("gravityTotalScore", data.gravityTotalScore);
  visit("unlockedSpaceLevel", data.unlockedSpaceLevel);
  visit("unlockedCrowLevel", data.unlockedCrowLevel);
  visit("unlockedGhostLevel", data.unlockedGhostLevel);
  visit("unlockedTogeLevel", data.unlockedTogeLevel);
  visit("playedGames", data.playedGames);
  visit("curDailyCointClaim", data.curDailyCointClaim);
  visit("ranking", data.ranking);
  visit("leaderboard", data.leaderboard);
  visit("rankingFetchTime", data.rankingFetchTime);
  visit("christmasEventList", data.christmasEventList);
  visit("ACCESSORY_SKIN", data.ACCESSORY_SKIN);
  visit("THEME", data.THEME);
  visit("TOOL", data.TOOL);
  visit("challengeLevel", data.challengeLevel);
  visit("unlockedOceanLevel", data.unlockedOceanLevel);
  visit("initedHalloweenBG", data.initedHalloweenBG);
  visit("choseAge", data.choseAge);
}

namespace {

// Gold is never spent below zero, so a negative amount was written by something else.
void ClampNegativeGold(PlayerDataReadResult& result) {
  if (result.data.gold >= 0) return;
  // The message is built before the reset, so it still shows the amount: -5 gives "gold is
  // negative (-5); counted as 0".
  result.problems.push_back("gold is negative (" + std::to_string(result.data.gold) + "); counted as 0");
  result.data.gold = 0;
}

}  // namespace

PlayerDataReadResult ReadPlayerData(const std::string& text) {
  PlayerDataReadResult result;
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  // One byte that is not UTF-8 (in the nickname, say) must not cost the whole record.
  std::optional<std::string> repaired;
  // With exceptions off, a failed parse gives a discarded value. If the repair returns nothing,
  // the value stays discarded and the next check rejects the text, as it does valid JSON such as
  // [] or 5.
  if (parsed.is_discarded() && (repaired = jsonfields::RepairUtf8(text))) {
    parsed = nlohmann::json::parse(*repaired, nullptr, false);
  }
  if (parsed.is_discarded() || !parsed.is_object()) {
    result.readable = false;
    return result;
  }
  jsonfields::DecodeRecord(parsed, result.data, result.problems, repaired.has_value());
  ClampNegativeGold(result);
  return result;
}

std::string WritePlayerData(const PlayerData& data) {
  // An indent of -1 keeps the text on one line. The default error handler would throw on a string
  // that is not UTF-8.
  return jsonfields::Encode(data).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json RankingUserToJson(const RankingUser& user) { return jsonfields::Encode(user); }

RankingUser RankingUserFromJson(const nlohmann::json& json, std::vector<std::string>& problems) {
  RankingUser user;
  if (json.is_object()) {
    jsonfields::DecodeRecord(json, user, problems);
  } else {
    // A value such as null adds this line and leaves the user at its defaults.
    problems.push_back("ranking entry is not an object");
  }
  return user;
}
