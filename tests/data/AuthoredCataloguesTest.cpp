/*
 * Runs the game's own parsers over the catalogue files in the asset directory and checks the data
 * rather than the parsing. It covers the names that other code refers to, unique ids, agreement
 * between the daily gifts and the items, and how many entries the event and challenge lists hold.
 * ReadAsset() supplies the text, and each parser returns its entries together with an optional
 * error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "data/Catalogues.h"

namespace {

// The name has no extension and may include a subfolder, as in "ChallengeData/CrowModeData". A
// file that cannot be opened gives an empty text, which is not valid JSON.
std::string ReadAsset(const std::string& name) {
  std::ifstream file(std::string(CAPY_ASSET_DIR) + "/" + name + ".json");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool HasItem(const std::vector<ItemData>& items, const std::string& name, ItemType type) {
  return std::any_of(items.begin(), items.end(),
                     [&](const ItemData& item) { return item.name == name && item.type == type; });
}

TEST(AuthoredCatalogues, HoldTheItemsTheRecordDefaultsAndChallengesNeed) {
  auto items = ParseItemCatalogue("ItemData", ReadAsset("ItemData"));
  ASSERT_FALSE(items.error.has_value()) << items.error->message;
  EXPECT_TRUE(HasItem(items.entries, "cat_1", ItemType::PlayerSkin));
  EXPECT_TRUE(HasItem(items.entries, "tofu_13", ItemType::TofuSkin));
  EXPECT_TRUE(HasItem(items.entries, "300", ItemType::AccessorySkin));
  EXPECT_TRUE(HasItem(items.entries, "500", ItemType::Theme));
  EXPECT_TRUE(HasItem(items.entries, "506", ItemType::Theme));
  EXPECT_TRUE(HasItem(items.entries, "1000", ItemType::Item));
  for (int skin = 19; skin <= 23; ++skin)
    EXPECT_TRUE(HasItem(items.entries, "tofu_" + std::to_string(skin), ItemType::TofuSkin));

  std::set<int> ids;
  for (const ItemData& item : items.entries) {
    // insert() reports false in second when the id is already in the set, so each repeated id is
    // named.
    EXPECT_TRUE(ids.insert(item.id).second) << "duplicate id " << item.id;
    if (item.type == ItemType::AccessorySkin || item.type == ItemType::Theme) {
      // Accessories and themes are named by their id in decimal: id 506 must be named "506".
      EXPECT_EQ(item.name, std::to_string(item.id));
    }
  }
  std::set<ItemUnlockType> unlockTypes;
  for (const ItemData& item : items.entries) unlockTypes.insert(item.unlocktype);
  // Counts the distinct values in use, so the test fails when the last item of one unlock type
  // goes or a new type comes in.
  EXPECT_EQ(unlockTypes.size(), 10u);
}

TEST(AuthoredCatalogues, DailyGiftsMatchTheItemsAndGoldAmountsDiffer) {
  auto items = ParseItemCatalogue("ItemData", ReadAsset("ItemData"));
  auto gifts = ParseItemCatalogue("DailyGiftData", ReadAsset("DailyGiftData"));
  ASSERT_FALSE(gifts.error.has_value());
  int previousGold = -1;
  for (const ItemData& gift : gifts.entries) {
    // Entries with id 1 are gold and are not looked up among the items. Each is compared with the
    // gold entry before it, even with other gifts in between: 50, 100, 50 passes, 50, 50 does not.
    if (gift.id == 1) {
      EXPECT_NE(gift.count, previousGold);
      previousGold = gift.count;
      continue;
    }
    auto match = std::find_if(items.entries.begin(), items.entries.end(),
                              [&](const ItemData& item) { return item.id == gift.id; });
    ASSERT_NE(match, items.entries.end()) << gift.name;
    EXPECT_EQ(match->name, gift.name);
    EXPECT_EQ(match->unlocktype, ItemUnlockType::DailyLogin);
  }
}

TEST(AuthoredCatalogues, EveryOtherCatalogueLoads) {
  // A failed parse gives no entries, so this one check covers errors as well.
  EXPECT_FALSE(ParseShopCatalogue("ShopData", ReadAsset("ShopData")).entries.empty());
  EXPECT_FALSE(ParseWinRewardCatalogue("WinRewardData", ReadAsset("WinRewardData")).error.has_value());
  EXPECT_EQ(ParseHalloweenCatalogue("EventData", ReadAsset("EventData")).entries.size(), 8u);
  EXPECT_EQ(ParseChristmasCatalogue("ChristmasData", ReadAsset("ChristmasData")).entries.size(), 8u);
  for (const char* mode : {"SpaceModeData", "CrowModeData", "GhostModeData", "SpikeModeData", "OceanModeData"}) {
    std::string resource = std::string("ChallengeData/") + mode;
    auto levels = ParseChallengeCatalogue(resource, ReadAsset(resource));
    ASSERT_FALSE(levels.error.has_value()) << resource;
    EXPECT_GE(levels.entries.size(), 12u) << resource;
  }
}

}  // namespace
