/*
 * Plays a lost run through to its end: a five-second offer to continue for a rewarded ad, then a
 * two-second rewind of the tower, the recording of the scores, an interstitial or found item half
 * a second later, and the scene reload. BuildRunEnd comes first in each test, because the popup,
 * controller and saved data are used after it; Lose then starts the ending and StepSeconds moves
 * it on. Setting hasContinue before Lose skips the offer and the rewind, so scores are recorded
 * before Lose returns. Ad answers are given by hand, which lets a test place them before or after
 * a deadline.
 */
#include <gtest/gtest.h>

#include "RunEndFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Time.h"

namespace {

TEST_F(RunEndTest, CloseButtonAppearsOnceTwoOfTheFiveSecondsHavePassed) {
  BuildRunEnd();
  Lose();
  ASSERT_TRUE(popup->IsShowing());
  EXPECT_TRUE(popup->countingDown());
  EXPECT_TRUE(Shown(popup->continueBtn));
  EXPECT_FALSE(Shown(popup->closeBtn));
  EXPECT_FALSE(popup->failTitle->activeSelf());

  StepSeconds(1.0);
  // The ring shows the share of time left: 4 of 5 seconds is 0.8.
  EXPECT_NEAR(popup->cdTimeImg->fillAmount, 0.8f, 0.01f);
  EXPECT_EQ(popup->txtCountdown->text, "4");
  // The two steps bracket the two-second mark: 1.95 s keeps the button hidden, 2.05 s shows it.
  StepSeconds(0.95);
  EXPECT_FALSE(Shown(popup->closeBtn));
  StepSeconds(0.1);
  EXPECT_TRUE(Shown(popup->closeBtn));
  EXPECT_TRUE(Shown(popup->continueBtn));
}

TEST_F(RunEndTest, ContinueCountdownCountsGameTime) {
  BuildRunEnd();
  Lose();
  // Two real seconds at half speed are one game second, so 4 of 5 remain and the close button, due
  // after two, is still hidden.
  engine::Time::SetTimeScale(0.5f);
  StepSeconds(2.0);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(popup->remainingTime(), 4.0f, 0.02f);
  EXPECT_FALSE(Shown(popup->closeBtn));
}

TEST_F(RunEndTest, DecliningTheRewardedAdKeepsTheCountdownAndTheRunEndsAtZero) {
  BuildRunEnd();
  Lose();
  StepSeconds(1.0);
  popup->continueBtn->Click();
  AnswerRewarded(false);
  EXPECT_EQ(RewardedAsks(), 1);
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_TRUE(popup->countingDown());
  // Read after the refusal, so the check measures only the second that follows it.
  float before = popup->remainingTime();
  StepSeconds(1.0);
  EXPECT_NEAR(popup->remainingTime(), before - 1.0f, 0.02f);

  // Brings the countdown to 5.1 s. Both buttons go at once, but the popup stays up because the
  // rewind has only begun.
  StepSeconds(3.1);
  EXPECT_FALSE(popup->countingDown());
  EXPECT_FALSE(controller->hasContinue);
  EXPECT_FALSE(Shown(popup->continueBtn));
  EXPECT_FALSE(Shown(popup->closeBtn));
  EXPECT_TRUE(popup->IsShowing());
}

TEST_F(RunEndTest, RewardedContinueResumesTheRunOnceAndASecondLossGoesStraightToTheEnd) {
  BuildRunEnd();
  controller->score = 12;
  spawner->SpawnBlock(false);  // the block that caught the capybara
  // Counts the catching block too, which is the one a continue removes.
  std::size_t tower = controller->blocks.size();
  Lose();
  StepSeconds(0.5);
  popup->continueBtn->Click();
  EXPECT_TRUE(popup->IsShowing()) << "the popup waits for the ad's answer";
  AnswerRewarded(true);
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_FALSE(popup->countingDown());
  EXPECT_TRUE(controller->hasContinue);
  EXPECT_TRUE(controller->started);
  EXPECT_EQ(controller->blocks.size(), tower - 1);
  StepSeconds(5.0);
  EXPECT_EQ(data->playerData.highScore, 0) << "a continued run records nothing";

  // hasContinue is now set, so no second offer is made. The score of 12 survived the continue and
  // is recorded within this call.
  Lose();
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_FALSE(popup->countingDown());
  EXPECT_FALSE(Shown(popup->continueBtn));
  EXPECT_FALSE(Shown(popup->closeBtn));
  EXPECT_EQ(data->playerData.highScore, 12) << "no rewind before the end sequence";
  StepSeconds(0.6);
  EXPECT_EQ(RewardedAsks(), 1);
  EXPECT_EQ(InterstitialAsks(), 1);
}

TEST_F(RunEndTest, ARewardArrivingAfterTheOfferRanOutDoesNotContinue) {
  BuildRunEnd();
  Lose();
  StepSeconds(1.0);
  popup->continueBtn->Click();
  // 1.0 + 4.1 s passes the five-second limit with the ad unanswered, so the late reward must
  // change nothing.
  StepSeconds(4.1);  // the offer runs out while the ad is still up
  ASSERT_FALSE(popup->countingDown());
  AnswerRewarded(true);
  EXPECT_FALSE(controller->hasContinue);
  EXPECT_FALSE(controller->started);
  // Outlasts the 2 s rewind and the 0.5 s wait before the interstitial, counted from the end of
  // the offer.
  StepSeconds(2.6);
  EXPECT_EQ(InterstitialAsks(), 1) << "the run is left as if the player had given up";
}

TEST_F(RunEndTest, GivingUpRewindsTheTowerThenRecordsShowsAnInterstitialAndReloadsBehindTheCover) {
  BuildRunEnd();
  controller->score = 9;
  engine::Vec3 origin = controller->blockParentOrigin;
  // Lowers the tower by 3 units to give the rewind a distance to cover; its end is checked against
  // the origin.
  controller->blockParent->transform().SetPosition({origin.x, origin.y - 3.0f, origin.z});
  Lose();
  // The close button can be clicked only once two seconds have passed.
  StepSeconds(2.1);
  popup->closeBtn->Click();
  EXPECT_FALSE(popup->countingDown());
  EXPECT_FALSE(Shown(popup->closeBtn));
  StepSeconds(1.9);
  EXPECT_EQ(data->playerData.highScore, 0) << "the rewind takes 2 s";
  StepSeconds(0.2);
  EXPECT_NEAR(controller->blockParent->transform().position().y, origin.y, 1e-4f);
  EXPECT_EQ(data->playerData.highScore, 9);
  EXPECT_EQ(InterstitialAsks(), 0);
  StepSeconds(0.5);
  EXPECT_EQ(InterstitialAsks(), 1);
  EXPECT_TRUE(popup->IsShowing()) << "the popup waits for the interstitial's answer";
  adSim->CloseAd();
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_TRUE(ui->transitionPanel->IsShowing());
  EXPECT_FALSE(canvas->activeSelf()) << "the cover hides the screens beneath";
  // The reload comes about 3 s after the cover goes up, so 2.9 s is too early and 3.1 s is enough.
  StepSeconds(2.9);
  EXPECT_EQ(reloads, 0);
  StepSeconds(0.2);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(ActiveScene(), "Gameplay");
  EXPECT_EQ(data->playerData.highScore, 9);
}

// The cases below fill these fields by position, so a reordered field would silently change their
// meaning: first the run, then the stored values before it, then those expected after it.
struct ScoreCase {
  const char* name;
  bool classic;
  int challenge;
  int score;
  int best, total, gravityBest, gravityTotal;
  int wantBest, wantTotal, wantGravityBest, wantGravityTotal;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScoreCase; failures then print the case name.
void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.name; }

class RunEndScoreTest : public RunEndTest, public ::testing::WithParamInterface<ScoreCase> {};

// A best score only rises, while a total always grows by the score. In GravityRecord 42 beats 10
// and the total goes from 7 to 49, with the classic pair untouched. A nonzero challenge type sends
// the score to the classic pair even with classicMode off: 100 + 4 = 104.
TEST_P(RunEndScoreTest, BestAndTotalScoresGoToTheModeOfTheRun) {
  const ScoreCase& c = GetParam();
  BuildRunEnd();
  PlayerData& record = data->playerData;
  record.highScore = c.best;
  record.totalScore = c.total;
  record.gravityHighScore = c.gravityBest;
  record.gravityTotalScore = c.gravityTotal;
  controller->classicMode = c.classic;
  controller->challengeType = c.challenge;
  controller->score = c.score;
  controller->hasContinue = true;  // straight to the end sequence
  Lose();
  EXPECT_EQ(record.highScore, c.wantBest);
  EXPECT_EQ(record.totalScore, c.wantTotal);
  EXPECT_EQ(record.gravityHighScore, c.wantGravityBest);
  EXPECT_EQ(record.gravityTotalScore, c.wantGravityTotal);
}

// The names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Modes, RunEndScoreTest,
                         ::testing::Values(ScoreCase{"ClassicRecord", true, 0, 42, 30, 100, 5, 7, 42, 142, 5, 7},
                                           ScoreCase{"ClassicBelowBest", true, 0, 20, 50, 100, 5, 7, 50, 120, 5, 7},
                                           ScoreCase{"GravityRecord", false, 0, 42, 60, 100, 10, 7, 60, 100, 42, 49},
                                           ScoreCase{"GravityBelowBest", false, 0, 3, 60, 100, 10, 7, 60, 100, 10, 10},
                                           ScoreCase{"ChallengeRunCountsAsClassic", false, 2, 4, 60, 100, 10, 7, 60,
                                                     104, 10, 7}),
                         [](const ::testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

TEST_F(RunEndTest, EventProgressCountsTheRunScore) {
  BuildRunEnd();
  // Both start at 80 so that a score of 50 tells them apart: the best stays at 80, the total
  // becomes 130.
  data->playerData.playerEventDatas = {{EventType::HighScore, 80}, {EventType::TotalScore, 80}};
  controller->score = 50;
  controller->hasContinue = true;
  Lose();
  EXPECT_EQ(data->playerData.playerEventDatas[0].value, 80);
  EXPECT_EQ(data->playerData.playerEventDatas[1].value, 130);
}

TEST_F(RunEndTest, RunEndDoesNotSaveTheRecordTheNextPauseDoes) {
  BuildRunEnd();
  // An interstitial on screen would pause the app, and the pause saves: this one fails.
  adSim->DisplayFails(true);
  // Stores the zero scores first, as the baseline that the stored fields are compared with after
  // the run.
  data->Save();
  controller->score = 17;
  Lose();
  // Offer, rewind, wait before the interstitial, then the covered wait for the reload.
  StepSeconds(5.0 + 2.0 + 0.5 + 3.1);
  ASSERT_EQ(reloads, 1);
  EXPECT_EQ(data->playerData.highScore, 17);
  EXPECT_EQ(StoredField("highScore"), 0);
  EXPECT_EQ(StoredField("totalScore"), 0);

  engine::Engine::Current().SendApplicationPause(true);
  EXPECT_EQ(StoredField("highScore"), 17);
  EXPECT_EQ(StoredField("totalScore"), 17);
}

TEST_F(RunEndTest, AFoundItemIsOfferedInsteadOfTheInterstitial) {
  BuildRunEnd();
  engine::Engine::Current().BeginBuild();
  engine::GameObject* panelObject = engine::GameObject::Create("RewardPanel", canvas);
  auto* rewards = panelObject->AddComponent<RecordingRewardPanel>();
  rewards->showAnim = false;  // no holder with a dim around it here
  panelObject->SetActive(false);
  engine::Engine::Current().EndBuild();
  ui->rewardPanel = rewards;
  controller->skinReward = Item(7, "cat_7");
  controller->hasContinue = true;
  Lose();
  StepSeconds(0.6);
  EXPECT_FALSE(popup->IsShowing());
  ASSERT_EQ(rewards->shownItems.size(), 1u);
  EXPECT_EQ(rewards->shownItems[0].id, 7);
  EXPECT_TRUE(rewards->IsShowing());
  EXPECT_EQ(InterstitialAsks(), 0);
  // Longer than the 3 s a covered reload takes, so a reload started by the popup would show up
  // here.
  StepSeconds(4.0);
  EXPECT_EQ(reloads, 0) << "the reward panel reloads when it closes";
}

class RunEndInterstitialTest : public RunEndTest, public ::testing::WithParamInterface<bool> {};

// The parameter tells whether the ad gets on screen. Both answers, closed by the player or failed
// to display, must lead to exactly one reload.
TEST_P(RunEndInterstitialTest, WithoutAFoundItemTheRunIsLeftWhateverTheInterstitialAnswers) {
  BuildRunEnd();
  bool shown = GetParam();
  adSim->DisplayFails(!shown);
  controller->skinReward = Item(0, "");  // an empty item is no find
  controller->hasContinue = true;
  Lose();
  StepSeconds(0.6);
  // A failed display answers by itself; only a shown ad has to be closed.
  if (shown) adSim->CloseAd();
  StepSeconds(3.1);
  EXPECT_EQ(InterstitialAsks(), 1);
  EXPECT_EQ(reloads, 1);
}

INSTANTIATE_TEST_SUITE_P(AdAnswers, RunEndInterstitialTest, ::testing::Bool());

TEST_F(RunEndTest, AChallengeRunLeavesWithoutAnInterstitial) {
  BuildRunEnd();
  // A nonzero challenge type makes the popup give way to the cover directly, with the same wait
  // before the reload.
  controller->challengeType = 3;
  controller->hasContinue = true;
  Lose();
  StepSeconds(0.6);
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_TRUE(ui->transitionPanel->IsShowing());
  StepSeconds(3.1);
  EXPECT_EQ(InterstitialAsks(), 0);
  EXPECT_EQ(reloads, 1);
}

}  // namespace
