#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class SkeletonGraphic;
class Text;
}  // namespace engine
class DataManager;
class NotifiBtn;
struct PlayerData;

// The screen between runs: the capybara, the best score of the current mode, the start
// button, the two pre-run boosts, the entries to every other screen with their badges, the
// event countdown and the country ranking preview. Counts a new login day while open.
class HomeScreenPanel : public BasePanel {
  ENGINE_COMPONENT(HomeScreenPanel, BasePanel)

 public:
  static constexpr int kChallengeUnlockScore = 50;
  static constexpr int kHouseUnlockItems = 3;
  static constexpr std::int64_t kStoreAdCooldownSeconds = 300;
  static constexpr float kBoostDelaySeconds = 0.02f;
  static constexpr float kPulseScale = 0.9f;
  static constexpr float kPulseSeconds = 0.7f;
  static constexpr int kHomeFrameRate = 120;
  // Left alone, the home screen only bobs and pulses: it needs no more than this (at 30 a
  // second it still took a tenth of a core with the software renderer).
  static constexpr int kIdleFrameRate = 20;

  engine::Ref<NotifiBtn> dailyRewardBtn;
  engine::Ref<NotifiBtn> collectionBtn;
  engine::Ref<NotifiBtn> shopBtn;
  engine::Ref<NotifiBtn> eventBtn;
  engine::Ref<engine::Button> startBtn;
  engine::Ref<engine::Button> settingBtn;
  engine::Ref<engine::Button> challengeButton;
  engine::Ref<engine::Button> preShieldButton;
  engine::Ref<engine::Button> preRocketButton;
  engine::Ref<engine::Button> profileBtn;
  engine::Ref<engine::Button> shareBtn;
  engine::Ref<engine::Button> rankingBtn;
  engine::Ref<engine::Button> capyHouseButton;
  engine::Ref<engine::GameObject> preShieldAdsIcon;
  engine::Ref<engine::GameObject> preRocketAdsIcon;
  engine::Ref<engine::Text> cdEventTxt;
  engine::Ref<engine::Text> highScoreTxt;
  engine::Sprite classicStart;
  engine::Sprite gravityStart;
  engine::Ref<engine::GameObject> rankingBoardHolder;
  engine::PrefabPtr rankingBoardPrefab;
  engine::Ref<engine::ScrollRect> rankingScroll;
  engine::Ref<engine::SkeletonGraphic> skeMainChar;
  engine::Ref<engine::SkeletonGraphic> skeMainAcc;
  engine::Ref<engine::SkeletonGraphic> skeMainItem;
  engine::Ref<engine::SkeletonGraphic> skeAvatar;
  engine::Ref<engine::SkeletonGraphic> acc;
  engine::Ref<engine::SkeletonGraphic> tool;

  engine::Ref<DataManager> dataManager;
  bool halloween = false;
  bool christmas = false;

  void Show() override;
  void Hide() override;

  void OnStartBtnClicked();
  void GetPreShield();
  void GetPreRocket();
  // What a watched boost ad grants, a moment after the ad.
  void ApplyPreShield();
  void ApplyPreRocket();
  void SetPlayModeAppearance(bool temp);
  void UpdateHighScoreText();
  void UpdateAvatar();
  void CapyHouseButtonCheck();
  void SetNotifiDailyBtn();
  void CheckNotifiEventBtn();
  void SetNotifiEventBtn(bool isNotifi);
  void OnRankingScroll(std::function<void(engine::Vec2)> callback);
  void SetDataEvent();
  void UpdateEventCountdown();
  int rankingBoards() const { return rankingBoards_; }

  // Owned items that count towards opening the house (stops counting at 3).
  static int CountHouseItems(const PlayerData& data);
  // "{days}d {hours}h {minutes}m" for the seconds left, rounded up to whole minutes; empty
  // when the window has ended or stays open for more than a year.
  static std::string FormatEventCountdown(std::int64_t secondsLeft);

  void Awake() override;
  void Start() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void BindButtons();
  void BindOpener(engine::Button* button, std::function<void()> open, bool askInterstitial);
  void SetChallengeButton();
  void FixSeasons();
  void SetBoostButtons();
  void StartPulse();
  void StartEventCountdown();
  engine::Routine EventCountdown();
  void BuildCountryRanking();
  void CheckStoreBadge();
  void OpenCapyHouse();

  engine::CoroutineId countdown_ = 0;
  int rankingBoards_ = 0;
};
