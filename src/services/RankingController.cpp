/*
 * Keeps the leaderboard and the player's own place on it, and sends the player's entry to the
 * backend. StartUp begins the country lookup, waits for sign-in and the remote keys, parses the
 * list, waits for the lookup to end and tries a first push. LeaderboardTotal merges the player's
 * current record into the stored list, and the questions about rank go through it. A push needs a
 * listed player, a known country and a record that differs from its ranking snapshot; the callback
 * of SetData renews that snapshot, so the same data is not sent twice.
 */
#include "services/RankingController.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/Ultils.h"
#include "platform/OnlineServices.h"
#include "services/FirebaseController.h"

namespace {

std::string WithoutCatPrefix(std::string name) {
  constexpr std::string_view kPrefix = "cat_";
  // The search starts over after each erase, so a prefix formed by the removal goes too:
  // "cacat_t_7" becomes "cat_7", then "7".
  for (std::size_t at = name.find(kPrefix); at != std::string::npos; at = name.find(kPrefix)) {
    name.erase(at, kPrefix.size());
  }
  return name;
}

// The entry that the server's list gives for one player, or nullopt when it cannot be one.
std::optional<RankingUser> ReadEntry(const nlohmann::json& element, std::vector<std::string>& problems) {
  if (!element.is_object()) {
    problems.push_back("an entry is not an object");
    return std::nullopt;
  }
  RankingUser user = RankingUserFromJson(element, problems);
  // The uid is what matches an entry to the player, so an entry without one is of no use here.
  if (!user.uid || user.uid->empty()) {
    problems.push_back("an entry has no uid");
    return std::nullopt;
  }
  return user;
}

}  // namespace

// ---------------------------------------------------------------- reading the list

std::vector<std::shared_ptr<RankingUser>> RankingController::ParseRankingData(const std::string& text) {
  std::vector<std::shared_ptr<RankingUser>> users;
  if (text.empty()) return users;
  // With exceptions turned off, broken text gives a discarded value, which is not an array; it
  // takes the same path as valid JSON of another type.
  nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) {
    engine::Log::Error("RankingData is not a list of players; the leaderboard starts empty");
    return users;
  }
  std::vector<std::string> problems;
  std::size_t skipped = 0;
  for (const nlohmann::json& element : list) {
    std::optional<RankingUser> user = ReadEntry(element, problems);
    if (user) {
      users.push_back(std::make_shared<RankingUser>(std::move(*user)));
    } else {
      ++skipped;
    }
  }
  // The two counts can differ, since a problem noted while reading a field need not cost the entry
  // its place.
  if (!problems.empty()) {
    engine::Log::Errorf("RankingData has {} problems ({} entries left out), the first: {}", problems.size(), skipped,
                        problems.front());
  }
  return users;
}

// The whole rest of the name must be a number: "cat_12" gives 12, while "cat_12b", an empty name
// and a number too large for int give 0.
int RankingController::SkinNumber(const std::string& skinName) {
  std::string digits = WithoutCatPrefix(skinName);
  int number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  return number;
}

// ---------------------------------------------------------------- start-up

void RankingController::Start() { StartCoroutine(StartUp()); }

engine::Routine RankingController::StartUp() {
  engine::Log::Debug("start ranking controller");
  // Started before the waits below, so the lookup runs while sign-in is still going on. Without a
  // configured page countryTask_ stays null and the later wait for it ends at once.
  GetCountryCode();
  GetAllCountrySprites();
  // The frame holds the reference; the conditions only point at it.
  engine::Ref<FirebaseController> firebase(FirebaseController::Instance());
  co_await engine::WaitUntil{[held = &firebase] { return *held && (*held)->authed.load(); }};
  co_await engine::WaitUntil{[held = &firebase] { return *held && (*held)->keysGenerated; }};
  if (!firebase) co_return;
  leaderboard = ParseRankingData(firebase->RemoteConfigText("RankingData"));
  // A push needs the country, so the lookup (which has its own time limit) is let finish.
  co_await engine::WaitUntil{[task = &countryTask_] { return *task == nullptr; }};
  // The list was filled before the wait; the flag also tells that the country lookup is over, with
  // or without a result.
  leaderboardReady = true;
  PushRankingData();
}

