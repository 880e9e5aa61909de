#pragma once

#include <string>
#include <vector>

#include "app/RunReport.h"

namespace app {

class Driver;

// What `--demo` plays in the Gameplay scene: the perfect bot takes a classic run to
// kPerfectScore points and stops tapping there, so the next block ends it; then the sloppy
// bot plays a run until a block catches it. Each run is left as a run's end leaves it, by
// reloading the scene behind the cover. No ad loads, so nothing but the runs takes the
// screen.
class BotDemo {
 public:
  static constexpr int kPerfectScore = 150;

  // Plays both runs; false once a step did not come about in time (the driver has said why).
  static bool Play(Driver& driver);
  // Every line to print: one block per run, or one line saying what went wrong.
  static std::vector<std::string> Report(const std::vector<RunReport>& runs);
};

}  // namespace app
