#include "engine/WallClock.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex clockMutex;
std::optional<WallClock::TimePoint> pinned;

}  // namespace

WallClock::TimePoint WallClock::Now() {
  std::lock_guard lock(clockMutex);
  return pinned ? *pinned : std::chrono::system_clock::now();
}

std::int64_t WallClock::UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

std::tm WallClock::LocalNow() { return ToLocal(Now()); }

std::tm WallClock::ToLocal(TimePoint moment) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

void WallClock::Pin(TimePoint moment) {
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
  if (!pinned) return;
  *pinned += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

std::optional<WallClock::TimePoint> WallClock::ParseIso(const std::string& text) {
  std::tm fields{};
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                  &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &consumed) != 6) {
    return std::nullopt;
  }
  std::string rest = text.substr(static_cast<size_t>(consumed));
  if (!rest.empty() && rest != "Z") return std::nullopt;
  if (fields.tm_mon < 1 || fields.tm_mon > 12 || fields.tm_mday < 1 || fields.tm_mday > 31 || fields.tm_hour > 23 ||
      fields.tm_min > 59 || fields.tm_sec > 60) {
    return std::nullopt;
  }
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;
  fields.tm_isdst = -1;
  std::time_t seconds = rest == "Z" ? timegm(&fields) : mktime(&fields);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace engine
