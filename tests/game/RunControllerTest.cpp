#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "SimulatedAds.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Tween.h"
#include "foundation/SoundController.h"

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
  auto hidden = [&](int index) { return controller->blocks[index]->hidden(); };

  controller->SpawnNextBlock();  // 7 entries: nothing to freeze
  EXPECT_EQ(type(0), engine::RigidbodyType2D::Kinematic);

  controller->SpawnNextBlock();  // 8 entries
  ASSERT_EQ(controller->blocks.size(), 8u);
  EXPECT_EQ(type(0), engine::RigidbodyType2D::Static);
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(hidden(k)) << k;

  controller->SpawnNextBlock();  // 9 entries
  EXPECT_EQ(type(1), engine::RigidbodyType2D::Static);
  EXPECT_TRUE(hidden(1));
  // Hidden from view only: it still stands in the tower under the loose blocks.
  EXPECT_TRUE(controller->blocks[1]->gameObject()->activeInHierarchy());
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

// Lands the capybara on a new block standing on the tower, as a jump does: the capybara
// comes down on the block's top, then the tower and the capybara move down one step.
void LandOnNewBlock(Character& character, Block& block) {
  engine::Vec3 top = block.transform().position() + engine::Vec3{0.0f, 0.35f, 0.0f};
  character.transform().SetPosition({0.0f, top.y, 0.0f});
  character.Land(block);
}

// With a best of 30 the record effect fires on the landing that first takes the score past
// 30, whether that landing or the one that placed the line carried a combo bonus.
TEST_F(RunTest, RecordEffectFiresOnTheLandingThatFirstPassesTheBest) {
  struct Case {
    const char* name;
    // One letter a landing, P perfect and N normal; the last letter repeats.
    std::string landings;
  };
  const Case cases[] = {
      {"no combos", "N"},
      {"a chain from the first landing", "P"},
      {"a chain until the line is placed, then none", "PPPPPPPPN"},
      {"a chain that reaches the best exactly", std::string(25, 'N') + "P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    data->playerData.highScore = 30;
    BuildRun();
    spawner->blockPrefab = nullptr;  // every landing here brings its own block
    controller->started = true;
    int scoreBefore = -1;
    int scoreAfter = -1;
    for (std::size_t landing = 0; landing < 40 && !controller->runHighScoreFX; ++landing) {
      char kind = c.landings[std::min(landing, c.landings.size() - 1)];
      int before = controller->score;
      LandOnNewBlock(*character, kind == 'P' ? CentredBlock() : NewBlockAt(0.2f));
      StepSeconds(0.5);  // the tower, the capybara and the line settle
      if (controller->runHighScoreFX) {
        scoreBefore = before;
        scoreAfter = controller->score;
      }
    }
    ASSERT_TRUE(controller->runHighScoreFX);
    EXPECT_LE(scoreBefore, 30) << "the record effect came " << scoreBefore << " to " << scoreAfter;
    EXPECT_GT(scoreAfter, 30) << "the record effect came " << scoreBefore << " to " << scoreAfter;
    EXPECT_TRUE(character->conquered);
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

TEST_F(RunTest, ChainsScoreTheirLandingByTheBonusTable) {
  BuildRun();
  struct Case {
    int chain;
    int points;
  };
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{5, 3}, Case{6, 4}, Case{8, 4}, Case{9, 5},
                 Case{12, 5}, Case{13, 6}, Case{14, 6}}) {
    controller->comboBlocks.assign(c.chain, controller->blocks.front());
    int before = controller->score;
    controller->UpdateScoreText(false);
    EXPECT_EQ(controller->score - before, c.points) << c.chain;
  }
}

class ComboSoundTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    sound = engine::GameObject::Create("SoundController")->AddComponent<SoundController>();
    BuildRun();
  }

  // The one-shot clips the bonus of a chain of this length starts.
  std::vector<std::string> ClipsForChain(int chain) {
    sound->sourceSFX = sound->gameObject()->AddComponent<engine::AudioSource>();
    controller->comboBlocks.assign(chain, controller->blocks.front());
    controller->BonusScore();
    return sound->sourceSFX->activeOneShotNames();
  }

  SoundController* sound = nullptr;
};

