#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>

#include "engine/WallClock.h"

// A moment as the house record stores it: to the tenth of a microsecond, written as a local
// date and time with the local offset from UTC ("2026-12-23T11:00:00.25+01:00").
namespace house_time {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using Moment = std::chrono::time_point<std::chrono::system_clock, Ticks>;

Moment Now();
Moment FromWallClock(engine::WallClock::TimePoint moment);
// Seconds (with fraction) from `from` to `to`; negative when `to` comes first.
double SecondsBetween(Moment from, Moment to);

// Up to seven fraction digits with the trailing zeros dropped (none at all for a whole
// second), then the offset the local zone had at that moment.
std::string Format(Moment moment);
// Reads the form Format writes, an offset of "Z", or no offset at all (local time). A
// date that does not exist, a year outside 1970 to 9999, more than seven fraction digits
// or anything after the offset is refused.
std::optional<Moment> Parse(const std::string& text);

}  // namespace house_time
