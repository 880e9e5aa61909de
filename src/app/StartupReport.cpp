/*
 * Times the start against one process-wide point on the steady clock. AfterFrame runs once a
 * frame: it notes the first frame, follows the boot scene through WatchTheBoot, and prints a
 * single line when the home screen shows or the frame limit is reached. After that printed_ turns
 * further calls into no-ops.
 */
#include "app/StartupReport.h"

#include <sys/resource.h>

#include <cstdio>

#include "engine/Engine.h"
#include "engine/SpriteLibrary.h"
#include "services/LoadingScenceController.h"
#include "ui/HomeScreenPanel.h"

namespace app {
namespace {

// A scene that has no home screen (a test scene, the uninstall page) reports after this
// many frames without one.
constexpr int kFramesToWaitForHome = 600;

// The point is set on first use, so MarkProgramStart has to run early; otherwise time would count
// from whichever call came first.
StartupReport::Clock::time_point& StartPoint() {
  static StartupReport::Clock::time_point start = StartupReport::Clock::now();
  return start;
}

}  // namespace

void StartupReport::MarkProgramStart() { StartPoint() = Clock::now(); }

StartupReport::Clock::time_point StartupReport::programStart() { return StartPoint(); }

double StartupReport::MillisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(Clock::now() - StartPoint()).count();
}

long StartupReport::PeakResidentKiB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss;  // KiB on Linux
}

bool StartupReport::HomeScreenShowing(engine::Engine& engine) {
  const HomeScreenPanel* home = engine.FindObjectOfType<HomeScreenPanel>();
  return home && home->IsShowing();
}

// Each end of the wait is stored once, on the first frame that shows it. A wait seen to begin at
// 300 ms and to be Done at 1800 ms prints as boot_wait_ms=1500.0.
void StartupReport::WatchTheBoot(engine::Engine& engine, double nowMs) {
  if (bootWaitEndMs_) return;
  const LoadingScenceController* boot = engine.FindObjectOfType<LoadingScenceController>();
  if (!boot) {
    if (bootWaitStartMs_) bootWaitEndMs_ = nowMs;  // the boot scene is gone: it let the game in
    return;
  }
  using Phase = LoadingScenceController::Phase;
  if (!bootWaitStartMs_ && boot->phase != Phase::Starting) bootWaitStartMs_ = nowMs;
  // Not an else branch: a boot already Done when first seen gets both times in one frame, a wait
  // of 0.
  if (bootWaitStartMs_ && boot->phase == Phase::Done) bootWaitEndMs_ = nowMs;
}

void StartupReport::AfterFrame(engine::Engine& engine) {
  if (printed_) return;
  // Must come before Print, which reads firstFrameMs_ without checking it.
  if (!firstFrameMs_) firstFrameMs_ = MillisecondsSinceStart();
  WatchTheBoot(engine, MillisecondsSinceStart());
  if (HomeScreenShowing(engine)) {
    Print(MillisecondsSinceStart());
  } else if (++framesWithoutHome_ >= kFramesToWaitForHome) {
    Print(std::nullopt);
  }
}

void StartupReport::Print(std::optional<double> homeScreenMs) {
  if (homeScreenMs) {
    std::printf("startup first_frame_ms=%.1f home_screen_ms=%.1f peak_rss_kib=%ld", *firstFrameMs_, *homeScreenMs,
                PeakResidentKiB());
  } else {
    std::printf("startup first_frame_ms=%.1f home_screen_ms=none peak_rss_kib=%ld", *firstFrameMs_, PeakResidentKiB());
  }
  if (bootWaitStartMs_ && bootWaitEndMs_) std::printf(" boot_wait_ms=%.1f", *bootWaitEndMs_ - *bootWaitStartMs_);
  std::printf(" pictures_decoded_ahead=%d\n", engine::SpriteLibrary::decodedAheadCount());
  std::fflush(stdout);
  printed_ = true;
}

}  // namespace app
