/*
 * Pins down the saved form of the player record and how forgiving its reader is. WritePlayerData
 * turns a record into JSON text, and ReadPlayerData gives back a record, a flag telling whether
 * the text was usable at all, and a list of problems. Damage is contained as narrowly as possible:
 * a bad member falls back to its default and is reported while its neighbours are kept, and only a
 * text that is not a JSON object costs the whole record.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/PlayerData.h"

namespace {

TEST(PlayerDataFormat, FreshRecordIsWrittenCompactInFieldOrderWithDefaults) {
  std::string text = WritePlayerData(PlayerData{});
  EXPECT_EQ(text.find(' '), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check that also fixes the order of the first members.
  EXPECT_EQ(text.rfind("{\"gold\":0,\"level\":0,\"nickname\":\"Capybara\",\"vibrations\":true,\"collections\":[],", 0),
            0u);
  EXPECT_NE(text.find("\"ranking\":{\"uid\":null,\"displayName\":null,\"avatarId\":0,\"accId\":0,\"toolId\":0,"
                      "\"score\":0,\"rank\":0,\"country\":null}"),
            std::string::npos);
  EXPECT_NE(text.find("\"rankingFetchTime\":0.0,"), std::string::npos);
  EXPECT_NE(text.find("\"ACCESSORY_SKIN\":\"300\",\"THEME\":\"500\",\"TOOL\":\"1000\","), std::string::npos);

  // The ordered JSON type keeps members in the order of the text, which the first and last key
  // checks rely on. Adding a member to the record changes the count here.
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
  EXPECT_EQ(parsed.size(), 47u);
  EXPECT_EQ(parsed.begin().key(), "gold");
  EXPECT_EQ((--parsed.end()).key(), "choseAge");
}

TEST(PlayerDataFormat, RoundTripKeepsEveryKindOfMember) {
  PlayerData data;
  data.gold = 120;
  data.collections.push_back(
      {7, "cat_7", "Sailor", SaveDataItem::ItemStatus::HasUsed, ItemType::PlayerSkin, ItemUnlockType::HighestScore});
  // One entry with nothing but defaults, then given a list of its own, covers nesting two levels
  // deep.
  data.halloweenEventList.push_back({});
  data.halloweenEventList.back().reward = {50, 2};
  data.playerEventDatas.push_back({EventType::HighScore, 80});
  data.ranking.uid = "u1";
  data.timeCdWatchAds = 1798000000;
  data.rankingFetchTime = 2.5;

  PlayerDataReadResult read = ReadPlayerData(WritePlayerData(data));
  ASSERT_TRUE(read.readable);
  EXPECT_TRUE(read.problems.empty());
  // Writing both records again compares every written member at once, without needing an equality
  // operator on the record.
  EXPECT_EQ(WritePlayerData(read.data), WritePlayerData(data));
  EXPECT_EQ(read.data.collections.at(0).status, SaveDataItem::ItemStatus::HasUsed);
  EXPECT_EQ(read.data.halloweenEventList.at(0).reward, (std::vector<int>{50, 2}));
  EXPECT_EQ(read.data.ranking.uid, "u1");
  EXPECT_FALSE(read.data.ranking.country.has_value());
}

TEST(PlayerDataFormat, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  // The unknown member holds an object, so the reader has to pass over a whole nested value
  // without reporting a problem.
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
  // Besides empty, broken and cut-off texts, this includes valid JSON whose top level is null, an
  // array or a number. None of them is an object, so readable is false and the defaults remain.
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
  // Three problems for four unusable values: the text in gold, the text in the entry's id and the
  // oversized level are reported, while a null nickname quietly leaves the default. The entry
  // itself survives with its name.
  EXPECT_EQ(read.problems.size(), 3u);
}

// A number is checked against its field before it is converted: a double or a 64-bit
// integer that does not fit must never reach the cast.
TEST(PlayerDataFormat, NumbersOutOfTheirFieldsRangeKeepDefaultsAndAreReported) {
  // The values sit just outside or far beyond their fields: 3000000000 is above the 32-bit maximum
  // of 2147483647, -2147483649 is one below the minimum, and 1e19 is above the 64-bit maximum of
  // about 9.2e18. Three numbers are fine: 12, 1e308 in a double field, and 3.0, which is a whole
  // number.
  PlayerDataReadResult read = ReadPlayerData(
      R"({"gold":1e300,"level":-1e300,"highScore":3000000000,"totalScore":12,"timeCdWatchAds":1e19,)"
      R"("dayLoginCount":-2147483649,"buyShopCount":18446744073709551615,"rankingFetchTime":1e308,)"
      R"("collections":[{"id":1e300,"name":"cat_2","status":1e20}],"ranking":{"score":-1e23},"lastDayLogin":3.0})");
  ASSERT_TRUE(read.readable);
  const PlayerData fresh;
  EXPECT_EQ(read.data.gold, 0);
  EXPECT_EQ(read.data.level, 0);
  EXPECT_EQ(read.data.highScore, 0);
  EXPECT_EQ(read.data.totalScore, 12);
  EXPECT_EQ(read.data.timeCdWatchAds, 0);
  EXPECT_EQ(read.data.dayLoginCount, fresh.dayLoginCount);
  EXPECT_EQ(read.data.buyShopCount, 0);
  EXPECT_EQ(read.data.rankingFetchTime, 1e308);
  ASSERT_EQ(read.data.collections.size(), 1u);
  EXPECT_EQ(read.data.collections[0].id, 0);
  EXPECT_EQ(read.data.collections[0].name, "cat_2");
  EXPECT_EQ(read.data.ranking.score, 0);
  EXPECT_EQ(read.data.lastDayLogin, 3);
  // Six top-level members, the id and status of the collection entry, and the ranking score make
  // nine.
  EXPECT_EQ(read.problems.size(), 9u);
  for (const std::string& problem : read.problems)
    EXPECT_NE(problem.find("out of range"), std::string::npos) << problem;
}

TEST(PlayerDataFormat, ABadUtf8ByteCostsOnlyTheTextItSitsIn) {
  // The literal is split after \xC3 because the following b and a are hex digits and would
  // otherwise be read as part of the escape.
  PlayerDataReadResult read = ReadPlayerData(
      "{\"gold\":20,\"nickname\":\"Capy\xFF\xC3"
      "bara\",\"PLAYER_SKIN\":\"cat_2\",\"highScore\":40}");
  ASSERT_TRUE(read.readable);
  EXPECT_EQ(read.data.gold, 20);
  EXPECT_EQ(read.data.nickname, "Capybara");
  EXPECT_EQ(read.data.PLAYER_SKIN, "cat_2");
  EXPECT_EQ(read.data.highScore, 40);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_NE(read.problems[0].find("nickname"), std::string::npos) << read.problems[0];

  // In the other direction the writer replaces the bad byte with U+FFFD, the bytes EF BF BD, so
  // the saved text is valid and reads back without problems.
  PlayerData withBadText;
  withBadText.nickname = "Capy\xFF";
  withBadText.gold = 7;
  PlayerDataReadResult again = ReadPlayerData(WritePlayerData(withBadText));
  EXPECT_TRUE(again.problems.empty());
  EXPECT_EQ(again.data.gold, 7);
  EXPECT_EQ(again.data.nickname, "Capy\xEF\xBF\xBD");
}

// The value fits an int, so this is a rule about gold itself and not the range check; the message
// differs accordingly.
TEST(PlayerDataFormat, NegativeGoldCountsAsZeroAndIsReported) {
  PlayerDataReadResult read = ReadPlayerData(R"({"gold":-5,"highScore":9})");
  ASSERT_TRUE(read.readable);
  EXPECT_EQ(read.data.gold, 0);
  EXPECT_EQ(read.data.highScore, 9);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_NE(read.problems[0].find("gold is negative"), std::string::npos) << read.problems[0];
}

}  // namespace