void RankingController::GetCountryCode() {
  std::string url = geolocationUrl;
  if (url.empty()) {
    platform::OnlineServices* services = platform::OnlineServices::Current();
    url = services ? services->geolocationUrl() : std::string();
  }
  if (url.empty()) {
    engine::Log::Error("No geolocation page is configured; the player's country stays unknown");
    return;
  }
  // The task must be stored before the coroutine starts, because LookUpCountry copies it and
  // StartUp waits for the member to become null.
  countryTask_ = Ultils::GetHtml(url);
  StartCoroutine(LookUpCountry());
}

engine::Routine RankingController::LookUpCountry() {
  platform::WebTaskPtr task = countryTask_;
  co_await engine::WaitUntil{[lookup = task.get()] { return lookup->IsDone(); }};
  // Cleared before the result is examined, so a failed lookup releases StartUp as well. The local
  // copy keeps the task alive for the reads below, and no further wait comes before countryData is
  // settled.
  countryTask_ = nullptr;
  std::string page = task->Result();
  if (page.empty()) {
    engine::Log::Errorf("The country lookup failed ({}); the player's country stays unknown", task->error());
    co_return;
  }
  std::string reason;
  countryData = CountryData::Parse(page, &reason);
  if (!countryData) engine::Log::Errorf("The country lookup gave no country ({}); it stays unknown", reason);
}

void RankingController::GetAllCountrySprites() {
  countries.clear();
  for (const std::string& name : engine::Resources::ListFolder(kFlagFolder, engine::Resources::kImageExtensions)) {
    countries.insert(name);
  }
}

// Falls back from the flag of the code to the flag for an unknown country, and then to an empty
// sprite.
engine::Sprite RankingController::GetFlagByCountryCode(const std::string& code) const {
  if (countries.count(code)) return engine::Sprite::Load(std::string(kFlagFolder) + "/" + code);
  if (countries.count(kUnknownCountry)) return engine::Sprite::Load(std::string(kFlagFolder) + "/" + kUnknownCountry);
  return {};
}

// ---------------------------------------------------------------- the player's entry

PlayerData* RankingController::Record() const {
  // Null while there is no DataManager, so callers must check. The pointer leads into that object,
  // so changes made through it change the live record.
  DataManager* data = DataManager::Existing();
  return data ? &data->playerData : nullptr;
}

std::string RankingController::PlayerUid() const {
  FirebaseController* firebase = FirebaseController::Existing();
  return firebase ? firebase->uid() : std::string();
}

// Overwrites an entry with the player's current data. Without a record the name, skins and score
// keep their old values, while uid and country are still set. It serves list entries, pushes and
// the stored snapshot alike.
void RankingController::SetRankingUserData(RankingUser& user) const {
  user.uid = PlayerUid();
  if (const PlayerData* record = Record()) {
    user.displayName = record->nickname;
    user.avatarId = SkinNumber(record->PLAYER_SKIN);
    user.accId = SkinNumber(record->ACCESSORY_SKIN);
    user.toolId = SkinNumber(record->TOOL);
    user.score = record->highScore;
  }
  user.country = countryData ? countryData->CountryCode() : std::string(kUnknownCountry);
}

RankingUser RankingController::RankSelf() const {
  RankingUser user;
  SetRankingUserData(user);
  return user;
}

// Changes the stored list as well as returning its top part: the player's entry is refreshed in
// place or added, then everything is sorted. The returned pointers share their entries with the
// stored list, so a later refresh shows in results handed out earlier.
std::vector<std::shared_ptr<RankingUser>> RankingController::LeaderboardTotal() {
  const std::string uid = PlayerUid();
  const PlayerData* record = Record();
  const int highScore = record ? record->highScore : 0;
  auto self = std::find_if(leaderboard.begin(), leaderboard.end(),
                           [&](const std::shared_ptr<RankingUser>& user) { return !uid.empty() && user->uid == uid; });
  if (self != leaderboard.end()) {
    SetRankingUserData(**self);
  } else if (!uid.empty()) {
    // An empty list has room: its last score counts as 0.
    const int lastScore = leaderboard.empty() ? 0 : leaderboard.back()->score;
    // The score must beat the last one: with 120 at the end, 121 gets the player added and 120
    // does not.
    if (lastScore < highScore) leaderboard.push_back(std::make_shared<RankingUser>(RankSelf()));
  }
  // Equal scores keep their order, so a player just added at the end stays below those with the
  // same score.
  std::stable_sort(leaderboard.begin(), leaderboard.end(),
                   [](const auto& a, const auto& b) { return a->score > b->score; });
  // The cut applies to the result alone; the stored list keeps the entries beyond it.
  const std::size_t count = std::min<std::size_t>(leaderboard.size(), kLeaderboardSize);
  return {leaderboard.begin(), leaderboard.begin() + static_cast<std::ptrdiff_t>(count)};
}

