#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Sprite.h"
#include "foundation/Singleton.h"
#include "platform/WebRequest.h"
#include "services/CountryData.h"

namespace engine {
class Inspector;
}
struct RankingUser;
struct PlayerData;

// The global leaderboard's data: the downloaded list ("RankingData") with the player merged
// in, the player's country from the geolocation page, the flags, and the pushes of the
// player's own document when it is listed and something shown in it has changed.
class RankingController : public Singleton<RankingController> {
  ENGINE_COMPONENT(RankingController, Singleton<RankingController>)

 public:
  static constexpr int kLeaderboardSize = 50;
  static constexpr const char* kFlagFolder = "flag";
  static constexpr const char* kUnknownCountry = "unknow";

  std::optional<CountryData> countryData;
  // The names of the flag pictures, each a lower-case country code, and "unknow". The
  // pictures themselves load when first shown.
  std::set<std::string> countries;
  // Entries are shared: the leaderboard screen writes their places into them.
  std::vector<std::shared_ptr<RankingUser>> leaderboard;
  // The geolocation page; empty means the online services' one.
  std::string geolocationUrl;
  // The start-up sequence has read the remote list and the country lookup has ended.
  bool leaderboardReady = false;
  // Documents written since the start, for automation.
  int pushCount = 0;

  std::vector<std::shared_ptr<RankingUser>> LeaderboardTotal();
  RankingUser RankSelf() const;
  void SetRankingUserData(RankingUser& user) const;
  void PushRankingData();
  void GetCountryCode();
  void GetAllCountrySprites();
  engine::Sprite GetFlagByCountryCode(const std::string& code) const;

  // The score of the last entry of LeaderboardTotal; 0 while the list is empty.
  int LastListedScore();
  // Whether the signed-in player is among the top 50.
  bool IsListed();

  // "RankingData" read as a list of entries. Not a list: one error line and no entries. An
  // entry that is not an object or has no uid is left out; a field of the wrong type keeps
  // its default; both are told in one error line.
  static std::vector<std::shared_ptr<RankingUser>> ParseRankingData(const std::string& text);
  // "cat_12" → 12, "300" → 300; 0 for a name that is not a number.
  static int SkinNumber(const std::string& skinName);

  void Start() override;
  void OnApplicationQuit() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine StartUp();
  engine::Routine LookUpCountry();
  std::string PlayerUid() const;
  PlayerData* Record() const;
  bool SnapshotIsCurrent(const PlayerData& record) const;

  // The lookup in flight; null once it has ended.
  platform::WebTaskPtr countryTask_;
};
