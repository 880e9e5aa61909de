/*
 * Loads the whole "Gameplay" scene at several window sizes, with and without the ad banner, and
 * checks where the home screen's parts land in screen pixels. SetUp prepares an empty data folder,
 * the assets, the screen size and a country ranking before the scene loads, then steps frames so
 * that the layout settles. The tests gather components through Shown and compare their screen
 * rectangles with one another, with the area Uncovered leaves free, or with a projected world
 * position. Screen y grows upwards, so a rectangle's y is its bottom edge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/GameAssets.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/KeyValueStore.h"
#include "engine/Rect.h"
#include "engine/RectLayout.h"
#include "engine/Resources.h"
#include "engine/SkeletonGraphic.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "run/Character.h"
#include "scenes/Scenes.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/TopbarPanel.h"

namespace {

// One test case: the window in pixels, and whether the banner is up.
struct Screen {
  int width;
  int height;
  bool banner;
};

// GoogleTest finds this by argument type and uses it to describe the parameter in failure
// messages.
void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.width << " x " << screen.height << (screen.banner ? " with the banner" : " without the banner");
}

// Becomes part of the test's name, so unlike PrintTo it may hold only letters, digits and
// underscores and has to differ for each case: 540x960WithBanner.
std::string PrintScreen(const ::testing::TestParamInfo<Screen>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
         (info.param.banner ? "WithBanner" : "WithoutBanner");
}

// Walks up to the root and puts each parent's name in front, so that a failure says which of
// several objects with the same name is meant.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

// Rectangles are compared to within a sliver of a pixel: touching edges do not overlap.
constexpr float kSliver = 0.5f;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > kSliver &&
         std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > kSliver;
}

// Each edge of the inner rectangle may stick out by up to the sliver.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x - kSliver && inner.y >= outer.y - kSliver && inner.xMax() <= outer.xMax() + kSliver &&
         inner.yMax() <= outer.yMax() + kSliver;
}

// The search starts at the object itself, so an object counts as being under itself.
bool IsUnder(const engine::GameObject& object, const engine::GameObject& ancestor) {
  for (const engine::GameObject* up = &object; up; up = up->parent()) {
    if (up == &ancestor) return true;
  }
  return false;
}

// The whole "Gameplay" scene in a window of the given size, on a first launch with eight
// country boards, with or without the banner having been shown.
class HomeLayoutTest : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    // Leftovers are deleted first, since old preferences would make this something other than a
    // first launch.
    folder_ = std::filesystem::temp_directory_path() / ("capy-home-layout-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::DataFolder::Set(folder_);
    engine::KeyValueStore::Open(folder_ / "prefs.sqlite3");
    UseGameAssets();
    engine::Audio::OpenSilent();
    engine::RectLayout::SetScreenSize(GetParam().width, GetParam().height);
    engine_ = std::make_unique<engine::Engine>();
    RegisterScenes();
    // Has to come after the engine exists and before the scene loads, so that the home screen
    // finds the ranking when it is built.
    GiveCountryRanking();
    ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
    Step(10);
    if (GetParam().banner) {
      auto* ads = engine_->FindObjectOfType<AdsController>(true);
      ASSERT_NE(ads, nullptr);
      // What the safe area reads once the ads controller has put its banner up.
      ads->banner.isBannerShown = true;
      // The flag was changed after the first layout, so further frames are needed for the screen
      // to make room.
      Step(2);
    }
    home_ = engine_->FindObjectOfType<HomeScreenPanel>(true);
    topbar_ = engine_->FindObjectOfType<TopbarPanel>(true);
    ASSERT_NE(home_, nullptr);
    ASSERT_NE(topbar_, nullptr);
    ASSERT_TRUE(home_->gameObject()->activeInHierarchy());
  }

  // The engine goes first, while the audio and the store that its objects may use are still open,
  // and the folder last, once the store in it is closed. The screen size is global and is put back
  // so that later tests in the process do not inherit this one.
  void TearDown() override {
    engine_.reset();
    engine::Audio::Close();
    engine::KeyValueStore::Close();
    engine::Resources::RemoveRoot(CAPY_BINARY_DIR "/generated/assets");
    engine::DataFolder::Reset();
    engine::RectLayout::SetScreenSize(540, 960);
    std::filesystem::remove_all(folder_);
  }

  // Each step is a fixed 1/60 second of game time, so ten steps make a sixth of a second however
  // fast the machine is.
  void Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) engine_->Step(1.0 / 60.0);
  }

  // Rewrites the in-app default of GlobalRanking, which counts as long as no server supplies a
  // value. It relies on a new component already listing that key; otherwise nothing would change.
  // The object is kept across loads because LoadSceneNow would otherwise remove it.
  void GiveCountryRanking() {
    engine::GameObject* object = engine::GameObject::Create("FirebaseController");
    auto* firebase = object->AddComponent<FirebaseController>();
    firebase->dontDestroyOnLoad = true;
    for (auto& item : firebase->defaultParams) {
      if (item.key != "GlobalRanking") continue;
      item.value = R"([{"country":"us","point":98400},{"country":"jp","point":91250},{"country":"vn","point":88000},
                       {"country":"de","point":70000},{"country":"fr","point":65000},{"country":"br","point":61000},
                       {"country":"in","point":52000},{"country":"gb","point":50000}])";
    }
    engine::DontDestroyOnLoad(object);
  }

  // Everything the player sees of the home screen: the screen itself and the top bar.
  template <typename T>
  std::vector<T*> Shown() const {
    // The two panels must be separate trees: a button found under both would be listed twice and
    // overlap itself.
    std::vector<T*> found = home_->gameObject()->GetComponentsInChildren<T>();
    for (T* more : topbar_->gameObject()->GetComponentsInChildren<T>()) found.push_back(more);
    return found;
  }

  // Where the banner does not reach: the window above its top when it is up.
  engine::Rect Uncovered() const {
    engine::Vec2 screen = engine::RectLayout::screenSize();
    // The banner is taken to be a sixth of the window's width high: 540 pixels give 90, which
    // leaves a free area 870 high in a window of 960.
    float banner = GetParam().banner ? screen.x / 6.0f : 0.0f;
    return {0.0f, banner, screen.x, screen.y - banner};
  }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
  // Both panels belong to the scene, so these pointers are valid only until the engine is reset.
  HomeScreenPanel* home_ = nullptr;
  TopbarPanel* topbar_ = nullptr;
};

TEST_P(HomeLayoutTest, ButtonsNeitherOverlapNorHideUnderTheBanner) {
  std::vector<engine::Button*> buttons = Shown<engine::Button>();
  // Guards against passing on an empty list, where the loops below would check nothing.
  ASSERT_GE(buttons.size(), 15u);
  engine::Rect uncovered = Uncovered();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Rect rect = engine::RectLayout::ScreenRect(*buttons[i]->gameObject());
    EXPECT_TRUE(Inside(rect, uncovered)) << PathOf(*buttons[i]->gameObject()) << " reaches off the free screen";
    // Starting after i compares each pair once and no button with itself.
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      EXPECT_FALSE(Overlap(rect, engine::RectLayout::ScreenRect(*buttons[j]->gameObject())))
          << PathOf(*buttons[i]->gameObject()) << " overlaps " << PathOf(*buttons[j]->gameObject());
    }
  }
}

TEST_P(HomeLayoutTest, NothingCoversTheBestScore) {
  ASSERT_TRUE(home_->highScoreTxt);
  const engine::GameObject& score = *home_->highScoreTxt->gameObject();
  engine::Rect scoreRect = engine::RectLayout::ScreenRect(score);
  EXPECT_TRUE(Inside(scoreRect, Uncovered()));
  // Counts graphics, not boards; it proves that the ranking was on screen and took part in the
  // check.
  int boards = 0;
  for (engine::Graphic* graphic : Shown<engine::Graphic>()) {
    const engine::GameObject& object = *graphic->gameObject();
    // The card the number is printed on lies behind it.
    if (IsUnder(score, object)) continue;
    if (PathOf(object).find("RankingBoard") != std::string::npos) ++boards;
    EXPECT_FALSE(Overlap(scoreRect, engine::RectLayout::ScreenRect(object)))
        << PathOf(object) << " covers the best score";
  }
  EXPECT_GT(boards, 0) << "the country boards were not built";
}

TEST_P(HomeLayoutTest, TheBigCapybaraStandsWhereTheWorldCapybaraStands) {
  ASSERT_TRUE(home_->skeMainChar);
  auto* camera = engine::Camera::main();
  auto* capybara = engine_->FindObjectOfType<Character>(true);
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(capybara, nullptr);
  // Projects the world character's position to screen pixels, to be compared with the bottom edge
  // and the horizontal centre of the figure drawn in the interface.
  engine::Vec2 feet = camera->WorldToScreenPoint(capybara->transform().position());
  engine::Rect figure = engine::RectLayout::ScreenRect(*home_->skeMainChar->gameObject());
  constexpr float kPixels = 2.0f;
  EXPECT_NEAR(figure.y, feet.y, kPixels) << "the figure's feet are off the tower top";
  EXPECT_NEAR(figure.center().x, feet.x, kPixels);
  for (engine::Button* button : Shown<engine::Button>()) {
    EXPECT_FALSE(Overlap(figure, engine::RectLayout::ScreenRect(*button->gameObject())))
        << PathOf(*button->gameObject()) << " covers the capybara";
  }
}

// Both sizes have the same 9:16 shape, so the cases vary the scale and the banner but not the
// proportions.
INSTANTIATE_TEST_SUITE_P(Windows, HomeLayoutTest,
                         ::testing::Values(Screen{540, 960, false}, Screen{540, 960, true}, Screen{720, 1280, false},
                                           Screen{720, 1280, true}),
                         PrintScreen);

}  // namespace
