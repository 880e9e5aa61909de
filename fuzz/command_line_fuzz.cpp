// Feeds arbitrary command lines (one argument a line) to the game's command-line reader:
// every one ends in options or one message, and a pinned clock lies in the years 1970 to
// 9999 (give or take the local time's offset), never wrapped round to another day.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "engine/WallClock.h"

namespace {

constexpr std::int64_t kFirstSecond = -86400;               // 1970-01-01 less a day
constexpr std::int64_t kLastSecond = 253402300800 + 86400;  // 10000-01-01 and a day

void CheckMoment(const engine::WallClock::TimePoint& moment) {
  std::int64_t seconds = std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count();
  if (seconds < kFirstSecond || seconds > kLastSecond) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  while (!text.empty() && arguments.size() < 64) {
    std::size_t end = text.find('\n');
    arguments.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  app::CommandLine::Result result = app::CommandLine::Parse(arguments);
  if (!result.ok() && result.error.find('\n') != std::string::npos) std::abort();
  if (result.ok() && result.options.now) CheckMoment(*result.options.now);
  for (const std::string& argument : arguments) {
    if (auto moment = engine::WallClock::ParseIso(argument)) CheckMoment(*moment);
  }
  return 0;
}
