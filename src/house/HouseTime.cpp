/*
 * Converts moments between 100-nanosecond ticks and the text form kept in the house record. Parse
 * runs a chain of small readers over the text, date and time first, then fraction, then offset;
 * they share one cursor, and a failure in one ends the whole parse. The C library turns the
 * checked fields into Unix seconds, and the fraction is added afterwards. Both Format and a text
 * without an offset depend on the local time zone of the process.
 */
#include "house/HouseTime.h"

#include <cctype>
#include <ctime>

#include <spdlog/fmt/fmt.h>

namespace house_time {
namespace {

// One tick is a ten-millionth of a second, so seven digits express a fraction exactly.
constexpr int kFractionDigits = 7;

// Century years count only when divisible by 400: 2000 is a leap year, 2100 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be within 1 to 12, because it indexes the table directly.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads exactly `count` decimal digits at `at`.
std::optional<int> Digits(const std::string& text, std::size_t& at, int count) {
  // The length is checked up front, so the loop cannot read past the end. The cursor moves only
  // once all digits have been accepted.
  if (at + static_cast<std::size_t>(count) > text.size()) return std::nullopt;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    char c = text[at + static_cast<std::size_t>(i)];
    // The cast matters because isdigit is undefined for negative char values, which bytes above
    // 127 can be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += static_cast<std::size_t>(count);
  return value;
}

bool Expect(const std::string& text, std::size_t& at, char wanted) {
  if (at >= text.size() || text[at] != wanted) return false;
  ++at;
  return true;
}

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::optional<Fields> ReadDateAndTime(const std::string& text, std::size_t& at) {
  Fields f;
  auto year = Digits(text, at, 4);
  if (!year || !Expect(text, at, '-')) return std::nullopt;
  auto month = Digits(text, at, 2);
  if (!month || !Expect(text, at, '-')) return std::nullopt;
  auto day = Digits(text, at, 2);
  if (!day || !Expect(text, at, 'T')) return std::nullopt;
  auto hour = Digits(text, at, 2);
  if (!hour || !Expect(text, at, ':')) return std::nullopt;
  auto minute = Digits(text, at, 2);
  if (!minute || !Expect(text, at, ':')) return std::nullopt;
  auto second = Digits(text, at, 2);
  if (!second) return std::nullopt;
  f = {*year, *month, *day, *hour, *minute, *second};
  // The month range is tested before DaysInMonth is called, since short-circuiting is what keeps a
  // month of 0 or 13 away from its table. A second of 60 is refused too.
  if (f.year < engine::WallClock::kFirstYear || f.year > engine::WallClock::kLastYear || f.month < 1 || f.month > 12 ||
      f.day < 1 || f.day > DaysInMonth(f.year, f.month) || f.hour > 23 || f.minute > 59 || f.second > 59) {
    return std::nullopt;
  }
  return f;
}

// The fraction as ticks; 0 when there is none.
std::optional<std::int64_t> ReadFraction(const std::string& text, std::size_t& at) {
  // A missing fraction is a valid 0, whereas nullopt means the text is malformed.
  if (at >= text.size() || text[at] != '.') return 0;
  ++at;
  std::int64_t ticks = 0;
  int digits = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    if (++digits > kFractionDigits) return std::nullopt;
    ticks = ticks * 10 + (text[at] - '0');
    ++at;
  }
  // A dot with no digit after it is refused.
  if (digits == 0) return std::nullopt;
  // Scales the digits read up to ticks: ".25" gives 25 after two digits, and five more
  // multiplications make 2,500,000 ticks, a quarter of a second.
  for (int i = digits; i < kFractionDigits; ++i) ticks *= 10;
  return ticks;
}

// Seconds east of UTC; nullopt for a local time without an offset.
struct Offset {
  bool given = false;
  int seconds = 0;
};

std::optional<Offset> ReadOffset(const std::string& text, std::size_t& at) {
  // Text that ends here has no offset, and given stays false so that UnixSecondsOf reads the
  // fields as local time.
  if (at == text.size()) return Offset{};
  if (text[at] == 'Z') {
    ++at;
    return Offset{true, 0};
  }
  if (text[at] != '+' && text[at] != '-') return std::nullopt;
  int sign = text[at] == '-' ? -1 : 1;
  ++at;
  auto hours = Digits(text, at, 2);
  if (!hours || !Expect(text, at, ':')) return std::nullopt;
  auto minutes = Digits(text, at, 2);
  if (!minutes || *hours > 14 || *minutes > 59) return std::nullopt;
  // The sign covers hours and minutes alike: "-03:30" becomes -(10800 + 1800) = -12600 seconds.
  return Offset{true, sign * (*hours * 3600 + *minutes * 60)};
}

std::optional<std::int64_t> UnixSecondsOf(const Fields& f, const Offset& offset) {
  std::tm fields{};
  fields.tm_year = f.year - 1900;
  fields.tm_mon = f.month - 1;
  fields.tm_mday = f.day;
  fields.tm_hour = f.hour;
  fields.tm_min = f.minute;
  fields.tm_sec = f.second;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  fields.tm_isdst = -1;
  // mktime gives -1 both for a failure and for one second before 1970 UTC; a failure
  // leaves the day of the week unset.
  fields.tm_wday = -1;
  // With an offset the fields are first read as if they were UTC, then the offset is taken away:
  // 11:00 at +01:00 becomes 10:00 UTC.
  std::time_t seconds = offset.given ? timegm(&fields) : mktime(&fields);
  if (fields.tm_wday == -1) return std::nullopt;
  return static_cast<std::int64_t>(seconds) - (offset.given ? offset.seconds : 0);
}

// A moment read with another offset may fall in another year here; it must still be one
// that Format writes and Parse reads back.
bool WritableYear(std::int64_t unixSeconds) {
  auto seconds = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return false;
  int year = local.tm_year + 1900;
  return year >= engine::WallClock::kFirstYear && year <= engine::WallClock::kLastYear;
}

}  // namespace

