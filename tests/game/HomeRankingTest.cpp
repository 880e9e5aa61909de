/*
 * Checks how the home screen turns the GlobalRanking value into country boards: how many it
 * builds, what it logs for a bad value, how many figures each board gets and which boards are
 * hidden while scrolled out of view. Each test gives the ranking first, then loads the "Gameplay"
 * scene and steps frames. Counts that the panels keep to themselves are read through an Inspector.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/GameAssets.h"
#include "engine/Audio.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteLibrary.h"
#include "scenes/Scenes.h"
#include "services/FirebaseController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/RankingBoard.h"

namespace {

// The whole "Gameplay" scene, with the country ranking given as the in-app default of a
// remote value (there are no online services here, so the default is what counts).
class HomeRankingTest : public ::testing::TestWithParam<std::pair<const char*, int>> {
 protected:
  void SetUp() override {
    // The process id separates test processes that run at the same time, and clearing the folder
    // keeps earlier preferences out.
    folder_ = std::filesystem::temp_directory_path() / ("capy-ranking-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::DataFolder::Set(folder_);
    engine::KeyValueStore::Open(folder_ / "prefs.sqlite3");
    UseGameAssets();
    engine::Audio::OpenSilent();
    engine_ = std::make_unique<engine::Engine>();
    RegisterScenes();
  }
  void TearDown() override {
    // The scene's objects go before the audio and the store they may still use.
    engine_.reset();
    engine::Audio::Close();
    engine::KeyValueStore::Close();
    engine::Resources::RemoveRoot(CAPY_BINARY_DIR "/generated/assets");
    engine::DataFolder::Reset();
    std::filesystem::remove_all(folder_);
  }

  // Must be called before the scene loads, since the boards are built from this value. The object
  // is marked to survive the load, and the text is passed on unchecked so that malformed values
  // can be tried.
  void GiveGlobalRanking(const std::string& value) {
    engine::GameObject* object = engine::GameObject::Create("FirebaseController");
    auto* firebase = object->AddComponent<FirebaseController>();
    firebase->dontDestroyOnLoad = true;
    for (auto& item : firebase->defaultParams) {
      if (item.key == "GlobalRanking") item.value = value;
    }
    engine::DontDestroyOnLoad(object);
  }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_P(HomeRankingTest, CountryBoardsFollowGlobalRankingAndBadValuesShowNone) {
  auto [value, boards] = GetParam();
  GiveGlobalRanking(value);
  std::vector<std::string> rankingErrors;
  // Installed before the load, so that errors logged while the panel is being built are caught.
  // Other errors of the scene are left out by looking for the key's name.
  auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error && line.find("GlobalRanking") != std::string_view::npos) {
      rankingErrors.emplace_back(line);
    }
  });
  ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
  for (int frame = 0; frame < 10; ++frame) engine_->Step(1.0 / 60.0);
  engine::Log::SetObserver(previous);

  auto* home = engine_->FindObjectOfType<HomeScreenPanel>(true);
  ASSERT_NE(home, nullptr);
  // The inspector is given the name of the one value wanted, and Inspect fills it in.
  engine::Inspector inspector("rankingBoards");
  home->Inspect(inspector);
  EXPECT_EQ(std::get<std::int64_t>(inspector.value().data()), boards) << value;
  // An empty list is a valid ranking and logs nothing. Text that is not JSON, or an object in
  // place of a list, gives no boards and exactly one error.
  EXPECT_EQ(rankingErrors.size(), boards == 0 && std::string(value) != "[]" ? 1u : 0u) << value;
}

// Reads the board's own count through an Inspector; std::get throws if the value is not an
// integer.
int Figures(RankingBoard& board) {
  engine::Inspector inspector("figures");
  board.Inspect(inspector);
  return static_cast<int>(std::get<std::int64_t>(inspector.value().data()));
}

// Eight boards in a view that shows two or three: three figure slots a board.
TEST_F(HomeRankingTest, EachLaterBoardHasOneFigureFewerAndBoardsOffTheScreenHide) {
  // This test runs without a parameter, so GetParam must not be called in it. The points fall from
  // 900 to 893, so the list is already in ranking order.
  std::string list = "[";
  for (int i = 0; i < 8; ++i)
    list += std::string(i ? "," : "") + R"({"country":"us","point":)" + std::to_string(900 - i) + "}";
  GiveGlobalRanking(list + "]");
  ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
  for (int frame = 0; frame < 10; ++frame) engine_->Step(1.0 / 60.0);
  auto* home = engine_->FindObjectOfType<HomeScreenPanel>(true);
  ASSERT_NE(home, nullptr);
  engine::GameObject* holder = home->rankingBoardHolder.get();
  ASSERT_EQ(holder->childCount(), 8u);
  std::vector<int> figures;
  for (std::size_t i = 0; i < holder->childCount(); ++i) {
    figures.push_back(Figures(*holder->GetChild(i)->GetComponent<RankingBoard>()));
  }
  // Board i gets 3 - i figures but not fewer than none: 3, 2, 1, then 0 for the other five.
  EXPECT_EQ(figures, (std::vector<int>{3, 2, 1, 0, 0, 0, 0, 0}));

  // Hiding switches off a board's first child and not the board itself, so the holder still has
  // all eight children.
  auto bodyShown = [&](std::size_t board) { return holder->GetChild(board)->GetChild(0)->activeSelf(); };
  EXPECT_TRUE(bodyShown(0));
  EXPECT_FALSE(bodyShown(7)) << "far right of the screen";
  // 1 is the right end of the scroll range; the frames after it let the boards react to their new
  // place.
  home->rankingScroll->SetHorizontalNormalizedPosition(1.0f);
  for (int frame = 0; frame < 5; ++frame) engine_->Step(1.0 / 60.0);
  EXPECT_FALSE(bodyShown(0));
  EXPECT_TRUE(bodyShown(7));
}

INSTANTIATE_TEST_SUITE_P(
    Values, HomeRankingTest,
    ::testing::Values(std::pair<const char*, int>{R"([{"country":"us","point":900},{"country":"jp","point":800}])", 2},
                      std::pair<const char*, int>{"[]", 0}, std::pair<const char*, int>{"not json at all", 0},
                      std::pair<const char*, int>{R"({"country":"us"})", 0}));

}  // namespace