TEST_F(ComboSoundTest, EachChainLengthPlaysItsTwoDigitClipUpToTwelve) {
  struct Case {
    int chain;
    const char* clip;  // empty: no combo sound
  };
  for (Case c : {Case{0, ""}, Case{1, "combo_01"}, Case{2, "combo_02"}, Case{9, "combo_09"}, Case{10, "combo_10"},
                 Case{12, "combo_12"}, Case{13, "combo_12"}, Case{20, "combo_12"}}) {
    SCOPED_TRACE(c.chain);
    std::vector<std::string> clips = ClipsForChain(c.chain);
    if (*c.clip == '\0') {
      EXPECT_TRUE(clips.empty());
    } else {
      EXPECT_EQ(clips, std::vector<std::string>{c.clip});
      EXPECT_EQ(SoundController::ComboClipName(std::min(c.chain, 12)), c.clip);
    }
  }
}

// A classic run with the game's ads over the simulated ad network and the policy's block
// count of the test.
class InterstitialGateTest : public RunTest {
 protected:
  void TearDown() override {
    adSim.reset();
    RunTest::TearDown();
  }

  // With a fill of 0 the first interstitial load finds no ad.
  void StartRun(double fillPercent) {
    adSim = std::make_unique<SimulatedAds>(Policy(20), fillPercent);
    BuildRun();
    controller->started = true;
  }

  static std::string Policy(int blockCount) {
    return R"({"showInter": true, "interGap": 0, "appOpenGap": 100000, "blockCount": )" + std::to_string(blockCount) +
           "}";
  }

  bool InterstitialReady() const { return adSim->ads->IsInterstitialReady(); }

  struct GateCase {
    bool classic;
    int policy;
    int value;
    bool opens;
  };

  void ExpectGate(const GateCase& c) {
    SCOPED_TRACE(::testing::Message() << "classic " << c.classic << ", policy " << c.policy << ", value " << c.value
                                      << ", ready " << InterstitialReady());
    adSim->SetPolicy(Policy(c.policy));
    controller->started = true;
    controller->classicMode = c.classic;
    controller->SetBlockCount(c.value);
    EXPECT_EQ(controller->started, !c.opens);
    EXPECT_EQ(controller->blockCount(), c.opens ? 0 : c.value);
  }

  std::unique_ptr<SimulatedAds> adSim;
};

TEST_F(InterstitialGateTest, OpensOnlyInClassicModeAtThePolicyCountWithAnInterstitialReady) {
  StartRun(100.0);
  ASSERT_TRUE(InterstitialReady());
  const GateCase cases[] = {
      {true, 20, 19, false},  {true, 20, 20, true}, {true, 20, 27, true}, {false, 20, 20, false},
      {false, 20, 40, false}, {true, 0, 0, false},  {true, 0, 1, true},   {true, 1, 1, true},
  };
  for (const GateCase& c : cases) ExpectGate(c);
}

TEST_F(InterstitialGateTest, NeverOpensWithoutAnInterstitialReady) {
  StartRun(0.0);
  ASSERT_FALSE(InterstitialReady());
  for (const GateCase& c : {GateCase{true, 20, 20, false}, GateCase{true, 0, 1, false}}) ExpectGate(c);
}

TEST_F(InterstitialGateTest, PolicyOfZeroBreaksOnTheFirstLandingOnceAnInterstitialIsReady) {
  StartRun(0.0);
  adSim->SetPolicy(Policy(0));
  character->Land(CentredBlock());
  EXPECT_TRUE(controller->started);
  EXPECT_EQ(controller->blockCount(), 1);

  adSim->Fill(100.0);
  ASSERT_TRUE(SimulatedAds::WaitUntil([this] { return InterstitialReady(); }, 6.0)) << "the retry finds one";
  character->Land(NewBlockAt(0.2f));
  EXPECT_FALSE(controller->started);
  EXPECT_EQ(controller->blockCount(), 0);
  // Warning, interstitial and resume countdown: once the ad is closed the run goes on by itself.
  StepSeconds(3.1);
  adSim->CloseAd();
  StepSeconds(6.0);
  EXPECT_TRUE(controller->started);
}

