#pragma once

#include <chrono>
#include <optional>

namespace engine {
class Engine;
}

namespace app {

// Times the start as a player feels it: from the program's start to its first frame and to
// the home screen, with the most memory the process has held by then. Printed as one line
// on standard output when the home screen shows (or at once for a scene without one):
//   startup first_frame_ms=41.2 home_screen_ms=52.0 peak_rss_kib=36800
// After the boot scene, boot_wait_ms=N follows: how long the boot waited by design (for a
// connection, the ads, its progress bar and an ad), from its first wait until it let the
// game's scene in, so that the rest of the time to the home screen is the start's own cost.
// Last comes pictures_decoded_ahead=N: the pictures taken from the loader thread so far.
class StartupReport {
 public:
  using Clock = std::chrono::steady_clock;

  // Called first thing in main; the report counts from here.
  static void MarkProgramStart();
  static Clock::time_point programStart();

  // Called after every frame until the report is printed.
  void AfterFrame(engine::Engine& engine);
  bool printed() const { return printed_; }

  // The most memory the process has held so far, in KiB.
  static long PeakResidentKiB();

 private:
  static bool HomeScreenShowing(engine::Engine& engine);
  static double MillisecondsSinceStart();
  void WatchTheBoot(engine::Engine& engine, double nowMs);
  void Print(std::optional<double> homeScreenMs);

  std::optional<double> firstFrameMs_;
  std::optional<double> bootWaitStartMs_;
  std::optional<double> bootWaitEndMs_;
  int framesWithoutHome_ = 0;
  bool printed_ = false;
};

}  // namespace app
