/*
 * Plays the store screen through simulated time against a prepared save record, then checks both
 * what the player sees and what the record holds. The usual path is to fill in the record, build
 * the store, open it, press a button and step until the animation or the coins are done. Two
 * record fields steer the results: buyShopCount picks the ladder step that prices a trade and
 * sizes the ad gift, and timeCdWatchAds holds the time the gift's cooldown counts from. Gold ties
 * the two halves together, since a trade spends it, a watched ad adds to it, and its level decides
 * whether the trade button can open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Transform.h"

namespace {

using Status = SaveDataItem::ItemStatus;

// In each pair the price of a trade comes first and the gold gift for a watched ad second, so the
// middle step costs 200 and gives 20.
const std::vector<ShopData> kThreeSteps{{100, 10}, {200, 20}, {300, 30}};

// ---------------------------------------------------------------- the machine

TEST_F(StoreTest, CapybaraRunsUpBeforeTheMachineStartsAndOnlyThenTheTradeOpens) {
  // This is enough gold for the trade to open at the end of the test, so the button being off
  // earlier can only come from the run-in.
  SetGold(1000);
  BuildStore();
  store->Show();
  Step(1);
  EXPECT_FALSE(store->tradeBtn->interactable) << "off until the machine is ready, whatever the gold";
  EXPECT_EQ(store->anim->currentAnimation(), "no_start");
  EXPECT_EQ(store->character->currentAnimation(), "run");
  engine::Vec2 start = store->character->transform().rect.anchoredPosition;
  // The tolerance leaves room for the distance already run in the first frame.
  EXPECT_NEAR(start.x, -350.0f, 10.0f);
  EXPECT_FLOAT_EQ(start.y, 350.0f);
  data->SetGold(2000);
  EXPECT_FALSE(store->tradeBtn->interactable) << "gold arriving during the run-in does not open it early";

  // The run covers 550 units, from -350 to 200. Half of that is 275, so a steady runner stands at
  // -75 after one second and needs two seconds for the whole way.
  StepSeconds(1.0);
  EXPECT_NEAR(store->character->transform().rect.anchoredPosition.x, -75.0f, 10.0f) << "a steady run";
  // The total is now about 2.05 s, just past the end of the run. The position must be exactly 200
  // here, without overshoot, and the machine's start animation begins as the capybara goes idle.
  StepSeconds(1.05);
  EXPECT_FLOAT_EQ(store->character->transform().rect.anchoredPosition.x, 200.0f);
  EXPECT_EQ(store->character->currentAnimation(), "idle");
  EXPECT_EQ(store->anim->currentAnimation(), "start");
  EXPECT_FALSE(store->tradeBtn->interactable);

  // The start animation has to play out as well before the button opens; arriving at the machine
  // is not enough.
  StepSeconds(0.7);
  EXPECT_EQ(store->anim->currentAnimation(), "idle");
  EXPECT_TRUE(store->tradeBtn->interactable);
}

// The ladder step is buyShopCount clamped to the ladder; the trade opens with exactly the
// price, and a trade charges the step it was made at.
TEST_F(StoreTest, TradeIsPricedByTheClampedLadderStep) {
  struct Case {
    const char* what;
    std::vector<ShopData> ladder;
    int buyShopCount;
    int gold;
    int price;
    int gift;
    bool open;
  };
  // A count of 7 is cut to the last index, 2, which gives price 300 and gift 30, while -4 is
  // raised to index 0. The 300 and 299 gold rows sit on both sides of the price, so they show that
  // having exactly the price is enough.
  const std::vector<Case> cases{
      {"past the top of three steps", kThreeSteps, 7, 300, 300, 30, true},
      {"one short of the top price", kThreeSteps, 7, 299, 300, 30, false},
      {"the first step", kThreeSteps, 0, 100, 100, 10, true},
      {"a stored count below zero", kThreeSteps, -4, 100, 100, 10, true},
      {"a ladder of one step", {{250, 25}}, 5, 250, 250, 25, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The address comparison is true for the first case alone. It works because c is a reference
    // into cases; a copy would have a different address.
    Restart(&c == &cases.front());
    SetLadder(c.ladder);
    data->playerData.buyShopCount = c.buyShopCount;
    SetGold(c.gold);
    BuildStore();
    OpenReady();
    EXPECT_EQ(Text(store->priceTxt), std::to_string(c.price));
    EXPECT_EQ(Text(store->amountAdsTxt), std::to_string(c.gift));
    EXPECT_EQ(Text(store->goldTxt), std::to_string(c.gold));
    EXPECT_EQ(store->tradeBtn->interactable, c.open);
    if (c.open) {
      Trade();
      EXPECT_EQ(data->Gold(), c.gold - c.price);
      // The stored count goes up from its raw value, not from the clamped one: 7 becomes 8 and -4
      // becomes -3. Clamping applies to the lookup and leaves the record alone.
      EXPECT_EQ(data->playerData.buyShopCount, c.buyShopCount + 1);
      EXPECT_EQ(Text(store->goldTxt), std::to_string(c.gold - c.price));
    }
  }
}

// Starting from 600, the first trade leaves 350, which still covers 250, and the second leaves
// 100, which does not. The count reaches 2 although the ladder has just index 0.
TEST_F(StoreTest, LadderOfOneStepPricesEveryTradeAlike) {
  SetLadder({{250, 25}});
  SetGold(600);
  BuildStore();
  OpenReady();
  Trade();
  EXPECT_EQ(data->Gold(), 350);
  EXPECT_EQ(Text(store->priceTxt), "250");
  EXPECT_TRUE(store->tradeBtn->interactable) << "the charge's gold change reopens the trade";
  Trade();
  EXPECT_EQ(data->Gold(), 100);
  EXPECT_EQ(data->playerData.buyShopCount, 2);
  EXPECT_FALSE(store->tradeBtn->interactable);
}

TEST_F(StoreTest, TradeGivesAnUnownedStoreSkinAsClaimedAndPresentsItWithoutReloading) {
  SetLadder(kThreeSteps);
  SetGold(100);
  BuildStore();
  // The number of entries is taken before the trade, so the check below does not depend on how
  // many skins the record starts with.
  std::size_t owned = data->playerData.collections.size();
  OpenReady();
  // The button is clicked directly here, and time is stepped later, so that the state in the
  // middle of a trade can be checked.
  store->tradeBtn->Click();
  EXPECT_FALSE(store->tradeBtn->interactable);
  EXPECT_EQ(store->anim->currentAnimation(), "trade");
  // The same amount is written back, so 100 gold still covers the first price. The button must
  // therefore stay off because a trade is running, not for lack of gold.
  data->SetGold(data->Gold());
  EXPECT_FALSE(store->tradeBtn->interactable) << "no second trade while the machine shakes";
  EXPECT_TRUE(unlockPopup->shownItems.empty()) << "nothing is given before the machine is done";
  EXPECT_EQ(data->Gold(), 100);
  StepSeconds(1.3);

  // This has to stop the test on failure, because calling front() on an empty list is undefined.
  ASSERT_EQ(unlockPopup->shownItems.size(), 1u);
  const ItemData& item = unlockPopup->shownItems.front();
  EXPECT_EQ(item.unlocktype, ItemUnlockType::Shop);
  EXPECT_FALSE(unlockPopup->shownFromHouse.front());
  ASSERT_EQ(data->playerData.collections.size(), owned + 1);
  // The new entry is expected at the end of the collection, and its fields must match the item the
  // popup was given.
  const SaveDataItem& entry = data->playerData.collections.back();
  EXPECT_EQ(entry.id, item.id);
  EXPECT_EQ(entry.name, item.name);
  EXPECT_EQ(entry.displayName, item.displayname);
  EXPECT_EQ(entry.type, item.type);
  EXPECT_EQ(entry.unlockType, ItemUnlockType::Shop);
  EXPECT_EQ(entry.status, Status::HasClaim);
  EXPECT_EQ(data->Gold(), 0);
  EXPECT_EQ(store->anim->currentAnimation(), "idle");
  EXPECT_TRUE(unlockPopup->IsShowing());

  // The popup presents the item and closes by itself, back onto the open store.
  StepSeconds(8.0);
  EXPECT_FALSE(unlockPopup->IsShowing());
  EXPECT_TRUE(store->IsShowing());
  EXPECT_EQ(reloads, 0);
}

TEST_F(StoreTest, TradesNeverRepeatAnItemAndWithEveryStoreSkinOwnedGiveAndChargeNothing) {
  SetLadder({{10, 1}});
  int shopItems = ShopItemCount();
  ASSERT_GT(shopItems, 1);
  // With a price of 10, this pays for one trade per store skin and leaves 10 over. The extra click
  // at the end can then fail for lack of items but not for lack of gold.
  SetGold(10 * shopItems + 10);
  BuildStore();
  OpenReady();
  std::vector<int> given;
  for (int i = 0; i < shopItems; ++i) {
    Trade();
    // The count must grow by one with each trade; otherwise back() would return the previous item
    // again and the duplicate check would blame the wrong thing.
    ASSERT_EQ(unlockPopup->shownItems.size(), static_cast<std::size_t>(i + 1));
    given.push_back(unlockPopup->shownItems.back().id);
  }
  // Sorting puts equal ids next to each other, so adjacent_find returns end() exactly when no id
  // occurs twice.
  std::sort(given.begin(), given.end());
  EXPECT_EQ(std::adjacent_find(given.begin(), given.end()), given.end()) << "an item was given twice";

  std::size_t entries = data->playerData.collections.size();
  ASSERT_TRUE(store->tradeBtn->interactable);
  store->tradeBtn->Click();
  EXPECT_EQ(store->anim->currentAnimation(), "trade") << "the machine still plays";
  StepSeconds(1.5);
  EXPECT_EQ(store->anim->currentAnimation(), "idle");
  // Gold, trade count and collection must all stand where the last successful trade left them,
  // which shows that the charge depends on an item being given.
  EXPECT_EQ(data->Gold(), 10);
  EXPECT_EQ(data->playerData.buyShopCount, shopItems);
  EXPECT_EQ(data->playerData.collections.size(), entries);
  EXPECT_EQ(unlockPopup->shownItems.size(), static_cast<std::size_t>(shopItems));
  EXPECT_FALSE(store->tradeBtn->interactable) << "off until the next gold change or opening";
}

TEST_F(StoreTest, EmptyPriceLadderIsOneErrorLineWithTradeAndAdGiftOff) {
  SetLadder({});
  SetGold(5000);
  BuildStore();
  // The log is emptied after the build, so the single error line expected below has to come from
  // opening the store.
  log.Clear();
  OpenReady();
  std::vector<std::string> storeErrors;
  // The lines are kept in a named vector so that begin() and end() belong to the same sequence.
  const std::vector<std::string> errors = log.errors();
  std::copy_if(errors.begin(), errors.end(), std::back_inserter(storeErrors),
               [](const std::string& line) { return line.find("ShopData") != std::string::npos; });
  EXPECT_EQ(storeErrors.size(), 1u);
  EXPECT_EQ(Text(store->priceTxt), "-");
  EXPECT_EQ(Text(store->amountAdsTxt), "-");
  EXPECT_EQ(Text(store->goldTxt), "5000");
  EXPECT_FALSE(store->tradeBtn->interactable);
  EXPECT_FALSE(store->watchAdsBtn->interactable);
  EXPECT_FALSE(home->shopBtn->IsOnNotifiIcon());
  // The handler is called directly instead of through the button, which is off, so the handler
  // itself has to turn the request down.
  store->OnBtnWatchAdsClicked();
  EXPECT_FALSE(SimulatedAds::Covering()) << "no ad for a gift that does not exist";
  EXPECT_EQ(data->Gold(), 5000);
}

// ---------------------------------------------------------------- the ad gift

TEST_F(StoreTest, AdGiftCoolsDownFromTheStoredTimeOnTheWallClock) {
  struct Case {
    const char* what;
    std::int64_t lastAd;
    const char* shown;  // null: ready at once
    double readyAfter;
  };
  // The cooldown lasts 300 s. An ad watched 61 s ago leaves 239 s, shown as 03 : 59, and one
  // watched exactly 300 s ago is ready. A stored time in the future counts as one full cooldown
  // rather than a day and five minutes.
  const std::vector<Case> cases{
      {"watched 299 s ago", kNow - 299, "00 : 01", 1.0},
      {"watched 300 s ago", kNow - 300, nullptr, 0.0},
      {"never watched", 0, nullptr, 0.0},
      {"watched 61 s ago", kNow - 61, "03 : 59", 239.0},
      {"stored a day ahead: the clock was set back", kNow + 86400, "05 : 00", 300.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart(&c == &cases.front());
    SetLadder(kThreeSteps);
    data->playerData.timeCdWatchAds = c.lastAd;
    BuildStore();
    store->Show();
    Step(1);
    if (!c.shown) {
      EXPECT_TRUE(store->watchAdsBtn->interactable);
      EXPECT_TRUE(Shown(store->infoHolder.get()));
      EXPECT_FALSE(Shown(store->cdTxt->gameObject()));
      EXPECT_TRUE(store->watchAdsBtn->IsOnNotifiIcon());
      EXPECT_TRUE(home->shopBtn->IsOnNotifiIcon());
    } else {
      EXPECT_EQ(Text(store->cdTxt), c.shown);
      EXPECT_FALSE(store->watchAdsBtn->interactable);
      EXPECT_TRUE(Shown(store->cdTxt->gameObject()));
      EXPECT_FALSE(Shown(store->infoHolder.get()));
      EXPECT_FALSE(store->watchAdsBtn->IsOnNotifiIcon());
      EXPECT_FALSE(home->shopBtn->IsOnNotifiIcon());
      // The two steps stop about 0.1 s before and 0.1 s after the expected moment, which pins the
      // end of the cooldown from both sides.
      StepSeconds(c.readyAfter - 0.1);
      EXPECT_FALSE(store->watchAdsBtn->interactable) << "ready too early";
      StepSeconds(0.2);
      EXPECT_TRUE(store->watchAdsBtn->interactable) << "not ready in time";
      EXPECT_TRUE(Shown(store->infoHolder.get()));
      EXPECT_FALSE(Shown(store->cdTxt->gameObject()));
      EXPECT_TRUE(store->watchAdsBtn->IsOnNotifiIcon());
      EXPECT_TRUE(home->shopBtn->IsOnNotifiIcon());
    }
  }
}

TEST_F(StoreTest, ClockSetBackNeverLocksTheOfferLongerThanOneCooldownAcrossOpenings) {
  SetLadder(kThreeSteps);
  // A time stored a week ahead must be cut to one cooldown when the store opens.
  data->playerData.timeCdWatchAds = kNow + 7 * 86400;
  BuildStore();
  store->Show();
  Step(1);
  EXPECT_EQ(Text(store->cdTxt), "05 : 00");
  store->Hide();
  StepSeconds(200.0);
  store->Show();
  Step(1);
  // Of the 300 s, 200 passed while the store was closed, which leaves 100 s, or 01 : 40. If the
  // second opening simply cut the future time to a full cooldown again, it would show 05 : 00.
  EXPECT_EQ(Text(store->cdTxt), "01 : 40") << "the closed store's time counts on the clock";
  StepSeconds(100.5);
  EXPECT_TRUE(store->watchAdsBtn->interactable);
}

TEST_F(StoreTest, WatchedAdFliesTheGiftOfTheStepAtTheClickAndRestartsTheCooldown) {
  SetLadder(kThreeSteps);
  // Count 1 selects the step {200, 20}, so the promised gift is 20 and the gold should go from 5
  // to 25. Reading the count again after the ad would pick 30 and end at 35.
  data->playerData.buyShopCount = 1;
  SetGold(5);
  BuildStore();
  OpenReady();
  ASSERT_TRUE(store->watchAdsBtn->interactable);
  store->watchAdsBtn->Click();
  ASSERT_TRUE(SimulatedAds::Covering()) << "no rewarded ad was asked for";
  // A trade made while the ad plays does not change the gift promised.
  data->playerData.buyShopCount = 2;
  // No frame is stepped between this reading and the answer, so the stored time must equal it: the
  // cooldown counts from the moment the ad is answered.
  std::int64_t watchedAt = engine::WallClock::UnixSeconds();
  AnswerRewarded(true);
  EXPECT_EQ(data->playerData.timeCdWatchAds, watchedAt);
  EXPECT_FALSE(store->watchAdsBtn->interactable);
  EXPECT_EQ(Text(store->cdTxt), "05 : 00");
  EXPECT_FALSE(home->shopBtn->IsOnNotifiIcon());
  EXPECT_EQ(data->Gold(), 5) << "the gold comes with the coins";
  // This gives the coins time to land, because the gold is added with them and not at the answer.
  StepSeconds(2.5);
  EXPECT_EQ(data->Gold(), 25);
  EXPECT_EQ(Text(store->goldTxt), "25");
}

TEST_F(StoreTest, UnwatchedAdGivesNothingAndKeepsTheOfferReady) {
  SetLadder(kThreeSteps);
  SetGold(5);
  BuildStore();
  OpenReady();
  store->watchAdsBtn->Click();
  AnswerRewarded(false);
  StepSeconds(2.5);
  EXPECT_EQ(data->Gold(), 5);
  // The stored time must stay 0, since writing it for an unwatched ad would start a cooldown
  // without a gift.
  EXPECT_EQ(data->playerData.timeCdWatchAds, 0);
  EXPECT_TRUE(store->watchAdsBtn->interactable);
  EXPECT_FALSE(store->coolingDown());
}

// ---------------------------------------------------------------- closing

TEST_F(StoreTest, ClosingLeavesTheGoldNotificationAndRefreshesTheHomeBadges) {
  SetLadder(kThreeSteps);
  SetGold(50);
  BuildStore();
  PlayerData& record = data->playerData;
  record.halloweenEventList.push_back(HalloweenEventData{{7, 10, EventType::TotalScore, RewardType::Coin, {5}}});
  // The player's value for the event starts at 0, so the task is not yet done when the store
  // opens.
  record.playerEventDatas.push_back(PlayerEventData{EventType::TotalScore, 0});
  OpenReady();
  store->watchAdsBtn->Click();
  AnswerRewarded(true);
  StepSeconds(2.5);
  // The value is written straight into the record while the store is open, so the home badge has
  // to pick it up when the store closes.
  record.playerEventDatas.front().value = 10;

  store->backBtn->Click();
  StepSeconds(0.5);
  EXPECT_FALSE(store->IsShowing());
  EXPECT_TRUE(home->eventBtn->IsOnNotifiIcon()) << "the event task done meanwhile shows";
  EXPECT_FALSE(home->shopBtn->IsOnNotifiIcon()) << "the ad gift is cooling down";
  data->SetGold(999);
  // The label keeps the amount from before closing: 50 plus the first step's gift of 10.
  EXPECT_EQ(Text(store->goldTxt), "60") << "a closed store does not follow the gold";
  EXPECT_FALSE(house->activeSelf()) << "opened from the home screen, it returns there";

  // The whole cooldown passes with the store closed. Opening and closing it again must then bring
  // the shop badge back.
  engine::WallClock::Advance(300.0);
  store->Show();
  Step(1);
  store->Hide();
  StepSeconds(0.5);
  EXPECT_TRUE(home->shopBtn->IsOnNotifiIcon());
}

TEST_F(StoreTest, OpenedFromTheHouseItReturnsToTheHouse) {
  SetLadder(kThreeSteps);
  BuildStore();
  house->SetActive(true);
  store->Show();
  EXPECT_TRUE(store->fromCapyHouse);
  // The house is switched off by hand after the store has noted where it was opened from, so its
  // being active at the end has to come from closing the store.
  house->SetActive(false);
  Step(1);
  store->backBtn->Click();
  StepSeconds(0.5);
  EXPECT_TRUE(house->activeSelf());
  EXPECT_FALSE(store->IsShowing());
}

}  // namespace
