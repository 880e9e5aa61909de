/*
 * Measures frame lengths and sleeps between frames on a steady clock. Measuring and pacing keep
 * separate time points, so neither disturbs the other, while noted input holds off the lower idle
 * rate.
 */
#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

#include "engine/Time.h"

namespace app {

FramePacer::FramePacer() : frameStart_(Clock::now()), lastMeasure_(frameStart_), lastInput_(frameStart_) {}

void FramePacer::NoteInput() { lastInput_ = Clock::now(); }

int FramePacer::FrameRateAt(Clock::time_point now) const {
  int rate = engine::Time::targetFrameRate();
  if (rate <= 0) rate = kDefaultFrameRate;
  if (displayRefresh_ > 0) rate = std::min(rate, displayRefresh_);
  int idle = engine::Time::idleFrameRate();
  bool quiet = std::chrono::duration<double>(now - lastInput_).count() >= kIdleAfterSeconds;
  // Idling can only lower the rate: with a target of 30 and an idle rate of 60, it stays 30.
  if (idle > 0 && quiet) rate = std::min(rate, idle);
  return rate;
}

double FramePacer::MeasureFrame() {
  Clock::time_point now = Clock::now();
  double seconds = std::chrono::duration<double>(now - lastMeasure_).count();
  lastMeasure_ = now;
  return std::clamp(seconds, 0.0, kLongestFrame);
}

void FramePacer::WaitForNextFrame() {
  int rate = FrameRate();
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  Clock::time_point due = frameStart_ + period;
  Clock::time_point now = Clock::now();
  // After a long stall, start afresh instead of rushing to catch up.
  if (due < now - period) due = now;
  std::this_thread::sleep_until(due);
  // Keeps the planned time, not the wake-up time, so oversleeping does not add up; a late frame
  // counts from now.
  frameStart_ = std::max(due, now);
}

}  // namespace app
