#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/CatalogueTypes.h"
#include "data/ItemUnlocking.h"
#include "data/Notification.h"
#include "data/PlayerData.h"
#include "engine/Sprite.h"
#include "foundation/Singleton.h"

namespace engine {
class AudioClip;
}

// Owns the player record and the read-only catalogues for the whole life of the app.
class DataManager : public Singleton<DataManager> {
  ENGINE_COMPONENT(DataManager, Singleton<DataManager>)

 public:
  // Seconds precision: the Halloween window ends a thousand years from now.
  using LocalTime = std::chrono::sys_seconds;

  static constexpr const char* kPlayerDataKey = "PlayerData";

  PlayerData playerData;
  Notification<> onGoldChange;
  // Fired after a score rule may have unlocked items, for the collection badge.
  Notification<> onCollectionChanged;
  // Fired after the daily-gift check with the gift now due, if any, for the daily popup and
  // badge.
  Notification<const std::optional<ItemData>&> onDailyRewardChecked;
  int GoldBefore = 0;
  int challengeType = 0;
  bool completedSpace = false;
  bool completedCrow = false;
  bool completedGhost = false;
  bool completedSpike = false;
  bool completedOcean = false;
  bool canShowRatePopup = false;

  LocalTime halloweenStartTime;
  LocalTime halloweenEndTime;
  LocalTime christmasStartTime;
  LocalTime christmasEndTime;

  std::vector<ItemData> itemDatas;
  std::vector<ItemData> dailyGiftDatas;
  std::vector<ShopData> shopDatas;
  std::vector<WindRewardData> windRewardDatas;
  std::vector<HalloweenEventData> halloweenEventData;
  std::vector<ChristmasEventData> christmasEventData;
  std::vector<ChallengeData> spaceChallengeData;
  std::vector<ChallengeData> crowChallengeData;
  std::vector<ChallengeData> ghostChallengeData;
  std::vector<ChallengeData> spikeChallengeData;
  std::vector<ChallengeData> oceanChallengeData;
  // Pictures of the built-in folders "IconShop", "Themes" and "Fountains", named by the
  // item or theme they show (the folder's file name).
  std::vector<engine::Sprite> itemsImg;
  std::vector<engine::Sprite> themeImg;
  std::vector<engine::Sprite> fountains;
  // Every clip of the built-in sound folder, by the clip's own name.
  std::map<std::string, std::shared_ptr<engine::AudioClip>> audioClips;
  // False when a catalogue could not be read; the error names it.
  bool cataloguesLoaded = false;
  std::string catalogueError;

  int Gold() const { return playerData.gold; }
  void SetGold(int gold);
  int CurLevel() const { return playerData.level; }
  void SetCurLevel(int level) { playerData.level = level; }

  void LoadData();
  void Save();
  void TrackGameEvent(EventType eventType, int value);
  // Counts today as a login day if the last counted day was another day of the year.
  // Returns true when a new day was counted.
  bool CountLoginDay();

  // Unlocking: the items owned from the start, the two score checks (each refreshes the
  // collection badge), the daily-gift check (refreshes the daily badge), hints and the
  // store's gold check.
  void GrantStartingItems();
  void UpdateHighestScoreUnlockItem();
  void UpdateTotalScoreUnlockItem();
  void UpdateDailyRewardItem();
  bool CheckHaveEnoughGoldToBuyShop() const;
  ItemUnlocking::UnlockHint GetUnlockHint(const ItemData& item) const;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void ConnectPlayerFeedback();
  std::shared_ptr<engine::AudioClip> FindAudioClip(std::string_view name) const;
  void ReadRecord();
  void KeepUnreadableRecord(const std::string& text, const std::string& reason);
  void LoadCatalogues();
  void LoadAudioClips();
  void LoadImages();
  void FixSeasonalWindows();
};
