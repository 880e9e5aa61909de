#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

namespace engine {

// The wall clock seam. Real by default; a test or the driver can pin it to a moment and
// then it moves only when told to or when simulated frames advance it.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint Now();
  static std::int64_t UnixSeconds();
  // Local calendar fields of Now() (tm_yday is the day of the year, 0-based).
  static std::tm LocalNow();

  static void Pin(TimePoint moment);
  static void Unpin();
  static bool IsPinned();
  static void Advance(double seconds);

  // Parses "2026-12-23T10:00:00" (local time) or with a trailing "Z" (UTC).
  static std::optional<TimePoint> ParseIso(const std::string& text);
  static std::tm ToLocal(TimePoint moment);
};

}  // namespace engine
