/*
 * Loads the gameplay scene at a chosen date and checks how its look follows the score, the season
 * and the theme. Scoring a point moves the background and may change the current colours, while
 * choosing a theme switches the moving effects. The scene tests share one fixture, which pins the
 * clock before loading and then keeps a pointer to the scene's controller, so LoadScene must come
 * before anything that uses it. The pattern mover is also tested alone on a small hand-built
 * canvas, where its arithmetic can be followed exactly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "common/GameAssets.h"
#include "common/TestDataFolder.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/SpriteLibrary.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WallClock.h"
#include "run/Character.h"
#include "run/Combo.h"
#include "run/GameController.h"
#include "run/PatternMoving.h"
#include "scenes/Scenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Compares all four channels, alpha included, with a small tolerance for rounding.
bool SameColour(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) < 1e-6f && std::fabs(a.g - b.g) < 1e-6f && std::fabs(a.b - b.b) < 1e-6f &&
         std::fabs(a.a - b.a) < 1e-6f;
}

// The whole "Gameplay" scene with the generated pictures, on a first-launch record.
class ThemeSceneTest : public ::testing::Test {
 protected:
  // The scene is not loaded here, so that each test can choose its date first.
  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-theme");
    UseGameAssets();
    engine::Audio::OpenSilent();
    engine_ = std::make_unique<engine::Engine>();
    RegisterScenes();
  }

  // At a local time, which decides the season's palette.
  void LoadScene(const std::string& now = "2026-06-15T10:00:00") {
    // The clock is pinned before the scene loads, so the scene's start already sees this date. The
    // text must be a valid ISO time, because the parsed result is dereferenced directly.
    engine::WallClock::Pin(*engine::WallClock::ParseIso(now));
    ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
    Step(3);
    controller = GameController::Instance.get();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->slideBackground.get(), nullptr);
  }

  // The engine goes first, so the scene is torn down while the clock, input, audio and pictures it
  // works with are still in place. The controller pointer is invalid from then on.
  void TearDown() override {
    engine_.reset();
    engine::WallClock::Unpin();
    engine::Input::Reset();
    engine::Audio::Close();
    engine::Resources::RemoveRoot(CAPY_BINARY_DIR "/generated/assets");
    CloseTestDataFolder(folder_);
  }

  // Runs the given number of frames, each lasting the given seconds: Step(1, 0.25) is one long
  // frame, not a quarter second cut into short ones.
  void Step(int frames, double seconds = kFrame) {
    for (int frame = 0; frame < frames; ++frame) engine_->Step(seconds);
  }

  float BackgroundY() const { return controller->slideBackground->transform().position().y; }

  // Scores one point and lets the background's 0.2 s scroll finish.
  void ScorePoint() {
    controller->UpdateScoreText(true);
    Step(1, 0.25);
  }

  // Set by LoadScene and null before that. The fixture does not own it; it lives and dies with the
  // engine's scene.
  GameController* controller = nullptr;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ThemeSceneTest, BackgroundScrollsAFifthOfAStepPerPointAndAlwaysCoversTheView) {
  LoadScene();
  const float viewHalf = engine::Camera::main()->orthographicSize;
  const engine::SpriteRenderer& background = *controller->slideBackground;
  // The world height is the sprite's size times its scale. Half of it, added to or taken from
  // BackgroundY(), gives the top and bottom edges used below.
  const float halfHeight = background.sprite.worldSize().y * background.transform().lossyScale().y * 0.5f;
  const float width = background.sprite.worldSize().x * background.transform().lossyScale().x;
  EXPECT_NEAR(width, 2.0f * viewHalf * 540.0f / 960.0f, 1e-3f) << "fits the view's width";
  const float start = BackgroundY();
  EXPECT_NEAR(start - halfHeight, -viewHalf, 1e-3f) << "bottom edge on the bottom of the view";
  // The limit must lie below the start, as the background moves down; otherwise there would be no
  // room to scroll.
  EXPECT_LT(controller->slideBGLimit.y, start);

  for (int point = 1; point <= 150; ++point) ScorePoint();
  // One point moves the background by a fifth of moveDownRange, so 150 points move it by 30 times
  // that range. This also requires that the limit is not reached by then.
  EXPECT_NEAR(start - BackgroundY(), 150 * controller->moveDownRange / 5.0f, 1e-3f);

  // The later points run into the limit. After each one the bottom edge must be at or below the
  // view's bottom and the top edge at or above its top, and the loop stops at the first point that
  // leaves a gap.
  for (int point = 151; point <= 400; ++point) {
    ScorePoint();
    ASSERT_LE(BackgroundY() - halfHeight, -viewHalf + 1e-3f) << point;
    ASSERT_GE(BackgroundY() + halfHeight, viewHalf - 1e-3f) << point;
  }
  EXPECT_NEAR(BackgroundY(), controller->slideBGLimit.y, 1e-3f) << "stops with its top edge on the top of the view";
}

// The score tiers take the season's palette: plain in June, Halloween's from October on.
class ThemeTierTest : public ThemeSceneTest, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(ThemeTierTest, ColourTiersApplyAtOneTwoAndThreeHundredWhileTheBackgroundScrolls) {
  auto [now, halloween] = GetParam();
  LoadScene(now);
  ASSERT_EQ(controller->halloween, halloween);
  // The expected colours are read from the controller's own fields, so this test checks which
  // colour is chosen and not its exact value.
  const GameController& c = *controller;
  struct Tier {
    int score;
    engine::Color slide;
    engine::Color back;
  };
  // The rows stand just before and on each threshold, such as 199 and 200, so a tier that changes
  // one point early or late is caught. They must be in rising order, because the score only climbs
  // from row to row.
  const Tier plain[] = {{99, c.bg1, c.back1},  {100, c.bg2, c.back2}, {199, c.bg2, c.back2},
                        {200, c.bg3, c.back3}, {299, c.bg3, c.back3}, {300, c.bg4, c.back4}};
  const Tier season[] = {{99, c.bg1, c.back1},          {100, c.hallo2, c.backHallo2}, {199, c.hallo2, c.backHallo2},
                         {200, c.hallo3, c.backHallo3}, {299, c.hallo3, c.backHallo3}, {300, c.hallo4, c.backHallo4}};
  // Choosing between the two arrays works because both have six rows and therefore the same type.
  // With different lengths they would decay to pointers and the loop would not compile.
  for (const Tier& tier : halloween ? season : plain) {
    while (controller->score < tier.score) ScorePoint();
    EXPECT_TRUE(SameColour(controller->curBGColor, tier.slide)) << now << " at " << tier.score;
    EXPECT_TRUE(SameColour(controller->curBackColor, tier.back)) << now << " at " << tier.score;
  }
  // Shown at the next combo break.
  engine::Color last = halloween ? c.hallo4 : c.bg4;
  // Until now the test followed the current colours alone. The background sprite itself takes the
  // new colour after the combo is cleared, and the long frame gives that change time to finish.
  controller->ClearComboFX();
  Step(1, 1.1);
  EXPECT_TRUE(SameColour(controller->slideBackground->color, last));
}

INSTANTIATE_TEST_SUITE_P(Seasons, ThemeTierTest,
                         ::testing::Values(std::pair{"2026-06-15T10:00:00", false},
                                           std::pair{"2026-11-15T10:00:00", true}));

TEST_F(ThemeSceneTest, EachThemeSwitchesOnOnlyItsOwnMovingEffect) {
  LoadScene();
  ASSERT_EQ(controller->challengeEffects.size(), 4u);
  // The first start puts on theme "506", whose effect is the third.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(controller->challengeEffects[i]->activeSelf(), i == 2) << i;
  // The first four themes belong to effects 0 to 3. "500" and "503" have none, so after them all
  // four effects must be off.
  for (const std::string theme : {"504", "505", "506", "507", "500", "503"}) {
    controller->SetTheme(theme, false);
    Step(1);
    for (std::size_t i = 0; i < 4; ++i) {
      // The index plus 4 is the last digit of the theme: effect 0 belongs to "504" and effect 3 to
      // "507".
      bool own = theme == "50" + std::to_string(i + 4);
      EXPECT_EQ(controller->challengeEffects[i]->activeInHierarchy(), own) << theme << " effect " << i;
    }
  }
  // The last theme left the effects switched off, so their components and pictures are checked
  // while they are inactive.
  for (engine::Ref<engine::GameObject>& effect : controller->challengeEffects) {
    auto* mover = effect->GetComponent<PatternMoving>();
    ASSERT_NE(mover, nullptr) << effect->name();
    ASSERT_NE(mover->bg.get(), nullptr) << effect->name();
    EXPECT_TRUE(mover->bg->sprite.loaded()) << effect->name() << " has no picture";
  }
}

// Small test scenes build a run without the scene builder, so the run components must
// start with the values the game plays with.
TEST_F(ThemeSceneTest, TheRunComponentsStartWithTheValuesTheSceneTunesThemTo) {
  LoadScene();
  // A controller built outside the scene holds the plain starting values of its fields. Changing a
  // tuned value in one place but not the other makes the matching line fail.
  const GameController controllerDefaults;
  EXPECT_EQ(controller->delayStart, controllerDefaults.delayStart);
  EXPECT_EQ(controller->minSlideTime, controllerDefaults.minSlideTime);
  EXPECT_EQ(controller->minSlideConst, controllerDefaults.minSlideConst);
  EXPECT_EQ(controller->maxSlideTime, controllerDefaults.maxSlideTime);
  EXPECT_EQ(controller->moveDownRange, controllerDefaults.moveDownRange);
  EXPECT_EQ(controller->affectedBlock, controllerDefaults.affectedBlock);
  ASSERT_NE(controller->character.get(), nullptr);
  const Character characterDefaults;
  EXPECT_EQ(controller->character->jumpStrength, characterDefaults.jumpStrength);
  ASSERT_NE(controller->comboFX.get(), nullptr);
  const Combo comboDefaults;
  EXPECT_EQ(controller->comboFX->showSeconds, comboDefaults.showSeconds);
}

TEST_F(ThemeSceneTest, TheShownEffectSlidesItsPatternAndWrapsRoundWithinOneRepeat) {
  LoadScene();
  controller->SetTheme("505", false);
  // Index 1 is the effect of theme "505", which was just put on.
  auto* mover = controller->challengeEffects[1]->GetComponent<PatternMoving>();
  ASSERT_NE(mover, nullptr);
  engine::Vec2 before = mover->bg->transform().rect.anchoredPosition;
  Step(10);
  engine::Vec2 after = mover->bg->transform().rect.anchoredPosition;
  EXPECT_NE(after.x, before.x) << "the sand never blew";
  // Ten seconds of frames are checked one by one. The picture must stay between 0 and one tile
  // width to the left, so it has to jump back by a whole repeat instead of drifting away.
  for (int frame = 0; frame < 600; ++frame) {
    Step(1);
    float x = mover->bg->transform().rect.anchoredPosition.x;
    ASSERT_LE(x, 1e-3f);
    ASSERT_GE(x, -mover->tileSize.x - 1e-3f);
  }
}

// A pattern on its own: the offset moves by axis times the fixed step each frame, whatever
// the frame time, and the picture follows it within one repeat.
class PatternMovingTest : public ::testing::Test {
 protected:
  void SetUp() override { engine_ = std::make_unique<engine::Engine>(); }
  void TearDown() override { engine_.reset(); }
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(PatternMovingTest, OffsetAdvancesByTheFixedStepAndThePictureFollowsIt) {
  engine::Engine& engine = engine::Engine::Current();
  engine.BeginBuild();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->transform().isRect = true;
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* frame = engine::GameObject::Create("Frame", canvas);
  frame->transform().isRect = true;
  engine::GameObject* picture = engine::GameObject::Create("Picture", frame);
  picture->transform().isRect = true;
  // A start position other than zero shows that the offset is applied relative to where the
  // picture was placed and does not replace that position.
  picture->transform().rect.anchoredPosition = {10.0f, 20.0f};
  auto* mover = frame->AddComponent<PatternMoving>();
  mover->bg = picture->AddComponent<engine::Image>();
  // The two axes have opposite signs, so wrapping is tested upwards past 1 and downwards past 0.
  mover->axis = {5.0f, -2.5f};
  mover->tileSize = {200.0f, 100.0f};
  engine.EndBuild();

  const float step = engine::Time::fixedDeltaTime();
  engine::Vec2 expected{};
  // The frame times run from a sixtieth to half a second, yet the expected offset grows by the
  // same step in each frame.
  for (double seconds : {1.0 / 60.0, 1.0 / 10.0, 1.0 / 60.0, 0.5}) {
    engine_->Step(seconds);
    expected = {expected.x + mover->axis.x * step, expected.y + mover->axis.y * step};
    // Subtracting the floor keeps the offset from 0 up to 1 for negative values too: -0.05 has the
    // floor -1 and becomes 0.95.
    expected = {expected.x - std::floor(expected.x), expected.y - std::floor(expected.y)};
    EXPECT_NEAR(mover->offset.x, expected.x, 1e-4f) << seconds;
    EXPECT_NEAR(mover->offset.y, expected.y, 1e-4f) << seconds;
    engine::Vec2 at = picture->transform().rect.anchoredPosition;
    // The offset is a fraction of a tile and moves the picture the opposite way. An x offset of
    // 0.1 on a 200 wide tile puts it at 10 - 20 = -10.
    EXPECT_NEAR(at.x, 10.0f - expected.x * 200.0f, 1e-2f) << seconds;
    EXPECT_NEAR(at.y, 20.0f - expected.y * 100.0f, 1e-2f) << seconds;
  }
}

}  // namespace
