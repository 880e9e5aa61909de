#pragma once

#include <memory>
#include <optional>

#include "data/CatalogueTypes.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// Opens by itself when a daily gift has just become due: the login bar fills up to the
// gift's day, the gift is named, then gold flies to the top bar or a skin goes on to the
// reward panel. It closes by itself; the back key does not cut it short.
class StartUnlockDailyPopup : public BasePanel {
  ENGINE_COMPONENT(StartUnlockDailyPopup, BasePanel)

 public:
  static constexpr float kFillSeconds = 1.0f;
  static constexpr float kBarSeconds = 1.5f;
  static constexpr float kInfoDelaySeconds = 0.5f;
  static constexpr float kHandOverDelaySeconds = 1.0f;
  static constexpr int kFlyingCoins = 10;
  static constexpr float kCoinFlightSeconds = 1.0f;
  // Every coin has landed by then: 0.5 s of spread and at most 1.5 s of flight.
  static constexpr float kLatestCoinSeconds = 2.5f;

  engine::Ref<engine::GameObject> process;
  engine::Ref<engine::GameObject> info;
  engine::Ref<engine::Text> nameTxt;
  engine::Ref<engine::Text> progessTxt;
  engine::Ref<engine::Image> processBar;
  engine::Ref<engine::Image> icon;
  // Optional: a place on this popup's own layer that the coins land on, put over the top
  // bar's gold counter at each flight, so the coins fly above the popup and its dim.
  engine::Ref<engine::GameObject> goldLanding;
  // The gift being handed out.
  std::optional<ItemData> gift;

  using BasePanel::Show;
  void Show(const ItemData& itemData);

  // The bar t seconds into the fill for a gift of that day: from the day before towards
  // the gift's day. A day of 0 or less fills from empty.
  static float FillAt(int day, float seconds);

  void Inspect(engine::Inspector& inspector) override;

 private:
  // One gold payment: paid once, whichever of the first coin or the safety wait comes first.
  struct Payout {
    int amount = 0;
    bool paid = false;
  };

  engine::Routine HandOut();
  void FlyGold();
  engine::GameObject* CoinDestination(engine::GameObject* goldTxt);
  void PayGold(const std::shared_ptr<Payout>& payout);
  void OfferSkin();

  engine::CoroutineId handOut_ = 0;
  std::shared_ptr<Payout> payout_;
};
