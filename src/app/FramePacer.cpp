#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

#include "engine/Time.h"

namespace app {

FramePacer::FramePacer() : frameStart_(Clock::now()), lastMeasure_(frameStart_) {}

double FramePacer::MeasureFrame() {
  Clock::time_point now = Clock::now();
  double seconds = std::chrono::duration<double>(now - lastMeasure_).count();
  lastMeasure_ = now;
  return std::clamp(seconds, 0.0, kLongestFrame);
}

void FramePacer::WaitForNextFrame() {
  int rate = engine::Time::targetFrameRate();
  if (rate <= 0) rate = kDefaultFrameRate;
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  Clock::time_point due = frameStart_ + period;
  Clock::time_point now = Clock::now();
  // After a long stall, start afresh instead of rushing to catch up.
  if (due < now - period) due = now;
  std::this_thread::sleep_until(due);
  frameStart_ = std::max(due, now);
}

}  // namespace app
