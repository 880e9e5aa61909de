/*
 * Runs the leaderboard controller over real services with an embedded backend and checks when the
 * player's score is written, who is listed and how bad data is handled. A launch creates the
 * player record, the online front and the ranking controller in that order and waits until the
 * leaderboard is ready; quitting removes them and the services but keeps the data folder and
 * key-value store. A second launch in one test therefore finds the earlier record and backend
 * data. The later tests replace the list by hand or call the parsing and formatting functions
 * directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "OnlineGameFixture.h"
#include "backend/Server.h"
#include "backend/Storage.h"
#include "common/GameAssets.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Resources.h"
#include "services/FirebaseController.h"
#include "services/RankingController.h"
#include "ui/RankingItem.h"

namespace {

using engine::Log;
using online_test::LogLines;

std::string Entry(const std::string& uid, int score) {
  return nlohmann::json{{"uid", uid},     {"displayName", uid}, {"avatarId", 2},   {"accId", 301},
                        {"toolId", 1001}, {"score", score},     {"country", "jp"}, {"rank", 0}}
      .dump();
}

// The operator's configuration: the values, and the geolocation page's answer for the game.
std::string Config(nlohmann::json values = nlohmann::json::object()) {
  nlohmann::json geo = {{"default", {{"geoplugin_countryCode", "US"}, {"geoplugin_countryName", "United States"}}}};
  return nlohmann::json{{"values", std::move(values)}, {"geo", std::move(geo)}}.dump();
}

// The configuration with "RankingData" listing the given scores, best first.
std::string ValuesListing(const std::vector<int>& scores) {
  // The list goes in as a string value, JSON text within JSON. Scores {300, 200} become player0
  // with 300 and player1 with 200.
  std::string list = "[";
  for (std::size_t i = 0; i < scores.size(); ++i) {
    list += (i ? "," : "") + Entry("player" + std::to_string(i), scores[i]);
  }
  list += "]";
  return Config({{"RankingData", list}});
}

// The leaderboard's services over the embedded backend: the player record, the online
// front and the ranking controller, started as the boot starts them.
class RankingControllerTest : public OnlineGameTest {
 protected:
  void SetUp() override {
    OnlineGameTest::SetUp();
    // The store lies in the test's own folder, so the record outlives Quit but is not shared with
    // other tests.
    engine::KeyValueStore::Open(folder.path() / "prefs.sqlite3");
    UseGameAssets();
    engine::Audio::OpenSilent();
  }

  // The services stop before the store and the audio close.
  void TearDown() override {
    OnlineGameTest::TearDown();
    engine::Audio::Close();
    engine::KeyValueStore::Close();
    engine::Resources::RemoveRoot(CAPY_BINARY_DIR "/generated/assets");
  }

  // One launch of the game with the player's best score; the record stays between launches.
  void Launch(int highScore, const std::string& geolocationUrl = "") {
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    StepFrames(1);
    data->playerData.highScore = highScore;
    firebase = engine::GameObject::Create("FirebaseController")->AddComponent<FirebaseController>();
    auto* object = engine::GameObject::Create("RankingController");
    // The object stays inactive until geolocationUrl is set, so the controller does not start with
    // another address.
    object->SetActive(false);
    ranking = object->AddComponent<RankingController>();
    ranking->geolocationUrl = geolocationUrl;
    object->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return ranking->leaderboardReady; }));
    StepFrames(5);
  }

  // Destroys in the reverse order of creation, then steps a frame before the services go, so the
  // components are gone while the services they use still exist.
  void Quit() {
    for (engine::Component* service : std::vector<engine::Component*>{ranking, firebase, data}) {
      engine::Destroy(service->gameObject());
    }
    StepFrames(1);
    services.reset();
  }

  // Valid only between StartServices and Quit, and only with the embedded backend.
  backend::Storage& storage() { return services->embeddedServer()->GetStorage(); }

  // pushCount belongs to the current controller, so it counts from zero after each launch.
  bool WaitForPushes(int count) {
    return StepUntil([&] { return ranking->pushCount >= count; }, 600);
  }

  DataManager* data = nullptr;
  FirebaseController* firebase = nullptr;
  RankingController* ranking = nullptr;
};

TEST_F(RankingControllerTest, APlayerWhoBeatsTheLastScoreIsPushedOnceAndListedAtTheNextLaunch) {
  StartServices(Config());
  Launch(40);
  ASSERT_TRUE(WaitForPushes(1));
  const std::string uid = firebase->uid();
  std::optional<backend::Document> stored = storage().GetDocument(uid);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->score, 40);
  EXPECT_EQ(stored->displayName, "Capybara");
  EXPECT_EQ(stored->avatarId, 1);
  EXPECT_EQ(stored->accId, 300);
  EXPECT_EQ(stored->toolId, 1000);
  EXPECT_EQ(stored->country, "us");
  EXPECT_EQ(data->playerData.ranking.uid, uid) << "the snapshot of what was written";
  EXPECT_EQ(data->playerData.ranking.score, 40);

  // The snapshot matches the record, so another request writes nothing; the 30 frames give a wrong
  // push time to show up.
  ranking->PushRankingData();
  StepFrames(30);
  EXPECT_EQ(ranking->pushCount, 1) << "nothing shown has changed";
  Quit();

  StartServices(Config());
  Launch(40);
  ASSERT_EQ(ranking->leaderboard.size(), 1u);
  EXPECT_EQ(ranking->leaderboard.front()->uid, uid) << "the backend lists the document";
  // The snapshot kept in the record still matches, so the new controller has nothing to push. A
  // changed nickname breaks the match even with the same score.
  EXPECT_EQ(ranking->pushCount, 0);

  data->playerData.nickname = "Tofu Master";
  ranking->PushRankingData();
  ASSERT_TRUE(WaitForPushes(1)) << "a new nickname alone is pushed";
  EXPECT_EQ(storage().GetDocument(uid)->displayName, "Tofu Master");
}

TEST_F(RankingControllerTest, APlayerOutsideTheTopFiftyIsNeverWritten) {
  // Sixty entries more than fill the fifty places, and 400 is below the last score of 500. The
  // missing log line shows that the push is dropped before it begins.
  StartServices(ValuesListing(std::vector<int>(60, 500)));
  LogLines log;
  Launch(400);
  ranking->PushRankingData();
  StepFrames(30);
  EXPECT_FALSE(ranking->IsListed());
  EXPECT_EQ(ranking->pushCount, 0);
  EXPECT_FALSE(storage().GetDocument(firebase->uid()));
  EXPECT_FALSE(log.Has(Log::Level::Debug, "------------ START PUSH DATA"));
}

TEST_F(RankingControllerTest, WithoutACountryNothingIsPushed) {
  online_test::LocalServer geolocation;
  // The page answers, but not with JSON, so the lookup ends without a country. The push is still
  // attempted, as the log shows, and stops before the write.
  geolocation.server.Get("/json.gp", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html>not json</html>", "text/html");
  });
  geolocation.Start();
  StartServices();
  LogLines log;
  Launch(40, geolocation.Url() + "/json.gp");
  StepFrames(30);
  EXPECT_FALSE(ranking->countryData);
  EXPECT_TRUE(log.HasContaining(Log::Level::Error, "The country lookup gave no country"));
  EXPECT_TRUE(log.Has(Log::Level::Debug, "------------ PUSHING DATA"));
  EXPECT_EQ(ranking->pushCount, 0);
  EXPECT_FALSE(storage().GetDocument(firebase->uid()));
  EXPECT_EQ(ranking->RankSelf().country, "unknow");
  EXPECT_EQ(ranking->GetFlagByCountryCode("unknow").name(), ranking->GetFlagByCountryCode("xx").name());
  services.reset();  // closes the client's open connection before the server goes
}

// The rows and the merge without the network: the list as "RankingData" gives it.
class RankingListTest : public RankingControllerTest {
 protected:
  void SetUp() override {
    RankingControllerTest::SetUp();
    StartServices(Config());
  }
};

TEST_F(RankingListTest, TheMergedListKeepsTheTopFiftyAndAddsThePlayerOnlyAboveTheLastScore) {
  struct Case {
    const char* name;
    std::vector<int> scores;
    int highScore;
    bool listed;
    std::size_t count;
  };
  // A tie with the last score is not enough: 200 against {300, 200} leaves two rows, while 250
  // goes in between and makes three. An empty list takes a score of 5 but not 0, and 70 rows are
  // cut to 50.
  for (const Case& c :
       {Case{"equal to the last", {300, 200}, 200, false, 2}, Case{"above the last", {300, 200}, 250, true, 3},
        Case{"an empty list has room", {}, 5, true, 1}, Case{"no score, no place", {}, 0, false, 0},
        Case{"a long list is cut", std::vector<int>(70, 100), 10, false, 50}}) {
    Launch(c.highScore);
    std::string list = "[";
    for (std::size_t i = 0; i < c.scores.size(); ++i)
      list += (i ? "," : "") + Entry("p" + std::to_string(i), c.scores[i]);
    ranking->leaderboard = RankingController::ParseRankingData(list + "]");
    std::vector<std::shared_ptr<RankingUser>> total = ranking->LeaderboardTotal();
    EXPECT_EQ(ranking->IsListed(), c.listed) << c.name;
    EXPECT_EQ(total.size(), c.count) << c.name;
    EXPECT_TRUE(std::is_sorted(total.begin(), total.end(), [](const auto& a, const auto& b) {
      return a->score > b->score;
    })) << c.name;
    // Only the game objects go here; the services stay up for the next case's launch.
    for (engine::Component* service : std::vector<engine::Component*>{ranking, firebase, data}) {
      engine::Destroy(service->gameObject());
    }
    StepFrames(1);
  }
}

TEST_F(RankingListTest, BadRankingDataIsOneErrorLineAndKeepsWhatCanBeShown) {
  struct Case {
    const char* text;
    std::size_t entries;
  };
  // A text gives one error however many entries are bad. In the fourth, the entry without a uid
  // and the bare 7 are dropped, while "a" with its mistyped score and "b" stay, which makes two.
  for (const Case& c : {Case{R"({"uid": "a"})", 0}, Case{"not json", 0}, Case{R"("[]")", 0},
                        Case{R"([{"uid": "a", "score": "high"}, {"score": 5}, 7, {"uid": "b", "score": 9}])", 2},
                        Case{R"([{"uid": "a", "displayName": 12, "country": ["x"]}])", 1}}) {
    LogLines log;
    std::vector<std::shared_ptr<RankingUser>> users = RankingController::ParseRankingData(c.text);
    EXPECT_EQ(users.size(), c.entries) << c.text;
    std::size_t errors = 0;
    for (const LogLines::Line& line : log.lines()) errors += line.level == Log::Level::Error ? 1 : 0;
    EXPECT_EQ(errors, 1u) << c.text;
  }
  std::vector<std::shared_ptr<RankingUser>> users =
      RankingController::ParseRankingData(R"([{"uid": "a", "score": "high"}, {"uid": "b", "score": 9}])");
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0]->score, 0) << "a mistyped score counts as none";
  EXPECT_EQ(users[1]->score, 9);
}

TEST_F(RankingListTest, TheOwnRowEstimatesAPlaceOutsideTheList) {
  struct Case {
    int score;
    int last;
    const char* shown;
  };
  // The limits lie at 100 and 50. A score of 150 shows "100+" only against a higher last score,
  // 100 and 51 show "1000+", and 50 or 0 shows "10000+".
  for (const Case& c :
       {Case{150, 200, "100+"}, Case{150, 150, "10000+"}, Case{150, 100, "10000+"}, Case{100, 200, "1000+"},
        Case{51, 10, "1000+"}, Case{50, 200, "10000+"}, Case{0, 0, "10000+"}}) {
    EXPECT_EQ(RankingItem::FakeRankFor(c.score, c.last), c.shown) << c.score << " against " << c.last;
  }
}

TEST_F(RankingListTest, SkinNamesBecomeTheirNumbers) {
  EXPECT_EQ(RankingController::SkinNumber("cat_12"), 12);
  EXPECT_EQ(RankingController::SkinNumber("300"), 300);
  EXPECT_EQ(RankingController::SkinNumber("cat_cat_3"), 3);
  EXPECT_EQ(RankingController::SkinNumber("default"), 0);
  // This does not fit a 32-bit int, so it counts as no number.
  EXPECT_EQ(RankingController::SkinNumber("99999999999"), 0);
}

}  // namespace
