/*
 * Checks how a challenge level's data becomes a run: which pieces spawn and when, where the finish
 * line hangs, how high the jump goes, which creatures fly, and what continuing and winning do.
 * Most tests put levels into `data`, call InitChallenge with a mode and a level id, then advance
 * time with StepSeconds and inspect the controller's block list. The levels have to be in place
 * before InitChallenge, which returns false for an id it cannot find. Flight planning is tested
 * apart, on plain values and without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunEndFixture.h"
#include "engine/Log.h"
#include "run/ChallengeRules.h"
#include "run/CrowFlights.h"

namespace {

using challenge_rules::kCrow;
using challenge_rules::kGhost;
using challenge_rules::kOcean;
using challenge_rules::kSpace;

// Gives the three per-piece lists the length of `codes`, so index i describes the same piece in
// each of them. A start side of 1 means from the right, and `gap` is the wait before a piece,
// counted from the previous spawn and not from the end of its slide.
ChallengeData Level(int id, std::vector<int> codes, float gap = 0.5f, float slide = 1.0f) {
  ChallengeData level;
  level.id = id;
  level.blocks = codes;
  level.startSide.assign(codes.size(), 1);
  level.slideTime.assign(codes.size(), slide);
  level.startTime.assign(codes.size(), gap);
  return level;
}

// A creature template like the scene's: a sea look, a crow look and a trigger.
void BuildBareCreature(engine::GameObject& root) {
  // The order of creation matters: the tests read the sea look as child 0 and the crow look as
  // child 1.
  engine::GameObject::Create("SeaCreature", &root)->SetActive(false);
  engine::GameObject::Create("Crow", &root);
  auto* area = root.AddComponent<engine::BoxCollider2D>();
  area->SetSize({0.8f, 0.4f});
  area->SetIsTrigger(true);
  root.AddComponent<Block>();
}

class ChallengeRunTest : public RunEndTest {
 protected:
  void SetUp() override {
    RunEndTest::SetUp();
    BuildRunEnd(4);
    spawner->crowPrefab = Prefab("Crow", BuildBareCreature);
    spawner->ghostBlockPrefab = spawner->blockPrefab;
    // Taken once the fixture has built its tower, so tests can tell how many blocks the level
    // itself has added.
    startingBlocks = controller->blocks.size();
  }

  // Selects by index because the blocks that stand before the level starts carry a negative one.
  // Empty entries in the list are skipped.
  std::vector<Block*> Pieces() const {
    std::vector<Block*> pieces;
    for (const auto& block : controller->blocks) {
      if (block && block->index >= 0) pieces.push_back(block.get());
    }
    return pieces;
  }

  std::vector<Block*> Creatures() const {
    std::vector<Block*> creatures;
    for (Block* piece : Pieces()) {
      if (piece->isCrow) creatures.push_back(piece);
    }
    return creatures;
  }

  // Searches from the newest block backwards and passes over creatures, whose flight height says
  // nothing about the tower. Without a plain block it returns 0.
  float TopPlainY() const {
    for (auto it = controller->blocks.rbegin(); it != controller->blocks.rend(); ++it) {
      if (!(*it)->isCrow) return (*it)->transform().position().y;
    }
    return 0.0f;
  }

  std::size_t startingBlocks = 0;
};

TEST_F(ChallengeRunTest, ALevelOfTenPiecesSpawnsTenTheFirstAfterTheStartDelayAndItsStartTime) {
  ChallengeData level = Level(1, std::vector<int>(10, 0), 0.3f);
  level.startTime[0] = 0.5f;
  data->ghostChallengeData = {level};
  ASSERT_TRUE(controller->InitChallenge(kGhost, 1));
  // Stops 0.05 s before the first piece is due, and the next step ends 0.05 s after it, so a spawn
  // that is too early or too late fails.
  StepSeconds(controller->delayStart + 0.5 - 0.05);
  EXPECT_TRUE(Pieces().empty());
  StepSeconds(0.1);
  EXPECT_EQ(Pieces().size(), 1u);
  // The nine later pieces need 9 x 0.3 = 2.7 s, so 10 s covers the whole timetable and would also
  // reveal an eleventh piece.
  StepSeconds(10.0);
  ASSERT_EQ(Pieces().size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Pieces()[static_cast<std::size_t>(i)]->index, i);
  EXPECT_EQ(controller->challengeBlockIndex, 9);
  EXPECT_EQ(controller->score, 0);
}

TEST_F(ChallengeRunTest, PlainPiecesWearTheModesSkinAndSlideForTheLevelsTime) {
  // With no gap the piece sets off at delayStart and slides for 2 s. It is looked at halfway, at
  // 1.0 s, and again at 2.1 s, just after it should have arrived.
  data->ghostChallengeData = {Level(1, {0}, 0.0f, 2.0f)};
  ASSERT_TRUE(controller->InitChallenge(kGhost, 1));
  StepSeconds(controller->delayStart + 1.0);
  ASSERT_EQ(Pieces().size(), 1u);
  EXPECT_FALSE(Pieces()[0]->isCentered);
  EXPECT_FALSE(Pieces()[0]->isShieldBuff || Pieces()[0]->isRocketBuff || Pieces()[0]->isSkinReward);
  StepSeconds(1.1);
  EXPECT_TRUE(Pieces()[0]->isCentered);
  EXPECT_EQ(challenge_rules::BlockSkinOf(kGhost), "tofu_21");
  EXPECT_EQ(challenge_rules::BlockSkinOf(9), "tofu_23");
}

TEST_F(ChallengeRunTest, TheFinishLineCountsOnlyPlainBlocksInTheFlyingModes) {
  // Three plain pieces and two creatures: the crow and ocean modes count 3 and add 1 to get 4,
  // while the ghost mode counts all five and gets 6.
  const ChallengeData level = Level(1, {0, 1, 0, 2, 0});
  struct Case {
    int type;
    int steps;
  };
  for (Case c : {Case{kCrow, 4}, Case{kOcean, 4}, Case{kGhost, 6}}) {
    EXPECT_EQ(challenge_rules::TowerPieces(level, c.type) + 1, c.steps) << "mode " << c.type;
  }
  data->crowChallengeData = {level};
  // Read before InitChallenge, because starting moves the tower down by 0.28. The line is then
  // compared with the lowered block, not with this height.
  float under = controller->blocks[startingBlocks - 2]->transform().position().y;
  ASSERT_TRUE(controller->InitChallenge(kCrow, 1));
  ASSERT_TRUE(controller->highScoreLine);
  float lineY = controller->highScoreLine->transform().position().y;
  float underNow = controller->blocks[startingBlocks - 2]->transform().position().y;
  EXPECT_NEAR(underNow - under, -0.28f, 1e-4f) << "the start lowers the tower and its line together";
  EXPECT_NEAR(lineY - underNow, 4.0f * kStep, 1e-4f);
}

TEST_F(ChallengeRunTest, SpaceAndOceanMakeTheJumpFloaty) {
  for (int type : {kSpace, kCrow, kGhost, challenge_rules::kSpike, kOcean}) {
    EXPECT_EQ(challenge_rules::HasLowGravity(type), type == kSpace || type == kOcean) << "mode " << type;
  }
  data->spaceChallengeData = {Level(1, {0})};
  // Kept from before the start as the reference, since InitChallenge replaces the strength with
  // one divided by 3.5.
  float jump = character->jumpStrength;
  ASSERT_TRUE(controller->InitChallenge(kSpace, 1));
  EXPECT_NEAR(character->jumpStrength, jump / 3.5f, 1e-5f);
  EXPECT_NEAR(character->rb->gravityScale(), 0.6f, 1e-5f);
}

TEST_F(ChallengeRunTest, AnUnknownLevelIsRefusedWithOneErrorLine) {
  data->crowChallengeData = {Level(1, {0})};
  std::vector<std::string> errors;
  auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  bool started = controller->InitChallenge(kCrow, 7);
  // Put back before the assertions, because the observer refers to the local `errors` and a failed
  // ASSERT leaves the test at once.
  engine::Log::SetObserver(previous);
  EXPECT_FALSE(started);
  EXPECT_FALSE(controller->started);
  EXPECT_EQ(controller->challengeType, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("level 7"), std::string::npos) << errors[0];
  // Lets time pass to show that the refused level has left no timetable running.
  StepSeconds(3.0);
  EXPECT_TRUE(Pieces().empty());
}

TEST(CrowFlightPlans, EachCodeSendsItsCreaturesAndMirrorsThemFromTheLeft) {
  CrowCourse course;
  course.entryPoint = {-3.8f, 0.35f, 0.0f};
  course.otherPoint = {3.8f, 0.35f, 0.0f};
  course.enteringLeft = true;
  course.topBlockY = 1.0f;
  course.step = 0.7f;
  struct Case {
    int code;
    std::vector<float> delays;
    bool mirrored;
  };
  // All cases enter from the left. Code 3 expects both creatures mirrored although its second one
  // starts on the right, and code 0 expects the same delays and mirroring as code 5.
  const Case cases[] = {{1, {0.0f}, true},        {2, {0.0f}, true},
                        {3, {0.0f, 0.2f}, true},  {4, {0.0f, 1.0f, 2.0f}, true},
                        {5, {0.0f, 0.0f}, false}, {0, {0.0f, 0.0f}, false}};
  for (const Case& c : cases) {
    std::vector<CrowFlight> flights = PlanCrowFlights(c.code, course);
    ASSERT_EQ(flights.size(), c.delays.size()) << "code " << c.code;
    for (std::size_t k = 0; k < flights.size(); ++k) {
      EXPECT_FLOAT_EQ(flights[k].delay, c.delays[k]) << "code " << c.code << " creature " << k;
      EXPECT_EQ(flights[k].mirrored, c.mirrored) << "code " << c.code << " creature " << k;
    }
  }
  // Heights are counted in steps from the top block: code 1 gives 1.0 + 0.7 = 1.7 and code 2 gives
  // 1.0 + 3 x 0.7 = 3.1.
  EXPECT_FLOAT_EQ(PlanCrowFlights(1, course)[0].from.y, 1.7f);
  EXPECT_FLOAT_EQ(PlanCrowFlights(2, course)[0].from.y, 3.1f);
  std::vector<CrowFlight> crossing = PlanCrowFlights(5, course);
  EXPECT_FLOAT_EQ(crossing[0].from.x, -crossing[1].from.x);
  EXPECT_FLOAT_EQ(PlanCrowFlights(3, course)[1].from.x, 3.8f) << "the second one flies back";
  course.enteringLeft = false;
  for (int code : {1, 2, 3, 4}) EXPECT_FALSE(PlanCrowFlights(code, course)[0].mirrored) << "code " << code;
}

// The creature of a crow level's second piece, once it flies, and how far above the top
// plain block it does.
class ChallengeCreatureTest : public ChallengeRunTest {
 protected:
  // The plain piece is due 0.2 s after the start delay and the creature at 0.4 s. The top is
  // measured at 0.25 s and the creature at 0.45 s, early in its 3 s flight. If no creature came,
  // the result is -1, which matches no expected height, and `creature` stays null.
  float StepsAboveTop(int code) {
    data->crowChallengeData = {Level(1, {0, code}, 0.2f, 3.0f)};
    EXPECT_TRUE(controller->InitChallenge(kCrow, 1));
    StepSeconds(controller->delayStart + 0.25);
    EXPECT_EQ(Pieces().size(), 1u);
    float top = TopPlainY();
    StepSeconds(0.2);
    EXPECT_EQ(Creatures().size(), 1u) << "code " << code;
    if (Creatures().empty()) return -1.0f;
    creature = Creatures()[0];
    return (creature->transform().position().y - top) / kStep;
  }
  // Refers to a block in the controller's list without owning it; null until StepsAboveTop has
  // found one.
  Block* creature = nullptr;
};

TEST_F(ChallengeCreatureTest, ACodeOneCrowFliesAtTheNextBlocksHeight) {
  EXPECT_NEAR(StepsAboveTop(1), 1.0f, 1e-4f);
  ASSERT_TRUE(creature);
  EXPECT_TRUE(creature->gameObject()->GetChild(1)->activeSelf()) << "a crow outside the sea";
  EXPECT_FALSE(creature->gameObject()->GetChild(0)->activeSelf());
  controller->KillAllCrows();
  EXPECT_FALSE(creature->gameObject()->activeSelf());
}

TEST_F(ChallengeCreatureTest, TheOceanSendsSeaCreaturesInsteadOfCrows) {
  data->oceanChallengeData = {Level(1, {1}, 0.0f, 3.0f)};
  ASSERT_TRUE(controller->InitChallenge(kOcean, 1));
  StepSeconds(controller->delayStart + 0.05);
  ASSERT_EQ(Creatures().size(), 1u);
  EXPECT_TRUE(Creatures()[0]->gameObject()->GetChild(0)->activeSelf());
  EXPECT_FALSE(Creatures()[0]->gameObject()->GetChild(1)->activeSelf());
  EXPECT_GT(Creatures()[0]->transform().localScale().x, 0.0f) << "from the right it is not mirrored";
}

TEST_F(ChallengeCreatureTest, ACodeTwoCrowFliesThreeBlocksAboveTheTop) { EXPECT_NEAR(StepsAboveTop(2), 3.0f, 1e-4f); }

TEST_F(ChallengeRunTest, AWaveFromTheLeftSendsThreeMirroredCreaturesOneSecondApart) {
  ChallengeData level = Level(1, {4}, 0.0f, 5.0f);
  level.startSide = {0};
  data->oceanChallengeData = {level};
  ASSERT_TRUE(controller->InitChallenge(kOcean, 1));
  // Code 4 sends its creatures at 0, 1 and 2 s, so looking at 0.05, 1.05 and 2.05 s finds one, two
  // and three.
  StepSeconds(controller->delayStart + 0.05);
  EXPECT_EQ(Creatures().size(), 1u);
  StepSeconds(1.0);
  EXPECT_EQ(Creatures().size(), 2u);
  StepSeconds(1.0);
  ASSERT_EQ(Creatures().size(), 3u);
  for (Block* creature : Creatures()) {
    EXPECT_LT(creature->transform().localScale().x, 0.0f);
    EXPECT_GT(creature->transform().position().x, -3.8f) << "it flies to the right";
  }
  // The last creature sets off at 2 s and flies for 5 s, so it is done at 7 s; this step reaches
  // 7.15 s.
  StepSeconds(5.1);
  for (Block* creature : Creatures()) EXPECT_FALSE(creature->gameObject()->activeSelf()) << "hidden at the end";
}

// The capybara has stood on `landed` (null: no piece yet) when the piece after the last one
// spawned caught it.
class ChallengeContinueTest : public ChallengeRunTest {
 protected:
  // Pieces come every 0.3 s, so the fifth is out at 1.5 s and the sixth is due at 1.8 s. The catch
  // is then staged by hand: the last landing, the ended run and the stopped coroutines, so that
  // the old timetable cannot spawn beside the one OnContinue starts.
  void CaughtAfterLandingOn(int landed) {
    data->ghostChallengeData = {Level(1, {0, 0, 0, 0, 0, 0}, 0.3f, 0.5f)};
    ASSERT_TRUE(controller->InitChallenge(kGhost, 1));
    StepSeconds(controller->delayStart + 1.6);
    ASSERT_GE(Pieces().size(), 5u);
    controller->lastBlock = landed < 0 ? nullptr : Pieces()[static_cast<std::size_t>(landed)];
    controller->started = false;
    controller->spawner->StopAllCoroutines();
    controller->OnContinue();
  }
};

TEST_F(ChallengeContinueTest, ContinuingAfterLandingOnPieceTwoRestartsTheTimetableAtThree) {
  CaughtAfterLandingOn(2);
  // Pieces 0 to 2 stay in the tower and the later ones are removed. The timetable waits for
  // delayStart again and then for the 0.3 s of piece 3, so 0.35 s is enough for one new piece.
  EXPECT_EQ(controller->challengeBlockIndex, 3);
  EXPECT_EQ(controller->blocks.size(), startingBlocks + 3);
  StepSeconds(controller->delayStart + 0.35);
  ASSERT_EQ(Pieces().size(), 4u);
  EXPECT_EQ(Pieces().back()->index, 3);
}

TEST_F(ChallengeContinueTest, ContinuingBeforeAnyLandingRestartsItAtTheFirstPiece) {
  CaughtAfterLandingOn(-1);
  EXPECT_EQ(controller->challengeBlockIndex, 0);
  EXPECT_EQ(controller->blocks.size(), startingBlocks);
  StepSeconds(controller->delayStart + 0.35);
  ASSERT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(Pieces()[0]->index, 0);
}

TEST_F(ChallengeRunTest, LandingAboveTheFinishLineOpensTheWinPanelAndScoresNothing) {
  data->ghostChallengeData = {Level(1, {0, 0})};
  data->challengeType = kGhost;
  ASSERT_TRUE(controller->InitChallenge(kGhost, 1));
  ASSERT_TRUE(controller->highScoreLine);
  Block& below = *controller->blocks.back();
  // Both landings use the same block, so the character's height alone decides: 0.1 below the line
  // is no win, 0.1 above it is.
  character->transform().SetPosition({0.0f, controller->highScoreLine->transform().position().y - 0.1f, 0.0f});
  character->Land(below);
  EXPECT_FALSE(ui->winPanel->IsShowing());
  character->transform().SetPosition({0.0f, controller->highScoreLine->transform().position().y + 0.1f, 0.0f});
  character->Land(below);
  EXPECT_TRUE(ui->winPanel->IsShowing());
  EXPECT_EQ(controller->score, 0);
  StepSeconds(2.2);
  EXPECT_EQ(data->playerData.unlockedGhostLevel, 2);
  EXPECT_EQ(data->playerData.highScore, 0);
}

}  // namespace
