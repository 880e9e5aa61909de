/*
 * Checks what winning a challenge changes and where it leads. RunEndWinTest::Win builds the scene
 * and shows the win panel; two seconds later the panel raises the level of its mode and sets the
 * completed flag. Then it waits for the interstitial to be closed, after which the run is either
 * left behind the cover or, when an item was found, held for the reward panel.
 */
#include <gtest/gtest.h>

#include "RunEndFixture.h"

namespace {

TEST(WinPanelLevels, UnlockedLevelRisesByOneWithinOneAndOnePastTheLastLevel) {
  struct Case {
    int unlocked, levels, want;
  };
  // The result is one above the unlocked level, held between 1 and levels + 1: 9 of 10 gives 10,
  // 10 and 40 both give 11, -5 gives 1, and with no levels the upper limit is itself 1.
  const Case cases[] = {
      {1, 10, 2}, {9, 10, 10}, {10, 10, 11}, {11, 10, 11}, {40, 10, 11}, {0, 10, 1}, {-5, 10, 1}, {1, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WinPanel::NextUnlockedLevel(c.unlocked, c.levels), c.want)
        << c.unlocked << " of " << c.levels << " levels";
  }
}

class RunEndWinTest : public RunEndTest {
 protected:
  void Win(int challengeType) {
    BuildRunEnd();
    // With four levels in each mode, level 2 has a successor and level 4 is the last.
    for (auto* levels : {&data->spaceChallengeData, &data->crowChallengeData, &data->ghostChallengeData,
                         &data->spikeChallengeData, &data->oceanChallengeData}) {
      levels->resize(4);
    }
    data->challengeType = challengeType;
    controller->challengeType = challengeType;
    ui->winPanel->Show();
  }
};

// Pointers to members let one test body reach the level and the flag of whichever mode it is
// given.
struct Mode {
  int type;
  int PlayerData::*level;
  bool DataManager::*completed;
};
const Mode kModes[] = {
    {1, &PlayerData::unlockedSpaceLevel, &DataManager::completedSpace},
    {2, &PlayerData::unlockedCrowLevel, &DataManager::completedCrow},
    {3, &PlayerData::unlockedGhostLevel, &DataManager::completedGhost},
    {4, &PlayerData::unlockedTogeLevel, &DataManager::completedSpike},
    {5, &PlayerData::unlockedOceanLevel, &DataManager::completedOcean},
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << "challenge " << mode.type; }

class RunEndWinModeTest : public RunEndWinTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(RunEndWinModeTest, AWinUnlocksTheNextLevelOfItsModeAfterTwoSeconds) {
  const Mode& mode = GetParam();
  Win(mode.type);
  // Set after the panel is shown but before its two seconds are up, so the raise starts from 2.
  data->playerData.*mode.level = 2;
  StepSeconds(1.9);
  EXPECT_EQ(data->playerData.*mode.level, 2);
  EXPECT_FALSE(data->*mode.completed);
  StepSeconds(0.2);
  EXPECT_EQ(data->playerData.*mode.level, 3);
  EXPECT_TRUE(data->*mode.completed);
  for (const Mode& other : kModes) {
    if (other.type == mode.type) continue;
    EXPECT_EQ(data->playerData.*other.level, 1) << "mode " << other.type;
    EXPECT_FALSE(data->*other.completed) << "mode " << other.type;
  }
}

INSTANTIATE_TEST_SUITE_P(Challenges, RunEndWinModeTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::to_string(info.param.type); });

TEST_F(RunEndWinTest, WinningTheLastLevelLeavesTheModeOnePastItsLevels) {
  Win(2);
  data->playerData.unlockedCrowLevel = 4;
  StepSeconds(2.1);
  EXPECT_EQ(data->playerData.unlockedCrowLevel, 5);
}

TEST_F(RunEndWinTest, TheWinLeavesTheRunBehindTheCover) {
  Win(1);
  StepSeconds(2.1);
  EXPECT_FALSE(ui->transitionPanel->IsShowing()) << "the win waits for its interstitial's answer";
  adSim->CloseAd();
  EXPECT_TRUE(ui->transitionPanel->IsShowing());
  StepSeconds(3.1);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(RunEndWinTest, AFoundItemIsOfferedAfterTheWin) {
  Win(1);
  engine::Engine::Current().BeginBuild();
  engine::GameObject* panelObject = engine::GameObject::Create("RewardPanel", canvas);
  auto* rewards = panelObject->AddComponent<RecordingRewardPanel>();
  panelObject->SetActive(false);
  engine::Engine::Current().EndBuild();
  ui->rewardPanel = rewards;
  controller->skinReward = Item(12, "cat_12");
  StepSeconds(2.1);
  adSim->CloseAd();  // the win's interstitial
  ASSERT_EQ(rewards->shownItems.size(), 1u);
  EXPECT_EQ(rewards->shownItems[0].id, 12);
  EXPECT_FALSE(ui->winPanel->IsShowing());
  StepSeconds(3.1);
  // In the test above 3.1 s were enough for the reload; here the open offer holds it back.
  EXPECT_EQ(reloads, 0);
}

}  // namespace
