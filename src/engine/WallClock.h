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
  // Microseconds, so that every moment of the years 1970 to 9999 fits (the system clock's
  // nanoseconds end in 2262).
  using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

  // The years a moment may be pinned to.
  static constexpr int kFirstYear = 1970;
  static constexpr int kLastYear = 9999;

  static TimePoint Now();
  static std::int64_t UnixSeconds();
  // Local calendar fields of Now() (tm_yday is the day of the year, 0-based).
  static std::tm LocalNow();

  template <typename Duration>
  static void Pin(std::chrono::time_point<std::chrono::system_clock, Duration> moment) {
    PinAt(std::chrono::floor<TimePoint::duration>(moment));
  }
  static void Unpin();
  static bool IsPinned();
  // Moves a pinned clock; it stops at the ends of the years it can be pinned to.
  static void Advance(double seconds);

  // Parses "2026-12-23T10:00:00" (local time) or with a trailing "Z" (UTC). A date that
  // does not exist or lies outside the years 1970 to 9999 is refused.
  static std::optional<TimePoint> ParseIso(const std::string& text);
  static std::tm ToLocal(TimePoint moment);

 private:
  static void PinAt(TimePoint moment);
};

}  // namespace engine
