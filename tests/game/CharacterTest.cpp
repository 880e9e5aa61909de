/*
 * Checks what happens to the character in a run: how a landing is graded, scored and chained, when
 * a tap jumps, what a shield does, and at which scores a coin bag is due. Tests place a block,
 * call Land, Tap or TakeHit directly, and read the counters on the character and the controller.
 * The coin bag rule is a static function and needs no run.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "engine/Tween.h"

namespace {

class LandingTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    BuildRun();
    // Set by hand because taps are ignored until the run has started.
    controller->started = true;
  }
};

TEST_F(LandingTest, LandingsAreGradedPerfectNormalOrShakyAtHalfAUnit) {
  struct Case {
    bool centred;
    float offset;
    int perfect, normal, shaky;
    int blockCount;
    int chain;
  };
  // Offsets of 0.3 and -0.49 are under half a unit and count as normal; exactly 0.5 is already
  // shaky. A perfect landing alone adds gold and extends the chain, and a shaky one leaves
  // blockCount at 0.
  const Case cases[] = {
      {true, 0.0f, 1, 0, 0, 1, 1},  {false, 0.3f, 0, 1, 0, 1, 0},  {false, -0.49f, 0, 1, 0, 1, 0},
      {false, 0.5f, 0, 0, 1, 0, 0}, {false, -0.8f, 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // Rebuilds the run for each case so that the counters start from zero. Gold is read after this
    // for the same reason.
    TearDown();
    SetUp();
    int gold = data->Gold();
    Block& block = NewBlockAt(c.offset);
    block.isCentered = c.centred;
    character->Land(block);
    EXPECT_EQ(character->perfectLandings, c.perfect);
    EXPECT_EQ(character->normalLandings, c.normal);
    EXPECT_EQ(character->shakyLandings, c.shaky);
    EXPECT_EQ(controller->blockCount(), c.blockCount);
    EXPECT_EQ(static_cast<int>(controller->comboBlocks.size()), c.chain);
    EXPECT_EQ(data->Gold(), gold + c.perfect);
    EXPECT_EQ(controller->score, 1);  // every grade scores
    EXPECT_TRUE(block.neutralized);
  }
}

TEST_F(LandingTest, LandingAgainOnACountedBlockScoresAndSpawnsNothing) {
  Block& block = CentredBlock();
  character->Land(block);
  std::size_t blocks = controller->blocks.size();
  // Cleared so that the second landing has to give the jump back itself, even though it scores
  // nothing.
  character->allowJump = false;
  character->Land(block);
  EXPECT_EQ(controller->score, 1);
  EXPECT_EQ(controller->blocks.size(), blocks);
  EXPECT_TRUE(character->allowJump);
}

TEST_F(LandingTest, SixthPerfectLandingMakesTheNextJumpAComboJumpAndABreakEndsIt) {
  for (int k = 0; k < 6; ++k) {
    character->Land(CentredBlock());
    if (k < 5) {
      Tap();
      EXPECT_FALSE(comboVfx->activeSelf()) << k;
      // The tap used up the jump, so it is returned by hand for the next round.
      character->allowJump = true;
    }
  }
  ASSERT_EQ(controller->comboBlocks.size(), 6u);
  Tap();
  EXPECT_TRUE(comboVfx->activeSelf());

  character->Land(NewBlockAt(0.2f));  // a normal landing breaks the chain
  EXPECT_TRUE(controller->comboBlocks.empty());
  EXPECT_FALSE(comboVfx->activeSelf());
  Tap();
  EXPECT_FALSE(comboVfx->activeSelf());
}

TEST_F(LandingTest, TapJumpsOnlyWhileAllowedAndTheRunHasStarted) {
  character->allowJump = false;
  Tap();
  EXPECT_FLOAT_EQ(character->rb->velocity().y, 0.0f);
  character->allowJump = true;
  controller->started = false;
  Tap();
  EXPECT_FLOAT_EQ(character->rb->velocity().y, 0.0f);
  controller->started = true;
  Tap();
  EXPECT_FLOAT_EQ(character->rb->velocity().y, 6.5f);
  EXPECT_FALSE(character->allowJump);
}

TEST_F(LandingTest, ShieldAbsorbsExactlyOneHitAndANewBlockComesASecondLater) {
  character->shielded = true;
  spawner->SpawnBlock(false);
  Block* first = controller->blocks.back().get();
  std::size_t withBlock = controller->blocks.size();
  // The shield is spent and the block leaves the list, so `first` must not be used afterwards. Its
  // replacement is absent at 0.9 s and present at 1.1 s.
  character->TakeHit(*first);
  EXPECT_TRUE(controller->started);
  EXPECT_FALSE(character->shielded);
  EXPECT_EQ(controller->blocks.size(), withBlock - 1);
  StepSeconds(0.9);
  EXPECT_EQ(controller->blocks.size(), withBlock - 1);
  StepSeconds(0.2);
  ASSERT_EQ(controller->blocks.size(), withBlock);

  character->TakeHit(*controller->blocks.back());
  EXPECT_FALSE(controller->started);
  EXPECT_EQ(character->rb->bodyType(), engine::RigidbodyType2D::Static);
  EXPECT_EQ(controller->blocks.size(), withBlock);
}

TEST(CoinBagScheduleTest, BagsComePastEveryTenPointsEarlyAndInTheFiftiesLater) {
  struct Case {
    int playedGames, score, lastCoinBag, step;
  };
  // A step is returned once the score is past it, and -1 when no bag is due: 10 gives none, 11
  // gives 10, and 15 gives none if 10 was already served. From the eleventh game the steps are 50
  // apart and the chance passes: 59 still gives 50, 60 gives none.
  const Case cases[] = {
      {1, 0, 0, -1},    {1, 10, 0, -1},     {1, 11, 0, 10},    {1, 15, 10, -1}, {1, 21, 10, 20},
      {10, 31, 20, 30}, {11, 50, 0, -1},    {11, 51, 0, 50},   {11, 59, 0, 50}, {11, 55, 50, -1},
      {11, 60, 0, -1},  {11, 101, 50, 100}, {11, 110, 50, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Character::CoinBagStep(c.playedGames, c.score, c.lastCoinBag), c.step)
        << c.playedGames << " games, score " << c.score;
  }
}

}  // namespace
