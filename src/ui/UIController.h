#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Subscription.h"
#include "foundation/Singleton.h"
#include "ui/HouseHooks.h"
#include "ui/RunHooks.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class AgePanel;
class BasePanel;
class DailyRewardPopup;
class HomeScreenPanel;
class ProfilePopup;
class RankingPanel;
class RateUsPopup;
class RewardPanel;
class SettingPopup;
class SharePopup;
class SkinPanel;
class StartUnlockDailyPopup;
class TopbarPanel;
class TransitionPanel;
class TutPanel;
class UnlockItemPopup;
class WinPanel;
struct ItemData;

// Knows every screen and popup of the "Gameplay" scene: opens the first one, switches the
// play mode, flies coins to the gold counter and counts it up, keeps the collection badge
// current and sends the back key to the topmost open panel.
class UIController : public Singleton<UIController> {
  ENGINE_COMPONENT(UIController, Singleton<UIController>)

 public:
  static constexpr float kWidthMatchAspect = 0.5625f;
  static constexpr float kCoinSpreadSeconds = 0.5f;
  static constexpr int kCoinVibrationMilliseconds = 50;

  // The width-or-height match given to the canvas scaler at start.
  float canvasMatch = 0.0f;

  engine::Ref<TopbarPanel> topbarPanel;
  engine::Ref<HomeScreenPanel> homeScreenPanel;
  engine::Ref<RewardPanel> rewardPanel;
  // Panels of the layers above the screens (the store, the run's fail popup) are held by their
  // base; the scene builder sets them and only their showing is asked for here.
  engine::Ref<BasePanel> storePanel;
  engine::Ref<WinPanel> winPanel;
  engine::Ref<SkinPanel> skinPanel;
  engine::Ref<TutPanel> tutPanel;
  // The event screen is built and set by the scene builder too, and held by its base.
  engine::Ref<BasePanel> eventPanel;
  engine::Ref<RankingPanel> rankingPanel;
  engine::Ref<BasePanel> challengePanel;
  engine::Ref<BasePanel> selectChallengePanel;
  engine::Ref<AgePanel> agePanel;
  engine::Ref<TransitionPanel> transitionPanel;
  engine::Ref<BasePanel> failPopup;
  engine::Ref<DailyRewardPopup> dailyRewardPopup;
  engine::Ref<UnlockItemPopup> unlockItemPopup;
  engine::Ref<StartUnlockDailyPopup> startUnlockDailyPopup;
  engine::Ref<SettingPopup> settingPopup;
  engine::Ref<RateUsPopup> rateUsPopup;
  engine::Ref<ProfilePopup> profilePopup;
  engine::Ref<SharePopup> sharePopup;

  engine::PrefabPtr goldPrefab;
  engine::Ref<engine::GameObject> classicBanner;
  engine::Ref<engine::GameObject> gravityBanner;
  engine::Ref<engine::Button> swapModeButton;
  // The "tap to play" sign shown for a moment when a run starts.
  engine::Ref<engine::GameObject> startIcon;
  // The notice shown for 3 s before a mid-run interstitial.
  engine::Ref<engine::GameObject> warningAd;
  engine::Ref<engine::GameObject> capyHouseCanvas;
  // Set by the scene builder: how the screens reach the run.
  RunHooks run;
  // Set by the scene builder: how the screens and the run reach the house.
  HouseHooks house;

  void TogglePlayMode();
  void SetNotifiCollectionBtn();
  void SpawnGold(engine::GameObject* startPos, engine::GameObject* des, float duration, int count,
                 std::function<void()> callback = nullptr);
  void PlayChangeGoldEffect(engine::Text* txtGold, std::function<void()> callback = nullptr);
  void ShowRate();
  // Stops every tween and reloads "Gameplay" behind the transition cover.
  void ReloadGameplay();
  // The run's way out: behind this scene's cover when it has one, at once otherwise.
  static void ReloadGameplayBehindCover();
  // Presses the close or back control of the topmost open panel, as a tap would. False
  // when no open panel takes the back key.
  bool PressBack();
  // The topmost open panel, by drawing order; null when none is open.
  BasePanel* TopmostPanel() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void ListenToData();
  void OnDailyRewardChecked(const std::optional<ItemData>& gift);
  void FitCanvas();
  void RunUnlockChecks();
  void ShowFirstPanel();
  void FlyCoin(engine::GameObject* coin, engine::GameObject* startPos, engine::GameObject* des, float flight,
               const std::shared_ptr<std::function<void()>>& callback);
  engine::Routine CountGold(engine::Ref<engine::Text> txtGold, std::function<void()> callback);

  engine::Subscription collectionListener_;
  engine::Subscription dailyRewardListener_;
};
