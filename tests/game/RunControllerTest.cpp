#include <gtest/gtest.h>

#include "RunFixture.h"
#include "engine/Tween.h"

namespace {

float SlideSeconds(const Block& block) { return block.tw.Duration(); }

TEST_F(RunTest, SlideTimeRampStartsAtTwoStepsAfterEachScoringSpawnAndStopsAtHalfASecond) {
  BuildRun();
  controller->started = true;
  spawner->SpawnBlock(false);  // the first-block timer's spawn
  EXPECT_FLOAT_EQ(controller->minSlideTime, 2.0f);
  EXPECT_GE(SlideSeconds(*controller->blocks.back()), 2.0f);

  controller->SpawnNextBlock();  // spawned by the first scoring landing
  EXPECT_GE(SlideSeconds(*controller->blocks.back()), 2.0f);
  EXPECT_FLOAT_EQ(controller->minSlideTime, 1.975f);
  controller->SpawnNextBlock();
  EXPECT_GE(SlideSeconds(*controller->blocks.back()), 1.975f);
  EXPECT_LE(SlideSeconds(*controller->blocks.back()), 3.0f);

  for (int k = 0; k < 100; ++k) controller->SpawnNextBlock();
  EXPECT_FLOAT_EQ(controller->minSlideTime, 0.5f);
  EXPECT_FLOAT_EQ(controller->maxSlideTime, 3.0f);
  for (int k = 0; k < 20; ++k) {
    spawner->SpawnBlock(false);
    float seconds = SlideSeconds(*controller->blocks.back());
    EXPECT_GE(seconds, 0.5f);
    EXPECT_LE(seconds, 3.0f);
  }
}

TEST_F(RunTest, GravityModeFreezesAndHidesTheBlockEightBelowTheEnd) {
  BuildRun(6, true);
  controller->classicMode = false;
  controller->started = true;
  auto type = [&](int index) { return controller->blocks[index]->rb->bodyType(); };
  auto hidden = [&](int index) { return !controller->blocks[index]->gameObject()->activeSelf(); };

  controller->SpawnNextBlock();  // 7 entries: nothing to freeze
  EXPECT_EQ(type(0), engine::RigidbodyType2D::Kinematic);

  controller->SpawnNextBlock();  // 8 entries
  ASSERT_EQ(controller->blocks.size(), 8u);
  EXPECT_EQ(type(0), engine::RigidbodyType2D::Static);
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(hidden(k)) << k;

  controller->SpawnNextBlock();  // 9 entries
  EXPECT_EQ(type(1), engine::RigidbodyType2D::Static);
  EXPECT_TRUE(hidden(1));
  EXPECT_FALSE(hidden(0));
  EXPECT_EQ(type(2), engine::RigidbodyType2D::Kinematic);
}

TEST_F(RunTest, GravityBlocksStartHigherAboveTheTowerThanClassicOnes) {
  BuildRun();
  controller->started = true;
  float top = controller->blocks.back()->transform().position().y;
  spawner->SpawnBlock(false);
  EXPECT_NEAR(controller->blocks.back()->transform().position().y - top, 0.7f, 1e-5f);
  controller->classicMode = false;
  top = controller->blocks.back()->transform().position().y;
  spawner->SpawnBlock(false);
  EXPECT_NEAR(controller->blocks.back()->transform().position().y - top, 0.75f, 1e-5f);
  EXPECT_NE(controller->blocks.back()->rb.get(), nullptr);
}

int LinesUnder(const GameController& controller) {
  int lines = 0;
  for (const auto& child : controller.blockParent->children()) lines += child->name() == "HighScoreLine";
  return lines;
}

TEST_F(RunTest, HighScoreLineIsPlacedOnceNineBelowTheBest) {
  struct Case {
    int best;
    int placedAtScore;  // 0: never
  };
  for (Case c : {Case{30, 21}, Case{10, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.best);
    TearDown();
    SetUp();
    data->playerData.highScore = c.best;
    BuildRun();
    int placedAt = 0;
    for (int landing = 0; landing < 40; ++landing) {
      controller->UpdateScoreText(true);
      if (controller->highScoreCheck && placedAt == 0) placedAt = controller->score;
    }
    EXPECT_EQ(placedAt, c.placedAtScore);
    EXPECT_EQ(LinesUnder(*controller), c.placedAtScore == 0 ? 0 : 1);
  }
}

TEST_F(RunTest, ComboBonusFollowsTheChainLength) {
  BuildRun();
  struct Case {
    int chain;
    int bonus;
  };
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 2}, Case{6, 3}, Case{8, 3},
                 Case{9, 4}, Case{12, 4}, Case{13, 5}, Case{20, 5}}) {
    controller->comboBlocks.assign(c.chain, controller->blocks.front());
    EXPECT_EQ(controller->BonusScore(), c.bonus) << c.chain;
  }
}

TEST_F(RunTest, ScoringLandingAddsOnePlusTheBonusAndABalloonPointAddsOne) {
  BuildRun();
  controller->comboBlocks.assign(4, controller->blocks.front());
  controller->UpdateScoreText(false);
  EXPECT_EQ(controller->score, 3);
  controller->UpdateScoreText(true);
  EXPECT_EQ(controller->score, 4);
}

TEST_F(RunTest, InterstitialGateStaysShutWithoutAnInterstitial) {
  BuildRun();
  controller->started = true;
  controller->SetBlockCount(100);
  EXPECT_TRUE(controller->started);
  EXPECT_EQ(controller->blockCount(), 100);
}

TEST_F(RunTest, FirstStartPutsOnAndSavesTheDefaultThemeLaterStartsKeepTheSavedOne) {
  BuildRun();
  EXPECT_EQ(data->playerData.THEME, "506");
  EXPECT_TRUE(data->playerData.initedHalloweenBG);
  data->playerData.THEME = "504";
  engine::Destroy(controller->gameObject());
  StepFrames(1);
  BuildRun();
  EXPECT_EQ(data->playerData.THEME, "504");
}

TEST_F(RunTest, ContinueInANormalRunRemovesOnlyTheBlockThatHit) {
  BuildRun();
  controller->started = true;
  spawner->SpawnBlock(false);
  std::size_t before = controller->blocks.size();
  controller->OnContinue();
  EXPECT_EQ(controller->blocks.size(), before - 1);
  EXPECT_TRUE(controller->hasContinue);
  for (auto& block : controller->blocks) EXPECT_TRUE(block->neutralized);
}

}  // namespace
