/*
 * Checks what the server hands out as remote config, against each kind of store. A test writes the
 * config file, starts the server and compares RemoteValues(), in which each value is a string,
 * even where the file holds an object or a number. RankingData is special: it is computed from the
 * stored documents unless the file pins it. Bad or unreadable files must leave a log line and a
 * running server that serves just the computed ranking.
 */
#include "StoreFixture.h"

#include "backend/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace backend_test {
namespace {

using RemoteConfigTest = StoreTest;

INSTANTIATE_TEST_SUITE_P(Stores, RemoteConfigTest, EveryStore(), StoreName);

TEST_P(RemoteConfigTest, TextValuesAsTheyStandOtherValuesAsCompactJson) {
  WriteConfig(R"({"values": {
        "AdConfigParam": {"blockCount": 12, "showAppOpen": true},
        "TestDevices": ["A1", "B2"],
        "GlobalRanking": "[{\"country\": \"VN\", \"point\": 5}]",
        "Plain": "hello",
        "Number": 3.5
    }})");
  StartServer();

  const nlohmann::json values = RemoteValues();
  EXPECT_EQ(values.at("AdConfigParam"), R"({"blockCount":12,"showAppOpen":true})");
  EXPECT_EQ(values.at("TestDevices"), R"(["A1","B2"])");
  // The value is already text in the file, so the spaces after its colons and commas survive;
  // parsing and dumping it again would remove them.
  EXPECT_EQ(values.at("GlobalRanking"), R"([{"country": "VN", "point": 5}])");
  EXPECT_EQ(values.at("Plain"), "hello");
  EXPECT_EQ(values.at("Number"), "3.5");
  for (const auto& [key, value] : values.items()) {
    EXPECT_TRUE(value.is_string()) << key;
  }
}

TEST_P(RemoteConfigTest, RankingDataIsTheTop50ByScoreOfTheStoredDocuments) {
  // Sixty sign-ins from one address are more than the default allowance lets through at once.
  WriteConfig(kManySignInsConfig);
  StartServer();
  std::vector<Credentials> users;
  for (int i = 0; i < 60; ++i) {
    users.push_back(SignIn());
    // Scores in a scrambled order so that insertion order cannot pass for ranking.
    const int score = (i * 37) % 60;
    // Since 37 and 60 share no factor, the scores are 0 to 59 with no repeats: 0, 37, 14, 51 and
    // so on. Without ties there is just one right order.
    ASSERT_EQ(
        Put(users.back().uid, DocumentFor(users.back().uid, score, std::string("P").append(std::to_string(i))).dump(),
            Bearer(users.back().token)),
        200);
  }

  const auto ranking = nlohmann::json::parse(RemoteValues().at("RankingData").get<std::string>());
  ASSERT_EQ(ranking.size(), 50u);
  for (std::size_t place = 0; place < ranking.size(); ++place) {
    const nlohmann::json& entry = ranking[place];
    // With 60 distinct scores the first place has 59 and the fiftieth has 10, while rank counts
    // from 1.
    EXPECT_EQ(entry.at("score"), 59 - static_cast<int>(place));
    EXPECT_EQ(entry.at("rank"), static_cast<int>(place) + 1);
    // Apart from the added rank, an entry must equal the stored document field by field, so rank
    // is taken out of a copy before comparing.
    const nlohmann::json stored = Get(entry.at("uid").get<std::string>());
    nlohmann::json withoutRank = entry;
    withoutRank.erase("rank");
    EXPECT_EQ(withoutRank, stored);
  }
}

TEST_P(RemoteConfigTest, RankingDataIsEmptyListWithoutDocuments) {
  StartServer();
  EXPECT_EQ(RemoteValues().at("RankingData"), "[]");
}

TEST_P(RemoteConfigTest, PinnedRankingDataWinsOverTheComputedOne) {
  WriteConfig(R"({"values": {"RankingData": [{"uid": "pinned", "score": 1}]}})");
  StartServer();
  const Credentials user = SignIn();
  // This document would lead a computed ranking, so the pinned list cannot pass by chance.
  ASSERT_EQ(Put(user.uid, DocumentFor(user.uid, 500).dump(), Bearer(user.token)), 200);

  // The keys come out sorted, score before uid, because nlohmann::json keeps object keys in order.
  EXPECT_EQ(RemoteValues().at("RankingData"), R"([{"score":1,"uid":"pinned"}])");
}

TEST_P(RemoteConfigTest, MalformedFilesFallBackToDefaultsWithALogLine) {
  // The brackets are balanced, so this text is valid JSON and its depth is the reason to refuse
  // it.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  const std::vector<std::pair<std::string, std::string>> files = {
      {"not JSON", "{\"values\": {"},
      {"not an object", "[1, 2, 3]"},
      {"values not an object", R"({"values": ["AdConfigParam"]})"},
      {"nested too deep", "{\"values\": {\"A\": " + deep + "}}"},
  };
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    // The log is captured anew in each pass and before the start, so a line from an earlier file
    // cannot satisfy the check.
    CapturedLog log;
    WriteConfig(text);
    StartServer();
    EXPECT_TRUE(log.Contains("config:"));
    const nlohmann::json values = RemoteValues();
    EXPECT_EQ(values, nlohmann::json({{"RankingData", "[]"}}));
    EXPECT_TRUE(client->Get("/probe"));
    // Ends this pass so that the next file gets a fresh server. GoogleTest calls TearDown again
    // after the test body, so it has to bear being run twice.
    TearDown();
  }
}

TEST_P(RemoteConfigTest, ExampleConfigurationIsServedWithoutComplaint) {
  // The test data folder lies two levels below the source root.
  const auto sourceRoot = std::filesystem::path(CAPY_TEST_DATA_DIR).parent_path().parent_path();
  std::ifstream example(sourceRoot / "backend" / "config.example.json");
  ASSERT_TRUE(example);
  WriteConfig(std::string(std::istreambuf_iterator<char>(example), std::istreambuf_iterator<char>()));
  CapturedLog log;
  StartServer();

  EXPECT_FALSE(log.Contains("[error]"));
  const nlohmann::json values = RemoteValues();
  // RankingData is not in need of a stored document here: without one it is "[]", which still
  // parses.
  for (const char* key : {"AdConfigParam", "TestDevices", "GlobalRanking", "RankingData"}) {
    EXPECT_TRUE(nlohmann::json::accept(values.at(key).get<std::string>())) << key;
  }
}

TEST_P(RemoteConfigTest, MissingFileIsLoggedAndTheServerStillStarts) {
  CapturedLog log;
  hasConfig = true;  // points at a file that was never written
  StartServer();
  EXPECT_TRUE(log.Contains("cannot read"));
  EXPECT_EQ(RemoteValues(), nlohmann::json({{"RankingData", "[]"}}));
}

}  // namespace
}  // namespace backend_test
