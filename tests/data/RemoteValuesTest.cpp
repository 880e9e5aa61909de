/*
 * Checks how remotely supplied JSON becomes typed values through DecodeRemoteValue. It separates
 * two kinds of bad input: a number too large for its field costs only that field and is named in
 * the optional list, while a value of the wrong shape discards the whole result in favour of the
 * caller's fallback. Using an empty optional as the fallback makes the second case visible.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/RecordFields.h"
#include "services/AdConfigParam.h"
#include "services/FirebaseController.h"
#include "ui/RankingBoard.h"

namespace {

// The remote values the game decodes: one number too large for its field keeps that
// field's default and is named, instead of being converted.
TEST(RemoteValues, TheAdPolicyKeepsTheDefaultOfANumberOutOfRangeOnly) {
  std::vector<std::string> outOfRange;
  auto policy = DecodeRemoteValue<std::optional<AdConfigParam>>(
      R"({"interGap":1e23,"appOpenGap":-3000000000,"blockCount":7,"baitRate":1e300,"showInter":true})", std::nullopt,
      &outOfRange);
  ASSERT_TRUE(policy);
  // 25 and 20 are the fields' own defaults, not clamped limits: -3000000000 does not become the
  // smallest int. The names are listed in the order interGap, appOpenGap, baitRate.
  EXPECT_EQ(policy->interGap, 25);
  EXPECT_EQ(policy->appOpenGap, 20);
  EXPECT_EQ(policy->blockCount, 7);
  EXPECT_EQ(policy->baitRate, 0.0f);
  EXPECT_TRUE(policy->showInter);
  EXPECT_EQ(outOfRange, (std::vector<std::string>{"interGap is out of range", "appOpenGap is out of range",
                                                  "baitRate is out of range"}));
}

TEST(RemoteValues, ValuesOfTheWrongShapeStillGiveTheFallback) {
  // The fraction 2.5 for an integer field is a wrong shape rather than a range problem, so it also
  // loses the whole policy and leaves the list empty.
  for (const char* text : {R"({"interGap":"soon"})", "[1, 2]", R"({"blockCount":2.5})", "{not json"}) {
    std::vector<std::string> outOfRange;
    auto policy = DecodeRemoteValue<std::optional<AdConfigParam>>(text, std::nullopt, &outOfRange);
    EXPECT_FALSE(policy) << text;
    EXPECT_TRUE(outOfRange.empty()) << text;
  }
  EXPECT_FALSE(DecodeRemoteValue<std::optional<std::vector<RankingDataFake>>>(R"([{"country":"us"}])", std::nullopt))
      << "a country needs its points";
  // One element of the wrong type rejects the entire list; the valid "a" is not kept.
  EXPECT_EQ(DecodeRemoteValue<std::vector<std::string>>(R"(["a", 5])", {"fallback"}),
            std::vector<std::string>{"fallback"});
}

TEST(RemoteValues, RankingsCountPointsAndScoresOutOfRangeAsZero) {
  std::vector<std::string> outOfRange;
  auto countries = DecodeRemoteValue<std::optional<std::vector<RankingDataFake>>>(
      R"([{"country":"us","point":1e23},{"country":"jp","point":800}])", std::nullopt, &outOfRange);
  ASSERT_TRUE(countries);
  ASSERT_EQ(countries->size(), 2u);
  EXPECT_EQ((*countries)[0].point, 0);
  EXPECT_EQ((*countries)[1].point, 800);
  // Inside a list the name carries the element's index, so the faulty row can be found.
  EXPECT_EQ(outOfRange, std::vector<std::string>{"[0].point is out of range"});

  outOfRange.clear();
  auto players = DecodeRemoteValue<std::optional<std::vector<RankingUser>>>(
      R"([{"uid":"a","score":-1e23,"avatarId":4294967296,"rank":2},{"uid":"b","score":90}])", std::nullopt,
      &outOfRange);
  ASSERT_TRUE(players);
  ASSERT_EQ(players->size(), 2u);
  EXPECT_EQ((*players)[0].score, 0);
  // 4294967296 is 2^32, whose low 32 bits are all zero, so a plain conversion could give 0 as
  // well. The count of two below is what shows that the value was caught.
  EXPECT_EQ((*players)[0].avatarId, 0);
  EXPECT_EQ((*players)[0].rank, 2);
  EXPECT_EQ((*players)[1].score, 90);
  EXPECT_EQ(outOfRange.size(), 2u);
}

}  // namespace
