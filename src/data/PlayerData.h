#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/ItemTypes.h"

// One entry of the player's collection: an item the player has unlocked.
struct SaveDataItem {
  enum class ItemStatus { Locked = 0, HasUnlocked = 1, HasClaim = 2, HasUsed = 3 };

  int id = 0;
  std::string name;
  std::string displayName;
  ItemStatus status = ItemStatus::Locked;
  ItemType type = ItemType::None;
  ItemUnlockType unlockType = ItemUnlockType::None;
};

// An event task as the old single-reward list stores it.
struct EventData {
  int id = 0;
  int value = 0;
  EventType type = EventType::TotalScore;
  RewardType rewardType = RewardType::Coin;
  int reward = 0;
};

// A seasonal event task: reach `value` on the counter of `type` to earn `reward`.
struct BaseEventData {
  int id = 0;
  int value = 0;
  EventType type = EventType::TotalScore;
  RewardType rewardType = RewardType::Coin;
  std::vector<int> reward;
};
struct HalloweenEventData : BaseEventData {};
struct ChristmasEventData : BaseEventData {};

struct PlayerEventData {
  EventType type = EventType::TotalScore;
  int value = 0;
};

// One leaderboard entry; text members are null until the player has one.
struct RankingUser {
  std::optional<std::string> uid;
  std::optional<std::string> displayName;
  int avatarId = 0;
  int accId = 0;
  int toolId = 0;
  int score = 0;
  int rank = 0;
  std::optional<std::string> country;
};

// The saved player record. Every field is stored, in this order, under "PlayerData".
struct PlayerData {
  // What a new player's capybara wears: its skin, accessory and tool.
  static constexpr const char* kStartingSkin = "cat_1";
  static constexpr const char* kStartingAccessory = "300";
  static constexpr const char* kStartingTool = "1000";

  int gold = 0;
  int level = 0;
  std::string nickname = "Capybara";
  bool vibrations = true;
  std::vector<SaveDataItem> collections;
  int dayLoginCount = -1;
  int lastDayLogin = 0;
  int buyShopCount = 0;
  std::int64_t timeCdWatchAds = 0;
  std::string PLAYER_SKIN = kStartingSkin;
  std::string TOFU_SKIN = "tofu_13";
  std::string ENERMY_ACC = "default";
  std::string ENERMY_HEAD = "boss_1";
  bool sound = true;
  bool music = true;
  int curLevelSkin = 0;
  bool isFirstTimeOpenGift = true;
  bool hasRated = false;
  std::int64_t timeCdEvent = 0;
  std::vector<EventData> eventList;
  std::vector<HalloweenEventData> halloweenEventList;
  std::vector<PlayerEventData> playerEventDatas;
  std::vector<int> eventIdHasClaim;
  bool currentlyClassicMode = true;
  bool preShielded = false;
  bool preRocketed = false;
  int highScore = 0;
  int totalScore = 0;
  int gravityHighScore = 0;
  int gravityTotalScore = 0;
  int unlockedSpaceLevel = 1;
  int unlockedCrowLevel = 1;
  int unlockedGhostLevel = 1;
  int unlockedTogeLevel = 1;
  int playedGames = 0;
  int curDailyCointClaim = 0;
  RankingUser ranking;
  std::vector<RankingUser> leaderboard;
  double rankingFetchTime = 0.0;
  std::vector<ChristmasEventData> christmasEventList;
  std::string ACCESSORY_SKIN = kStartingAccessory;
  std::string THEME = "500";
  std::string TOOL = kStartingTool;
  int challengeLevel = 1;
  int unlockedOceanLevel = 1;
  bool initedHalloweenBG = false;
  bool choseAge = false;
};

// Reading a stored record. Missing members keep their defaults and unknown members are
// ignored; a member of the wrong type, a number out of its field's range and a string
// that is not UTF-8 keep their defaults, and a negative gold counts as 0, each reported in
// `problems`. `readable` is false when the text is not a JSON object at all (then `data`
// is fresh).
struct PlayerDataReadResult {
  PlayerData data;
  bool readable = true;
  std::vector<std::string> problems;
};

PlayerDataReadResult ReadPlayerData(const std::string& text);
// The compact JSON text of the record, members in field order; bytes of a string that are
// not UTF-8 are written as U+FFFD.
std::string WritePlayerData(const PlayerData& data);

nlohmann::ordered_json RankingUserToJson(const RankingUser& user);
RankingUser RankingUserFromJson(const nlohmann::json& json, std::vector<std::string>& problems);