Moment Now() { return FromWallClock(engine::WallClock::Now()); }

// Anything finer than a tick is dropped.
Moment FromWallClock(engine::WallClock::TimePoint moment) { return std::chrono::time_point_cast<Ticks>(moment); }

double SecondsBetween(Moment from, Moment to) { return std::chrono::duration<double>(to - from).count(); }

std::string Format(Moment moment) {
  // Rounding down rather than toward zero keeps the fraction non-negative before 1970 as well:
  // -0.25 s splits into -1 s and 7,500,000 ticks.
  auto whole = std::chrono::floor<std::chrono::seconds>(moment);
  std::int64_t fraction = (moment - whole).count();
  auto seconds = static_cast<std::time_t>(whole.time_since_epoch().count());
  std::tm local{};
  localtime_r(&seconds, &local);
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                                 local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  if (fraction > 0) {
    // Padding to seven digits keeps leading zeros: 500 ticks become "0000500" and then "00005". As
    // the fraction is above 0, a non-zero digit is there for the trim to stop at.
    std::string digits = fmt::format("{:07}", fraction);
    digits.erase(digits.find_last_not_of('0') + 1);
    text += "." + digits;
  }
  long offset = local.tm_gmtoff;
  char sign = offset < 0 ? '-' : '+';
  // The sign is taken off before dividing so that the minutes come out positive: -12600 prints as
  // "-03:30".
  if (offset < 0) offset = -offset;
  return text + fmt::format("{}{:02}:{:02}", sign, offset / 3600, (offset % 3600) / 60);
}

std::optional<Moment> Parse(const std::string& text) {
  std::size_t at = 0;
  std::optional<Fields> fields = ReadDateAndTime(text, at);
  if (!fields) return std::nullopt;
  std::optional<std::int64_t> fraction = ReadFraction(text, at);
  if (!fraction) return std::nullopt;
  std::optional<Offset> offset = ReadOffset(text, at);
  // The cursor must have reached the end, otherwise text left after the offset would go unnoticed.
  if (!offset || at != text.size()) return std::nullopt;
  std::optional<std::int64_t> seconds = UnixSecondsOf(*fields, *offset);
  if (!seconds || !WritableYear(*seconds)) return std::nullopt;
  // The broken-down fields hold whole seconds only, so the fraction joins here; an offset cannot
  // change it.
  return Moment(std::chrono::seconds(*seconds)) + Ticks(*fraction);
}

}  // namespace house_time
