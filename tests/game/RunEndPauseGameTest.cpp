/*
 * Checks the countdown that stands between a paused run and play: what it displays, when it hands
 * control back, and what then resumes. Each test calls PauseAfterInterstitial, which builds the
 * scene, stops the run and starts the countdown, and then steps frames and reads the panel, the
 * controller and the character.
 */
#include <gtest/gtest.h>

#include "RunEndFixture.h"
#include "engine/Text.h"
#include "engine/Time.h"

namespace {

// The state of the run as the mid-run interstitial leaves it: stopped, capybara ready.
class RunEndPauseTest : public RunEndTest {
 protected:
  void PauseAfterInterstitial() {
    BuildRunEnd();
    pause = PauseGame::Instance();
    controller->started = false;
    character->allowJump = true;
    // Counted before the pause begins, so a block that comes on resuming shows up as a difference
    // of one.
    blocksBefore = controller->blocks.size();
    pause->OnPauseGame();
  }

  std::string Shown() const { return pause->bg->activeSelf() ? pause->txtCount->text : std::string("(hidden)"); }

  PauseGame* pause = nullptr;
  std::size_t blocksBefore = 0;
};

TEST_F(RunEndPauseTest, ResumeCountdownShowsThreeTwoOneGoASecondEachInRealTime) {
  PauseAfterInterstitial();
  // The game clock may stand still behind an ad; the countdown goes on regardless.
  engine::Time::SetTimeScale(0.0f);
  struct Moment {
    double at;
    const char* text;
  };
  const Moment moments[] = {
      {0.0, "Game will return in \r\n<size=150>3</size>"},
      {0.95, "Game will return in \r\n<size=150>3</size>"},
      {1.05, "Game will return in \r\n<size=150>2</size>"},
      {2.05, "Game will return in \r\n<size=150>1</size>"},
      {3.05, "<size=150>GO</size>"},
      {3.95, "<size=150>GO</size>"},
      {4.05, "(hidden)"},
  };
  double clock = 0.0;
  for (const Moment& moment : moments) {
    // The moments are absolute but StepSeconds takes a length: from 0.95 to 1.05 only 0.1 s is
    // stepped, which is 6 frames.
    StepSeconds(moment.at - clock);
    clock = moment.at;
    EXPECT_EQ(Shown(), moment.text) << "at " << moment.at << " s";
  }
  engine::Time::SetTimeScale(1.0f);
  EXPECT_TRUE(controller->started);
  EXPECT_TRUE(character->allowJump);
  EXPECT_EQ(controller->blocks.size(), blocksBefore + 1) << "the next block comes when play resumes";
}

TEST_F(RunEndPauseTest, TapsCountOnlyAfterGo) {
  PauseAfterInterstitial();
  // The taps fall at about 0.5, 1.5, 2.5 and 3.5 s, the last one while GO is still up.
  for (double second : {0.5, 1.0, 1.0, 1.0}) {
    StepSeconds(second);
    Tap();
    EXPECT_TRUE(character->allowJump) << "a tap during the countdown made the capybara jump";
  }
  StepSeconds(0.6);
  ASSERT_TRUE(controller->started);
  Tap();
  // A jump clears allowJump, so false here means the tap got through.
  EXPECT_FALSE(character->allowJump);
}

TEST_F(RunEndPauseTest, APendingBalloonRideResumesInsteadOfABlock) {
  PauseAfterInterstitial();
  controller->ballooned = true;
  StepSeconds(4.1);
  EXPECT_TRUE(controller->started);
  EXPECT_EQ(controller->blocks.size(), blocksBefore);
  EXPECT_FALSE(character->allowJump) << "no jumps during the balloon ride";
}

}  // namespace