int RankingController::LastListedScore() {
  std::vector<std::shared_ptr<RankingUser>> list = LeaderboardTotal();
  return list.empty() ? 0 : list.back()->score;
}

bool RankingController::IsListed() {
  const std::string uid = PlayerUid();
  if (uid.empty()) return false;
  // The search covers the cut list, so a player who is stored but ranks below kLeaderboardSize is
  // not listed.
  std::vector<std::shared_ptr<RankingUser>> list = LeaderboardTotal();
  return std::any_of(list.begin(), list.end(), [&](const auto& user) { return user->uid == uid; });
}

// ---------------------------------------------------------------- pushes

// A snapshot written for another account (the backend lost the old one and a new sign-in
// replaced it) is not on the backend any more.
bool RankingController::SnapshotIsCurrent(const PlayerData& record) const {
  const RankingUser& snapshot = record.ranking;
  // A snapshot score above the record still counts as current: 200 against a high score of 180
  // needs no push, 200 against 210 does. The country is not compared, so a new country alone
  // causes no push.
  return snapshot.uid == PlayerUid() && snapshot.score >= record.highScore && snapshot.displayName == record.nickname &&
         snapshot.avatarId == SkinNumber(record.PLAYER_SKIN) && snapshot.accId == SkinNumber(record.ACCESSORY_SKIN) &&
         snapshot.toolId == SkinNumber(record.TOOL);
}

void RankingController::PushRankingData() {
  PlayerData* record = Record();
  if (!record || !IsListed()) return;
  engine::Log::Debug("------------ START PUSH DATA");
  if (SnapshotIsCurrent(*record)) return;
  engine::Log::Debug("------------ PUSHING DATA");
  // The snapshot is left as it was, so a later call tries again once the country is known.
  if (!countryData) return;
  RankingUser user = RankSelf();
  nlohmann::ordered_json document = {
      {"uid", user.uid.value_or("")},
      {"displayName", user.displayName.value_or("")},
      {"avatarId", user.avatarId},
      {"accId", user.accId},
      {"toolId", user.toolId},
      {"score", user.score},
      {"country", user.country.value_or("")},
  };
  // The callback may run after this controller is gone, so it holds a Ref and tests it instead of
  // using a bare this. pushCount rises when the callback runs, not when the data is handed over.
  FirebaseController::Instance()->SetData(document, [self = engine::Ref<RankingController>(this)] {
    if (!self) return;
    ++self->pushCount;
    if (PlayerData* written = self->Record()) self->SetRankingUserData(written->ranking);
    if (DataManager* data = DataManager::Existing()) data->Save();
  });
}

// Sends what changed since the last push; if nothing did, the snapshot check ends the call.
void RankingController::OnApplicationQuit() { PushRankingData(); }

// ---------------------------------------------------------------- automation

void RankingController::Inspect(engine::Inspector& inspector) {
  Singleton<RankingController>::Inspect(inspector);
  inspector.Field("countryCode", countryData ? countryData->CountryCode() : std::string());
  inspector.Field("countries", static_cast<int>(countries.size()));
  inspector.Field("leaderboardReady", leaderboardReady);
  inspector.Field("leaderboardCount", static_cast<int>(leaderboard.size()));
  inspector.Field("pushCount", pushCount);
  // This field and the next go through LeaderboardTotal, so inspecting can add the player and sort
  // the list. leaderboardCount above was read before that and can be one lower.
  inspector.Field("listed", IsListed());
  inspector.Field("lastListedScore", LastListedScore());
  inspector.Operation("PushRankingData", [this] { PushRankingData(); });
}