TEST_F(RunTest, AnAdsControllerThatIsNotSetUpHasNoInterstitialSoTheRunNeverBreaks) {
  BuildRun();
  controller->started = true;
  controller->SetBlockCount(100);
  EXPECT_TRUE(controller->started);
  EXPECT_EQ(controller->blockCount(), 100);
}

TEST_F(RunTest, BalloonRideScoresTenPointsWithNineNeutralizedBlocksAndLowersTheTowerTenSteps) {
  BuildRun();
  controller->started = true;
  Block& rocket = CentredBlock();
  rocket.isRocketBuff = true;
  std::size_t before = controller->blocks.size();
  float towerY = controller->blockParent->transform().position().y;

  character->Land(rocket);
  EXPECT_EQ(controller->score, 0);  // the landing itself scores nothing
  EXPECT_FALSE(character->allowJump);
  StepSeconds(3.5);
  EXPECT_EQ(controller->score, 10);
  ASSERT_EQ(controller->blocks.size(), before + 9);
  for (std::size_t k = before; k < controller->blocks.size(); ++k) EXPECT_TRUE(controller->blocks[k]->neutralized) << k;
  EXPECT_NEAR(controller->blockParent->transform().position().y, towerY - 10.0f * kStep, 1e-3f);
  EXPECT_FALSE(controller->ballooned);

  StepSeconds(1.0);  // the ride ends with one ordinary block
  EXPECT_EQ(controller->score, 10);
  ASSERT_EQ(controller->blocks.size(), before + 10);
  EXPECT_FALSE(controller->blocks.back()->neutralized);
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

// A tall tower keeps every block, but those far under the bottom of the view sleep until
// the rewind at the end of the run brings the whole tower back up past the camera.
TEST_F(RunTest, BlocksFarBelowTheViewSleepUntilTheRewindWakesThemAll) {
  auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->orthographicSize = 5.0f;  // a view 10 units tall: about 15 steps of the tower
  BuildRun(40);
  controller->started = true;
  controller->Reposition();
  const auto& blocks = controller->blocks;
  auto awake = [&](std::size_t index) { return blocks[index]->gameObject()->activeSelf(); };
  std::size_t newest = blocks.size() - 1;
  for (std::size_t below = 0; below <= 15; ++below) EXPECT_TRUE(awake(newest - below)) << below;
  EXPECT_FALSE(awake(0));
  EXPECT_FALSE(awake(newest - 25));

  NewBlockAt(0.0f);
  controller->Reposition();
  EXPECT_FALSE(awake(blocks.size() - 1 - 25));
  EXPECT_TRUE(awake(blocks.size() - 1 - 15));

  bool finished = false;
  controller->OnFinishGame([&] { finished = true; });
  for (std::size_t index = 0; index < blocks.size(); ++index) EXPECT_TRUE(awake(index)) << index;
  StepSeconds(2.2);
  EXPECT_TRUE(finished);
}

// Sleeping blocks wait outside the tower container, so that neither a frame's drawing nor
// a move of the tower visits them one by one; the rewind puts them back in front, oldest
// first, where they stood before.
TEST_F(RunTest, SleepingBlocksWaitOutsideTheContainerAndComeBackInOrderWhereTheyStood) {
  auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->orthographicSize = 5.0f;
  BuildRun(40);
  controller->started = true;
  const auto& blocks = controller->blocks;
  std::vector<engine::Vec3> standing;
  for (const auto& block : blocks) standing.push_back(block->transform().localPosition());
  controller->Reposition();
  StepSeconds(0.2);  // the tower's step down

  engine::GameObject& tower = *controller->blockParent;
  std::size_t asleep = 0;
  for (const auto& block : blocks) {
    bool awake = block->gameObject()->activeSelf();
    asleep += awake ? 0 : 1;
    EXPECT_EQ(block->gameObject()->parent() == &tower, awake);
  }
  ASSERT_GT(asleep, 10u);
  EXPECT_EQ(tower.childCount(), blocks.size() - asleep + 1);

  bool finished = false;
  controller->OnFinishGame([&] { finished = true; });
  std::vector<engine::GameObject*> inTower;
  for (const auto& child : tower.children()) {
    if (child->GetComponent<Block>()) inTower.push_back(child.get());
  }
  ASSERT_EQ(inTower.size(), blocks.size());
  for (std::size_t index = 0; index < blocks.size(); ++index) {
    EXPECT_EQ(inTower[index], blocks[index]->gameObject()) << index;
    EXPECT_TRUE(blocks[index]->gameObject()->activeInHierarchy()) << index;
    EXPECT_EQ(blocks[index]->transform().localPosition(), standing[index]) << index;
  }
  StepSeconds(2.2);
  EXPECT_TRUE(finished);
  // Back where the tower started, every block stands where it stood before the step down.
  for (std::size_t index = 0; index < blocks.size(); ++index) {
    EXPECT_NEAR(blocks[index]->transform().position().y, tower.transform().position().y + standing[index].y, 1e-4f)
        << index;
  }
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

// A gravity run that has lowered its tower by several landings is caught and continued:
// the tower is stacked again from its bottom block up, and the capybara comes back just
// above the new top, clear of every block, so the next block can be landed on.
TEST_F(RunTest, GravityContinueRestacksFromTheBottomBlockAndPutsTheCapybaraOnTheNewTop) {
  BuildRun(7);
  controller->classicMode = false;
  controller->started = true;
  constexpr float kGravityStep = kStep + 0.015f;
  engine::Transform& tower = controller->blockParent->transform();
  tower.SetPosition(tower.position() - engine::Vec3{0.0f, 0.28f, 0.0f});
  for (int landing = 0; landing < 6; ++landing) {
    float top = controller->blocks.back()->transform().position().y;
    spawner->SpawnBlock(false);
    Block& landed = *controller->blocks.back();
    landed.tw.Kill();
    landed.transform().SetPosition({0.05f * static_cast<float>(landing), top + kStep, 0.0f});
    landed.transform().SetRotation(3.0f);
    landed.neutralized = true;
    controller->Reposition();
    StepSeconds(0.2);
  }
  spawner->SpawnBlock(false);
  character->TakeHit(*controller->blocks.back());
  character->StopAllCoroutines();  // the fail popup has come and the ad was watched
  float bottomY = controller->blocks.front()->transform().localPosition().y;

  controller->OnContinue();
  const auto& blocks = controller->blocks;
  ASSERT_EQ(blocks.size(), 13u);
  EXPECT_FLOAT_EQ(blocks.front()->transform().localPosition().y, bottomY);
  for (std::size_t k = 1; k < blocks.size(); ++k) {
    engine::Vec3 local = blocks[k]->transform().localPosition();
    EXPECT_NEAR(local.y, bottomY + kGravityStep * static_cast<float>(k), 1e-4f) << k;
    EXPECT_FLOAT_EQ(local.x, 0.0f) << k;
    EXPECT_FLOAT_EQ(blocks[k]->transform().rotation(), 0.0f) << k;
    if (blocks[k]->rb) {
      EXPECT_EQ(blocks[k]->rb->bodyType(), engine::RigidbodyType2D::Static) << k;
    }
  }
  float topEdge = blocks.back()->transform().position().y + kStep * 0.5f;
  float feet = character->transform().position().y;
  EXPECT_GE(feet, topEdge) << "the capybara must stand clear of the tower";
  EXPECT_LE(feet, topEdge + 0.5f) << "the capybara must come back onto the tower's top";
  EXPECT_TRUE(controller->started);
  EXPECT_TRUE(controller->hasContinue);
}

}  // namespace
