/*
 * Checks the rules that turn a player's scores, login days and gold into unlocked items, gifts,
 * hints and store prices. The cases build a short item list and a player record by hand, call
 * ItemUnlocking on them, and read the outcome from the record's collections or from the returned
 * value. The record carries state from one call to the next: what one call stores in it decides
 * what a later one may hand out, so the order of calls within a case matters.
 */
#include <gtest/gtest.h>

#include "data/ItemUnlocking.h"

namespace {

using Status = SaveDataItem::ItemStatus;

// Count and day default to 0, so a case spells out only the numbers its rule needs. The suffix
// keeps the sixth member different from the name, so a check on a stored name would notice if the
// two were swapped.
ItemData Item(int id, const std::string& name, ItemType type, ItemUnlockType unlock, int count = 0, int day = 0) {
  return ItemData{id, name, type, unlock, count, name + " shown", day};
}

// A missing entry counts as Locked, so a Locked expectation holds both for an item without an
// entry and for one stored with that status.
Status StatusOf(PlayerData& data, int id) {
  SaveDataItem* entry = ItemUnlocking::FindEntry(data, id);
  return entry ? entry->status : Status::Locked;
}

TEST(ItemUnlocking, ScoreThresholdIsStrict) {
  std::vector<ItemData> items{Item(5, "cat_5", ItemType::PlayerSkin, ItemUnlockType::HighestScore, 100)};
  PlayerData data;
  ItemUnlocking::ApplyScoreRule(data, items, ItemUnlockType::HighestScore, 100);
  EXPECT_EQ(StatusOf(data, 5), Status::Locked);
  // One point above the threshold is the smallest score that unlocks: 100 against 100 stays
  // locked, 101 does not.
  ItemUnlocking::ApplyScoreRule(data, items, ItemUnlockType::HighestScore, 101);
  EXPECT_EQ(StatusOf(data, 5), Status::HasUnlocked);
  EXPECT_EQ(data.collections[0].name, "cat_5");
  EXPECT_EQ(data.collections[0].unlockType, ItemUnlockType::HighestScore);
}

TEST(ItemUnlocking, FreeItemsOfAFreshRecordAreOwnedAndTheWornOneUsed) {
  // All three items cost 0, and with a score of 0 the strict comparison 0 > 0 alone would leave
  // them locked. A fresh record has to own them anyway, with tofu 113 and theme 500 in use and
  // tofu 114 merely claimed.
  std::vector<ItemData> items{Item(113, "tofu_13", ItemType::TofuSkin, ItemUnlockType::TotalScore, 0),
                              Item(114, "tofu_14", ItemType::TofuSkin, ItemUnlockType::TotalScore, 0),
                              Item(500, "500", ItemType::Theme, ItemUnlockType::TotalScore, 0)};
  PlayerData data;
  ItemUnlocking::ApplyScoreRule(data, items, ItemUnlockType::TotalScore, 0);
  EXPECT_EQ(StatusOf(data, 113), Status::HasUsed);
  EXPECT_EQ(StatusOf(data, 114), Status::HasClaim);
  EXPECT_EQ(StatusOf(data, 500), Status::HasUsed);

  // With a total of 40 the ordinary comparison 40 > 0 holds, so the same free item ends as
  // HasUnlocked instead of HasClaim.
  PlayerData veteran;
  ItemUnlocking::ApplyScoreRule(veteran, items, ItemUnlockType::TotalScore, 40);
  EXPECT_EQ(StatusOf(veteran, 114), Status::HasUnlocked);
}

TEST(ItemUnlocking, StartingItemsAreClaimedAndRaisedFromUnlocked) {
  std::vector<ItemData> items{Item(300, "300", ItemType::AccessorySkin, ItemUnlockType::OwnedFromStart),
                              Item(36, "cat_36", ItemType::PlayerSkin, ItemUnlockType::PetBox),
                              Item(506, "506", ItemType::Theme, ItemUnlockType::Event),
                              Item(20, "cat_20", ItemType::PlayerSkin, ItemUnlockType::Collect)};
  PlayerData data;
  // Item 506 already has an entry, so the grant must raise that entry's status; the other items
  // start without one. Item 20 is the counterexample, as its Collect type is not a starting one.
  data.collections.push_back({506, "506", "", Status::HasUnlocked, ItemType::Theme, ItemUnlockType::Event});
  ItemUnlocking::GrantStartingItems(data, items);
  EXPECT_EQ(StatusOf(data, 300), Status::HasClaim);
  EXPECT_EQ(StatusOf(data, 36), Status::HasClaim);
  EXPECT_EQ(StatusOf(data, 506), Status::HasClaim);
  EXPECT_EQ(StatusOf(data, 20), Status::Locked);
}

TEST(ItemUnlocking, DailyCheckHandsOutTheMostRecentDueGiftOnly) {
  std::vector<ItemData> gifts{Item(1, "gold", ItemType::None, ItemUnlockType::DailyLogin, 50, 3),
                              Item(10, "cat_10", ItemType::PlayerSkin, ItemUnlockType::DailyLogin, 2, 2),
                              Item(11, "cat_11", ItemType::PlayerSkin, ItemUnlockType::DailyLogin, 4, 4)};
  PlayerData data;
  // On day 4 the gifts of days 2 and 4 are due. The later day goes first, and handing a skin out
  // records it, which is why the next call moves on to cat_10 and the third finds nothing.
  data.dayLoginCount = 4;
  auto first = ItemUnlocking::DueDailyGift(data, gifts);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->name, "cat_11");
  auto second = ItemUnlocking::DueDailyGift(data, gifts);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->name, "cat_10");  // a missed skin stays due; the day-3 gold is not
  EXPECT_FALSE(ItemUnlocking::DueDailyGift(data, gifts).has_value());
  EXPECT_EQ(StatusOf(data, 10), Status::HasUnlocked);
  EXPECT_EQ(data.collections.back().type, ItemType::PlayerSkin);
}

