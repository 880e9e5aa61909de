/*
 * Feeds small JSON texts to the catalogue parsers and pins down how they treat bad input. There
 * are two grades of failure. Text of the wrong shape, or a number that does not fit its field,
 * fails the whole catalogue and returns an error with no entries. A well-formed challenge level or
 * event task that breaks a rule is left out alone, with one error line in the log, and its
 * neighbours are kept. Tests of the second kind collect the log through an observer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Catalogues.h"
#include "engine/Log.h"

namespace {

// The first entry spells its member "Name" and has no count; the second carries a member that no
// field takes, which must not fail the parse.
TEST(Catalogues, ItemsReadWithMissingMembersAtZeroAndNamesIgnoringCase) {
  auto items =
      ParseItemCatalogue("ItemData", R"([{"id":506,"Name":"506","type":4,"unlocktype":6,"displayname":"Pumpkin"},
      {"id":1,"name":"cat_1","type":1,"unlocktype":1,"count":0,"extra":true}])");
  ASSERT_FALSE(items.error.has_value());
  ASSERT_EQ(items.entries.size(), 2u);
  EXPECT_EQ(items.entries[0].name, "506");
  EXPECT_EQ(items.entries[0].type, ItemType::Theme);
  EXPECT_EQ(items.entries[0].count, 0);
  EXPECT_EQ(items.entries[1].unlocktype, ItemUnlockType::HighestScore);
}

TEST(Catalogues, MalformedTextsAreErrorsNamingTheResource) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Positions count from 0 and name the first bad element. In [{"price":10},2] the first entry is
  // good, yet the result is empty because element 1 is a number.
  for (const Case& bad :
       {Case{"", "is not valid JSON"}, Case{"{}", "is not a JSON array"}, Case{"[1]", "element 0 is not an object"},
        Case{R"([{"price":"ten"}])", "[0].price"}, Case{R"([{"price":10},2])", "element 1 is not an object"},
        Case{R"([{"price":10},{"ad":"x"}])", "[1].ad"}}) {
    auto shop = ParseShopCatalogue("ShopData", bad.text);
    ASSERT_TRUE(shop.error.has_value()) << bad.text;
    EXPECT_TRUE(shop.entries.empty()) << "an error gives no entries: " << bad.text;
    EXPECT_EQ(shop.error->resource, "ShopData");
    EXPECT_NE(shop.error->message.find(bad.message), std::string::npos) << shop.error->message;
  }
}

TEST(Catalogues, ChallengeLevelsNeedEqualPerPieceLists) {
  auto good =
      ParseChallengeCatalogue("ChallengeData/CrowModeData",
                              R"([{"id":1,"blocks":[0,1],"startSide":[0,1],"slideTime":[1.5,2],"startTime":[0,0.5]}])");
  ASSERT_FALSE(good.error.has_value());
  EXPECT_FLOAT_EQ(good.entries[0].slideTime[0], 1.5f);
  struct Case {
    const char* level;
    const char* problem;
  };
  // Each level breaks one rule only: one startSide for two blocks, a piece code of -1, a slideTime
  // of -1. That way the expected problem is the only one to report.
  const Case cases[] = {
      {R"({"id":2,"blocks":[0,1],"startSide":[0],"slideTime":[1,1],"startTime":[0,0]})", "level 2 has per-piece lists"},
      {R"({"id":3,"blocks":[0,-1],"startSide":[0,1],"slideTime":[1,1],"startTime":[0,0]})",
       "level 3 has an unknown piece code -1"},
      {R"({"id":4,"blocks":[0,1],"startSide":[0,1],"slideTime":[1,-1],"startTime":[0,0]})",
       "level 4 has a negative time"},
  };
  const std::string good1 = R"({"id":1,"blocks":[0],"startSide":[0],"slideTime":[1],"startTime":[0]})";
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    // SetObserver returns the observer it displaces. That one is put back right after the parse,
    // before any ASSERT can leave the test while the lambda still refers to the local errors.
    auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) errors.emplace_back(line);
    });
    auto mixed = ParseChallengeCatalogue("ChallengeData/CrowModeData", "[" + good1 + "," + c.level + "]");
    engine::Log::SetObserver(previous);
    EXPECT_FALSE(mixed.error.has_value()) << c.level;
    ASSERT_EQ(mixed.entries.size(), 1u) << "the bad level is left out, the good one kept: " << c.level;
    EXPECT_EQ(mixed.entries[0].id, 1);
    ASSERT_EQ(errors.size(), 1u) << c.level;
    EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("CrowModeData"), std::string::npos) << errors[0];
  }
}

TEST(Catalogues, EventTasksKeepTheirRewardLists) {
  // In the text the enums are plain numbers: type 1 reads as HighScore and rewardType 2 as
  // TofuSkin.
  auto tasks = ParseHalloweenCatalogue("EventData", R"([{"id":3,"value":500,"type":1,"rewardType":2,"reward":[19]}])");
  ASSERT_FALSE(tasks.error.has_value());
  EXPECT_EQ(tasks.entries[0].type, EventType::HighScore);
  EXPECT_EQ(tasks.entries[0].rewardType, RewardType::TofuSkin);
  EXPECT_EQ(tasks.entries[0].reward, (std::vector<int>{19}));
}

TEST(Catalogues, EventTasksOfAnUnknownTypeOrWithoutRewardAreSkippedWithOneLineEach) {
  std::vector<std::string> errors;
  engine::Log::SetObserver([&errors](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  // Task 2 has a type outside the enum and task 3 an empty reward list, so tasks 1 and 4 remain,
  // in their order. The error lines follow the order of the text too.
  auto tasks = ParseChristmasCatalogue("ChristmasData", R"([{"id":1,"value":10,"type":0,"reward":[5]},
      {"id":2,"value":10,"type":7,"reward":[5]}, {"id":3,"value":10,"type":1,"reward":[]},
      {"id":4,"value":10,"type":1,"rewardType":1,"reward":[19]}])");
  // The observer refers to errors, which dies with the test, so it is removed before the first
  // ASSERT that could return early.
  engine::Log::SetObserver(nullptr);
  ASSERT_FALSE(tasks.error.has_value());
  ASSERT_EQ(tasks.entries.size(), 2u);
  EXPECT_EQ(tasks.entries[0].id, 1);
  EXPECT_EQ(tasks.entries[1].id, 4);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("ChristmasData: event task 2 has unknown type 7"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("event task 3 has no reward"), std::string::npos) << errors[1];
}

// These are all valid JSON numbers that their fields cannot hold. 4294967296 is 2 to the 32nd,
// which cut down to 32 bits would turn into day 0 without a trace. Converting a floating-point
// number to an integer type that cannot hold it is undefined in C++, so the range has to be
// checked before the conversion.
TEST(Catalogues, NumbersOutOfTheirFieldsRangeAreErrorsNotConversions) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& bad : {Case{R"([{"id":1e300}])", "[0].id is out of range"},
                          Case{R"([{"id":1,"count":-1e19}])", "[0].count is out of range"},
                          Case{R"([{"id":1,"day":4294967296}])", "[0].day is out of range"},
                          Case{R"([{"id":1,"type":1e10}])", "[0].type is out of range"}}) {
    auto items = ParseItemCatalogue("ItemData", bad.text);
    ASSERT_TRUE(items.error.has_value()) << bad.text;
    EXPECT_NE(items.error->message.find(bad.message), std::string::npos) << items.error->message;
  }
  auto rewards = ParseWinRewardCatalogue("WinRewardData", R"([{"level":1,"gold":1e23}])");
  ASSERT_TRUE(rewards.error.has_value());
  EXPECT_NE(rewards.error->message.find("[0].gold"), std::string::npos) << rewards.error->message;
  auto level = ParseChallengeCatalogue(
      "ChallengeData/SpaceModeData", R"([{"id":1,"blocks":[0],"startSide":[0],"slideTime":[1e300],"startTime":[0]}])");
  // A time out of range fails the whole catalogue, unlike a negative time, which only drops its
  // level.
  ASSERT_TRUE(level.error.has_value());
  EXPECT_NE(level.error->message.find("[0].slideTime[0] is out of range"), std::string::npos) << level.error->message;
  auto tasks = ParseChristmasCatalogue("ChristmasData", R"([{"id":1,"reward":[1e300]}])");
  ASSERT_TRUE(tasks.error.has_value());
  EXPECT_NE(tasks.error->message.find("[0].reward[0]"), std::string::npos) << tasks.error->message;
}

}  // namespace
