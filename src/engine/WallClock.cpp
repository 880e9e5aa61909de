#include "engine/WallClock.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

using Microseconds = WallClock::TimePoint::duration;

std::mutex clockMutex;
std::optional<WallClock::TimePoint> pinned;

// 0001-01-01 and 10000-01-02 in Unix seconds: the span a pinned clock may move within,
// which holds every local time of the years it may be pinned to and leaves every calendar
// conversion well inside its range.
constexpr std::int64_t kEarliestSeconds = -62135596800;
constexpr std::int64_t kLatestSeconds = 253402387200;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
  std::lock_guard lock(clockMutex);
  return pinned ? *pinned : std::chrono::floor<Microseconds>(std::chrono::system_clock::now());
}

std::int64_t WallClock::UnixSeconds() {
  return std::chrono::floor<std::chrono::seconds>(Now().time_since_epoch()).count();
}

std::tm WallClock::LocalNow() { return ToLocal(Now()); }

std::tm WallClock::ToLocal(TimePoint moment) {
  auto seconds = static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count());
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

void WallClock::PinAt(TimePoint moment) {
  std::lock_guard lock(clockMutex);
  pinned = moment;
}

void WallClock::Unpin() {
  std::lock_guard lock(clockMutex);
  pinned.reset();
}

bool WallClock::IsPinned() {
  std::lock_guard lock(clockMutex);
  return pinned.has_value();
}

void WallClock::Advance(double seconds) {
  std::lock_guard lock(clockMutex);
  if (!pinned || std::isnan(seconds)) return;
  // Worked out in seconds first: a huge step must not overflow the microsecond count.
  double current = static_cast<double>(pinned->time_since_epoch().count()) / 1e6;
  double target = current + seconds;
  if (target <= static_cast<double>(kEarliestSeconds)) {
    pinned = TimePoint(std::chrono::seconds(kEarliestSeconds));
  } else if (target >= static_cast<double>(kLatestSeconds)) {
    pinned = TimePoint(std::chrono::seconds(kLatestSeconds));
  } else {
    *pinned += std::chrono::duration_cast<Microseconds>(std::chrono::duration<double>(seconds));
  }
}

std::optional<WallClock::TimePoint> WallClock::ParseIso(const std::string& text) {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &consumed) !=
      6) {
    return std::nullopt;
  }
  std::string rest = text.substr(static_cast<size_t>(consumed));
  if (!rest.empty() && rest != "Z") return std::nullopt;
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
    return std::nullopt;
  }
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;
  // mktime gives -1 both for a failure and for one second before 1970 UTC; a failure
  // leaves the day of the week unset.
  fields.tm_wday = -1;
  std::time_t seconds = rest == "Z" ? timegm(&fields) : mktime(&fields);
  if (fields.tm_wday == -1) return std::nullopt;
  return TimePoint(std::chrono::seconds(seconds));
}

}  // namespace engine
