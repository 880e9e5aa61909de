#pragma once

#include <cstdint>
#include <optional>

#include "data/CatalogueTypes.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Subscription.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class SkeletonGraphic;
class Text;
}  // namespace engine
class DataManager;
class NotifiBtn;

// The trading machine: gold buys a random store skin not owned yet, at a price that climbs
// the price ladder with every trade; a watched rewarded ad gives a gift of gold, offered
// again 5 minutes after the last one. A capybara runs up to the machine before it starts.
class StorePanel : public BasePanel {
  ENGINE_COMPONENT(StorePanel, BasePanel)

 public:
  static constexpr std::int64_t kWatchAdsCooldownSeconds = 300;
  static constexpr float kCharacterStartX = -350.0f;
  static constexpr float kCharacterEndX = 200.0f;
  static constexpr float kCharacterY = 350.0f;
  static constexpr float kCharacterRunSeconds = 2.0f;
  static constexpr float kGoldFlightSeconds = 1.0f;
  static constexpr int kGoldCoins = 10;

  engine::Ref<engine::Button> tradeBtn;
  engine::Ref<engine::Button> backBtn;
  engine::Ref<NotifiBtn> watchAdsBtn;
  engine::Ref<engine::Text> priceTxt;
  engine::Ref<engine::Text> amountAdsTxt;
  engine::Ref<engine::Text> cdTxt;
  // Its parent's first child is the gold icon the ad's coins fly to.
  engine::Ref<engine::Text> goldTxt;
  engine::Ref<engine::GameObject> infoHolder;
  engine::Ref<engine::SkeletonGraphic> anim;
  engine::Ref<engine::SkeletonGraphic> character;

  void Show() override;
  void Hide() override;
  void OnGoldChange();
  void OnBtnTradeClicked();
  void OnBtnBackClicked();
  void OnBtnWatchAdsClicked();
  // Starts (again) the watch-ad cool-down routine.
  void CdBtnWatchAds();
  // The machine's animation-complete handlers.
  void OnMachineStartComplete();
  void OnMachineTradeComplete();

  // The ladder step the store is at, or nullopt when the price ladder is empty.
  std::optional<ShopData> CurrentStep() const;
  bool coolingDown() const { return coolingDown_; }
  // Started and not trading: the only time the trade can open.
  bool machineReady() const { return machineReady_; }

  void Awake() override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void ShowLadderStep();
  engine::Routine WatchAdsCooldown();
  std::int64_t CooldownRemaining();
  void ShowCooldown(std::int64_t remaining);
  void SetWatchAdsReady();
  void SetShopBadges(bool ready);
  void RunInCharacter();
  void OnCharacterArrived();
  void GiveTradedItem();
  void RewardWatchedAd(int gift);
  engine::GameObject* GoldIcon() const;
  void StopCharacter();
  void LeaveGoldNotification();

  engine::Subscription goldListener_;
  int machineListener_ = 0;
  engine::CoroutineId cooldown_ = 0;
  bool coolingDown_ = false;
  bool machineReady_ = false;
};