TEST(ItemUnlocking, GoldGiftIsDueOnlyOnItsDayUntilTaken) {
  std::vector<ItemData> gifts{Item(1, "gold", ItemType::None, ItemUnlockType::DailyLogin, 50, 3)};
  PlayerData data;
  data.dayLoginCount = 3;
  EXPECT_TRUE(ItemUnlocking::DueDailyGift(data, gifts).has_value());
  // A nonzero claimed amount marks the day's gold as taken. Setting it back to 0 below shows that
  // on day 4 it is the day, not the claim, that rules the gold out.
  data.curDailyCointClaim = 50;
  EXPECT_FALSE(ItemUnlocking::DueDailyGift(data, gifts).has_value());
  data.curDailyCointClaim = 0;
  data.dayLoginCount = 4;
  EXPECT_FALSE(ItemUnlocking::DueDailyGift(data, gifts).has_value());
  // Gold never becomes a collection entry, unlike a skin gift.
  EXPECT_TRUE(data.collections.empty());
}

TEST(ItemUnlocking, HintsGiveTheirTextsAndClampedProgress) {
  PlayerData data;
  data.highScore = 50;
  data.totalScore = 900;
  data.dayLoginCount = -1;
  struct Case {
    ItemUnlockType type;
    int count;
    const char* text;
    bool bar;
    float progress;
  };
  // Progress is the player's value over the item's count, held within 0 and 1: 50 / 200 gives
  // 0.25, 900 / 300 would be 3 and becomes 1, and the login count of -1 over 4 becomes 0. The
  // texts are compared exactly, including the leading space of the login hint.
  for (const Case& c : {Case{ItemUnlockType::HighestScore, 200, "Reach 200 score to unlock", true, 0.25f},
                        Case{ItemUnlockType::TotalScore, 300, "Reach 300 total score to unlock", true, 1.0f},
                        Case{ItemUnlockType::DailyLogin, 4, " Login 4 day to unlock", true, 0.0f},
                        Case{ItemUnlockType::Collect, 0, "Unlock randomly while playing", false, 0.0f},
                        Case{ItemUnlockType::Hotel, 0, "Coming soon...", false, 0.0f},
                        Case{ItemUnlockType::Challenge, 2, "Complete challenges to unlock", false, 0.0f}}) {
    auto hint = ItemUnlocking::HintFor(data, Item(9, "x", ItemType::PlayerSkin, c.type, c.count));
    EXPECT_EQ(hint.text, c.text);
    EXPECT_EQ(hint.showProgress, c.bar) << c.text;
    EXPECT_FLOAT_EQ(hint.progress, c.progress) << c.text;
  }
  auto shop = ItemUnlocking::HintFor(data, Item(9, "x", ItemType::PlayerSkin, ItemUnlockType::Shop));
  EXPECT_TRUE(shop.text.empty());
  EXPECT_TRUE(shop.showStoreButton);
}

TEST(ItemUnlocking, StoreLadderStepIsClamped) {
  std::vector<ShopData> ladder{{100, 10}, {200, 20}, {300, 30}};
  PlayerData data;
  // Seven purchases lie past the three steps, so the last one, priced 300, stays in force. Gold
  // equal to the price is enough, 299 is not, and an empty ladder means nothing can be bought.
  data.buyShopCount = 7;
  data.gold = 299;
  EXPECT_EQ(ItemUnlocking::CurrentShopStep(data, ladder)->price, 300);
  EXPECT_FALSE(ItemUnlocking::HaveEnoughGoldToBuyShop(data, ladder));
  data.gold = 300;
  EXPECT_TRUE(ItemUnlocking::HaveEnoughGoldToBuyShop(data, ladder));
  EXPECT_FALSE(ItemUnlocking::HaveEnoughGoldToBuyShop(data, {}));
}

}  // namespace
