#pragma once

#include <chrono>

namespace app {

// Real frame times for the window: measures each frame and sleeps so frames keep to the
// target frame rate (60 a second when the game sets none).
class FramePacer {
 public:
  static constexpr double kLongestFrame = 0.333;
  static constexpr int kDefaultFrameRate = 60;

  FramePacer();

  // Seconds since the previous call (or since construction), at most kLongestFrame.
  double MeasureFrame();
  // Sleeps until the next frame is due.
  void WaitForNextFrame();

 private:
  using Clock = std::chrono::steady_clock;

  Clock::time_point frameStart_;
  Clock::time_point lastMeasure_;
};

}  // namespace app
