#pragma once

#include <chrono>

namespace app {

// Real frame times for the window: measures each frame and sleeps so frames keep to the
// target frame rate (60 a second when the game sets none), never above the display's
// refresh, and to the idle rate once no input has come for kIdleAfterSeconds.
class FramePacer {
 public:
  static constexpr double kLongestFrame = 0.333;
  static constexpr int kDefaultFrameRate = 60;
  static constexpr double kIdleAfterSeconds = 3.0;

  FramePacer();

  // Seconds since the previous call (or since construction), at most kLongestFrame.
  double MeasureFrame();
  // Sleeps until the next frame is due.
  void WaitForNextFrame();
  // The player touched something: frames go back to the full rate.
  void NoteInput();
  // Frames a second the display shows (0 when unknown).
  void SetDisplayRefresh(int framesPerSecond) { displayRefresh_ = framesPerSecond; }
  // The rate the next frame is paced to, now or at another moment.
  int FrameRate() const { return FrameRateAt(std::chrono::steady_clock::now()); }
  int FrameRateAt(std::chrono::steady_clock::time_point now) const;

 private:
  using Clock = std::chrono::steady_clock;

  Clock::time_point frameStart_;
  Clock::time_point lastMeasure_;
  Clock::time_point lastInput_;
  int displayRefresh_ = 0;
};

}  // namespace app
