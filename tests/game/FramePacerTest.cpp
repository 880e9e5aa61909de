#include <chrono>

#include <gtest/gtest.h>

#include "app/FramePacer.h"
#include "engine/Time.h"

namespace {

struct PaceCase {
  const char* name;
  int target;
  int refresh;
  int idle;
  double secondsSinceInput;
  int expected;
};

class FramePacerTest : public testing::TestWithParam<PaceCase> {
 protected:
  void TearDown() override { engine::Time::Reset(); }
};

// The window's frames follow the game's target, never faster than the display shows them,
// and drop to the idle rate only once the player has left the game alone for a while.
TEST_P(FramePacerTest, PacesToTheTargetTheDisplayAndTheIdleRate) {
  const PaceCase& pace = GetParam();
  engine::Time::SetTargetFrameRate(pace.target);
  engine::Time::SetIdleFrameRate(pace.idle);
  app::FramePacer pacer;
  pacer.SetDisplayRefresh(pace.refresh);
  pacer.NoteInput();
  auto later = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(pace.secondsSinceInput));
  EXPECT_EQ(pacer.FrameRateAt(later), pace.expected);
}

INSTANTIATE_TEST_SUITE_P(Rates, FramePacerTest,
                         testing::Values(PaceCase{"unset", -1, 0, 0, 0.0, 60},
                                         PaceCase{"home_on_a_60_hz_display", 120, 60, 30, 0.5, 60},
                                         PaceCase{"home_where_the_display_does_not_say", 120, 0, 30, 0.5, 120},
                                         PaceCase{"home_left_alone", 120, 60, 30, 4.0, 30},
                                         PaceCase{"run_left_alone", 60, 60, 0, 10.0, 60},
                                         PaceCase{"fast_display", 120, 144, 30, 1.0, 120}),
                         [](const testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

}  // namespace
