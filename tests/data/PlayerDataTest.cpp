#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/PlayerData.h"

namespace {

TEST(PlayerDataFormat, FreshRecordIsWrittenCompactInFieldOrderWithDefaults) {
  std::string text = WritePlayerData(PlayerData{});
  EXPECT_EQ(text.find(' '), std::string::npos);
  EXPECT_EQ(text.rfind("{\"gold\":0,\"level\":0,\"nickname\":\"Capybara\",\"vibrations\":true,\"collections\":[],", 0), 0u);
  EXPECT_NE(text.find("\"ranking\":{\"uid\":null,\"displayName\":null,\"avatarId\":0,\"accId\":0,\"toolId\":0,"
                      "\"score\":0,\"rank\":0,\"country\":null}"),
            std::string::npos);
  EXPECT_NE(text.find("\"rankingFetchTime\":0.0,"), std::string::npos);
  EXPECT_NE(text.find("\"ACCESSORY_SKIN\":\"300\",\"THEME\":\"500\",\"TOOL\":\"1000\","), std::string::npos);

  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
  EXPECT_EQ(parsed.size(), 47u);
  EXPECT_EQ(parsed.begin().key(), "gold");
  EXPECT_EQ((--parsed.end()).key(), "choseAge");
}

TEST(PlayerDataFormat, RoundTripKeepsEveryKindOfMember) {
  PlayerData data;
  data.gold = 120;
  data.collections.push_back({7, "cat_7", "Sailor", SaveDataItem::ItemStatus::HasUsed, ItemType::PlayerSkin,
                              ItemUnlockType::HighestScore});
  data.halloweenEventList.push_back({});
  data.halloweenEventList.back().reward = {50, 2};
  data.playerEventDatas.push_back({EventType::HighScore, 80});
  data.ranking.uid = "u1";
  data.timeCdWatchAds = 1798000000;
  data.rankingFetchTime = 2.5;

  PlayerDataReadResult read = ReadPlayerData(WritePlayerData(data));
  ASSERT_TRUE(read.readable);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(WritePlayerData(read.data), WritePlayerData(data));
  EXPECT_EQ(read.data.collections.at(0).status, SaveDataItem::ItemStatus::HasUsed);
  EXPECT_EQ(read.data.halloweenEventList.at(0).reward, (std::vector<int>{50, 2}));
  EXPECT_EQ(read.data.ranking.uid, "u1");
  EXPECT_FALSE(read.data.ranking.country.has_value());
}

TEST(PlayerDataFormat, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  PlayerDataReadResult read = ReadPlayerData(R"({"gold":5,"somethingNew":{"a":1},"PLAYER_SKIN":"cat_3"})");
  ASSERT_TRUE(read.readable);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.data.gold, 5);
  EXPECT_EQ(read.data.PLAYER_SKIN, "cat_3");
  EXPECT_EQ(read.data.ACCESSORY_SKIN, "300");
  EXPECT_EQ(read.data.dayLoginCount, -1);
  EXPECT_EQ(read.data.unlockedOceanLevel, 1);
}

TEST(PlayerDataFormat, MembersMatchIgnoringLetterCase) {
  PlayerDataReadResult read = ReadPlayerData(R"({"Gold":9,"player_skin":"cat_2"})");
  EXPECT_EQ(read.data.gold, 9);
  EXPECT_EQ(read.data.PLAYER_SKIN, "cat_2");
}

TEST(PlayerDataFormat, UnreadableTextsGiveAFreshRecord) {
  for (const char* text : {"", "null", "not json", "[1,2]", "{\"gold\":", "42"}) {
    PlayerDataReadResult read = ReadPlayerData(text);
    EXPECT_FALSE(read.readable) << text;
    EXPECT_EQ(read.data.gold, 0) << text;
    EXPECT_EQ(read.data.nickname, "Capybara") << text;
  }
}

TEST(PlayerDataFormat, MistypedMembersKeepDefaultsAndAreReported) {
  PlayerDataReadResult read =
      ReadPlayerData(R"({"gold":"lots","highScore":77,"collections":[{"id":"x","name":"cat_2"}],)"
                     R"("level":99999999999,"nickname":null})");
  ASSERT_TRUE(read.readable);
  EXPECT_EQ(read.data.gold, 0);
  EXPECT_EQ(read.data.highScore, 77);
  EXPECT_EQ(read.data.level, 0);
  EXPECT_EQ(read.data.nickname, "Capybara");
  ASSERT_EQ(read.data.collections.size(), 1u);
  EXPECT_EQ(read.data.collections[0].name, "cat_2");
  EXPECT_EQ(read.problems.size(), 3u);
}

}  // namespace
