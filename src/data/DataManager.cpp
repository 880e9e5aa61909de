/*
 * Reads the player record and the built-in catalogues into memory at start-up and writes the
 * record back to the key-value store. Awake connects the sound and vibration callbacks, then
 * LoadData sets the seasonal windows, reads the record, loads the catalogues and counts the login
 * day. Callers change playerData in memory, and Save, which also runs on pause and quit, stores
 * it. The unlock methods apply the rules in ItemUnlocking to the record, and three of them then
 * fire a notification.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <ctime>

#include "data/Catalogues.h"
#include "data/KeptRecord.h"
#include "engine/AudioClip.h"
#include "engine/DataFolder.h"
#include "engine/Inspector.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "foundation/PlayerFeedback.h"

namespace {

// std::tm counts years from 1900 and months from 0, so 1 October 2030 becomes tm_year 130 and
// tm_mon 9. mktime reads the fields as local time, and the result is the matching UTC instant.
DataManager::LocalTime LocalMidnight(int year, int month, int day) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  // A negative value makes mktime work out whether daylight saving time applies on that day; 0
  // would declare it off.
  fields.tm_isdst = -1;
  return DataManager::LocalTime(std::chrono::seconds(std::mktime(&fields)));
}

// tm_yday starts at 0, so 1 January gives 1 and the range is 1 to 366.
int TodayDayOfYear() { return engine::WallClock::LocalNow().tm_yday + 1; }

// The calls of one loading pass share the error text: the first failure fills it and later calls
// return at once. The target list is replaced only on success; otherwise it keeps what it held
// before.
template <typename T>
bool LoadCatalogue(const std::string& resource, CatalogueResult<T> (*parse)(const std::string&, const std::string&),
                   std::vector<T>& into, std::string& error) {
  if (!error.empty()) return false;
  std::optional<std::string> text = engine::Resources::LoadText(resource);
  if (!text) {
    error = "catalogue " + resource + " is missing";
    return false;
  }
  CatalogueResult<T> result = parse(resource, *text);
  if (result.error) {
    error = "catalogue " + resource + " " + result.error->message;
    return false;
  }
  into = std::move(result.entries);
  return true;
}

}  // namespace

void DataManager::Awake() {
  Singleton<DataManager>::Awake();
  ConnectPlayerFeedback();
  LoadData();
}

// The callbacks capture this object, so they are disconnected before it goes away.
void DataManager::OnDestroy() {
  PlayerFeedback::Disconnect(this);
  Singleton<DataManager>::OnDestroy();
}

// The callbacks read playerData and audioClips at each call, so they can be connected before
// LoadData runs and changed settings need no reconnecting.
void DataManager::ConnectPlayerFeedback() {
  PlayerFeedback::Connect(this, {
                                    .soundOn = [this] { return playerData.sound; },
                                    .musicOn = [this] { return playerData.music; },
                                    .vibrationsOn = [this] { return playerData.vibrations; },
                                    .findClip = [this](std::string_view name) { return FindAudioClip(name); },
                                });
}

std::shared_ptr<engine::AudioClip> DataManager::FindAudioClip(std::string_view name) const {
  auto found = audioClips.find(std::string(name));
  return found == audioClips.end() ? nullptr : found->second;
}

// The notification comes last, so a listener sees both amounts: going from 100 to 150 leaves
// GoldBefore at 100. It fires even when the amount stays the same.
void DataManager::SetGold(int gold) {
  GoldBefore = playerData.gold;
  playerData.gold = gold;
  onGoldChange.Fire();
}

// ReadRecord replaces the whole of playerData, so the login day must be counted after it or the
// count would be lost. Calling this again drops changes not yet saved.
void DataManager::LoadData() {
  FixSeasonalWindows();
  ReadRecord();
  LoadCatalogues();
  CountLoginDay();
}

void DataManager::ReadRecord() {
  if (!engine::KeyValueStore::HasKey(kPlayerDataKey)) {
    playerData = PlayerData{};
    return;
  }
  std::string text = engine::KeyValueStore::GetString(kPlayerDataKey);
  PlayerDataReadResult read = ReadPlayerData(text);
  if (!read.readable) {
    KeepUnreadableRecord(text, "is not a JSON object");
  } else if (!read.problems.empty()) {
    std::string more = read.problems.size() > 1 ? " and " + std::to_string(read.problems.size() - 1) + " more" : "";
    KeepUnreadableRecord(text, "has members that could not be taken as stored (" + read.problems.front() + more +
                                   "; they keep their defaults)");
  }
  playerData = std::move(read.data);
}

// The player's progress must not vanish silently: the text we could not read is kept in a
// file beside the store before anything overwrites it.
void DataManager::KeepUnreadableRecord(const std::string& text, const std::string& reason) {
  // The copy is made during loading because the next Save replaces the text under the same key. If
  // it fails, loading goes on.
  if (std::optional<std::filesystem::path> copy = KeepRecordText(kPlayerDataKey, text)) {
    engine::Log::Errorf("Stored player record {}; kept it as {} and read what could be read", reason, copy->string());
    return;
  }
  engine::Log::Errorf("Stored player record {}; could not keep a copy of it", reason);
}

// The order decides which failure is reported, since the catalogues after the first failed one are
// skipped. Sounds and pictures are loaded whatever happened to the catalogues.
void DataManager::LoadCatalogues() {
  std::string error;
  LoadCatalogue("ItemData", &ParseItemCatalogue, itemDatas, error);
  LoadCatalogue("ShopData", &ParseShopCatalogue, shopDatas, error);
  LoadCatalogue("WinRewardData", &ParseWinRewardCatalogue, windRewardDatas, error);
  LoadCatalogue("EventData", &ParseHalloweenCatalogue, halloweenEventData, error);
  LoadCatalogue("ChristmasData", &ParseChristmasCatalogue, christmasEventData, error);
  LoadCatalogue("DailyGiftData", &ParseItemCatalogue, dailyGiftDatas, error);
  LoadCatalogue("ChallengeData/SpaceModeData", &ParseChallengeCatalogue, spaceChallengeData, error);
  LoadCatalogue("ChallengeData/CrowModeData", &ParseChallengeCatalogue, crowChallengeData, error);
  LoadCatalogue("ChallengeData/GhostModeData", &ParseChallengeCatalogue, ghostChallengeData, error);
  LoadCatalogue("ChallengeData/SpikeModeData", &ParseChallengeCatalogue, spikeChallengeData, error);
  LoadCatalogue("ChallengeData/OceanModeData", &ParseChallengeCatalogue, oceanChallengeData, error);
  cataloguesLoaded = error.empty();
  catalogueError = error;
  if (!cataloguesLoaded) engine::Log::Errorf("Loading stopped: {}", error);
  LoadAudioClips();
  LoadImages();
}

// A build without the picture folders still plays; its displays stay empty.
void DataManager::LoadImages() {
  auto loadFolder = [](const std::string& folder, std::vector<engine::Sprite>& into) {
    into.clear();
    std::vector<std::filesystem::path> roots = engine::Resources::Roots();
    // One root that holds the folder is enough. The error_code overload makes an unreadable path
    // count as absent instead of throwing.
    bool present = std::any_of(roots.begin(), roots.end(), [&](const std::filesystem::path& root) {
      std::error_code error;
      return std::filesystem::is_directory(root / folder, error);
    });
    if (!present) {
      engine::Log::Debugf("No picture folder {}", folder);
      return;
    }
    for (const std::string& name : engine::Resources::ListFolder(folder, engine::Resources::kImageExtensions)) {
      into.push_back(engine::Sprite::Load(folder + "/" + name));
    }
  };
  loadFolder("IconShop", itemsImg);
  loadFolder("Themes", themeImg);
  loadFolder("Fountains", fountains);
}

void DataManager::LoadAudioClips() {
  audioClips.clear();
  for (const std::string& name : engine::Resources::ListFolder("AudioClip", engine::Resources::kSoundExtensions)) {
    std::optional<std::filesystem::path> file =
        engine::Resources::PathOf("AudioClip/" + name, engine::Resources::kSoundExtensions);
    if (!file) continue;
    // Keyed by the clip's own name, not the listed file name; of two clips with the same name the
    // later one stays.
    if (std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(*file)) audioClips[clip->name()] = clip;
  }
}

// Counts days with a login, not a streak: after a week away the count still rises by one. The
// change stays in memory until the next Save.
bool DataManager::CountLoginDay() {
  int today = TodayDayOfYear();
  if (playerData.lastDayLogin == today) return false;
  playerData.lastDayLogin = today;
  playerData.dayLoginCount += 1;
  return true;
}

void DataManager::GrantStartingItems() { ItemUnlocking::GrantStartingItems(playerData, itemDatas); }

// The rule compares against playerData.highScore, so a new score must be stored there first. The
// notification fires even when nothing was unlocked.
void DataManager::UpdateHighestScoreUnlockItem() {
  ItemUnlocking::ApplyScoreRule(playerData, itemDatas, ItemUnlockType::HighestScore, playerData.highScore);
  onCollectionChanged.Fire();
}

void DataManager::UpdateTotalScoreUnlockItem() {
  ItemUnlocking::ApplyScoreRule(playerData, itemDatas, ItemUnlockType::TotalScore, playerData.totalScore);
  onCollectionChanged.Fire();
}

// Fires with an empty gift as well, so listeners also learn that nothing is due.
void DataManager::UpdateDailyRewardItem() {
  std::optional<ItemData> gift = ItemUnlocking::DueDailyGift(playerData, dailyGiftDatas);
  onDailyRewardChecked.Fire(gift);
}

bool DataManager::CheckHaveEnoughGoldToBuyShop() const {
  return ItemUnlocking::HaveEnoughGoldToBuyShop(playerData, shopDatas);
}

ItemUnlocking::UnlockHint DataManager::GetUnlockHint(const ItemData& item) const {
  return ItemUnlocking::HintFor(playerData, item);
}

void DataManager::Save() {
  engine::Log::Debug("Saving");
  engine::KeyValueStore::SetString(kPlayerDataKey, WritePlayerData(playerData));
  engine::KeyValueStore::Save();
}

// A high score keeps the larger value while the other counter adds up: at 40, a value of 25 leaves
// a high score at 40 but turns a total into 65. An event type without an entry in the record is
// ignored.
void DataManager::TrackGameEvent(EventType eventType, int value) {
  auto counter = std::find_if(playerData.playerEventDatas.begin(), playerData.playerEventDatas.end(),
                              [eventType](const PlayerEventData& entry) { return entry.type == eventType; });
  if (counter == playerData.playerEventDatas.end()) return;
  if (eventType == EventType::HighScore) {
    counter->value = std::max(counter->value, value);
  } else {
    counter->value += value;
  }
}

// Fixed once from the current local year: the Halloween window stays open from October
// on, and the Christmas window always lies in the past.
void DataManager::FixSeasonalWindows() {
  // In 2030 this gives Halloween from 1 October 2030 to 31 October 3030 and Christmas from 1
  // January 2028 to 1 January 2029.
  int year = engine::WallClock::LocalNow().tm_year + 1900;
  halloweenStartTime = LocalMidnight(year, 10, 1);
  halloweenEndTime = LocalMidnight(year + 1000, 10, 31);
  christmasStartTime = LocalMidnight(year - 2, 1, 1);
  christmasEndTime = LocalMidnight(year - 1, 1, 1);
}

void DataManager::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void DataManager::OnApplicationQuit() { Save(); }

void DataManager::Inspect(engine::Inspector& inspector) {
  Singleton<DataManager>::Inspect(inspector);
  inspector.Field("gold", playerData.gold);
  inspector.Operation("LoadData", [this] { LoadData(); });
  inspector.Field("GoldBefore", GoldBefore);
  inspector.Field("challengeType", challengeType);
  inspector.Field("highScore", playerData.highScore);
  inspector.Field("totalScore", playerData.totalScore);
  inspector.Field("gravityHighScore", playerData.gravityHighScore);
  inspector.Field("gravityTotalScore", playerData.gravityTotalScore);
  inspector.Field("dayLoginCount", playerData.dayLoginCount);
  inspector.Field("lastDayLogin", playerData.lastDayLogin);
  inspector.Field("currentlyClassicMode", playerData.currentlyClassicMode);
  inspector.Field("playedGames", playerData.playedGames);
  inspector.Field("cataloguesLoaded", cataloguesLoaded);
  inspector.Field("collectionCount", playerData.collections.size());
  inspector.Field("PLAYER_SKIN", playerData.PLAYER_SKIN);
  inspector.Field("TOFU_SKIN", playerData.TOFU_SKIN);
  inspector.Field("THEME", playerData.THEME);
  inspector.Field("ACCESSORY_SKIN", playerData.ACCESSORY_SKIN);
}
