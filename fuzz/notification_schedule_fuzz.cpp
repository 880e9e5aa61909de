// Feeds arbitrary bytes to the reader of the reminder schedule file and checks that an
// accepted schedule writes back to a text that reads as the same schedule.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/NotificationSchedule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string reason;
  std::optional<platform::NotificationSchedule> schedule = platform::NotificationSchedule::Parse(text, &reason);
  if (!schedule) {
    if (reason.empty()) std::abort();
    return 0;
  }
  std::optional<platform::NotificationSchedule> again = platform::NotificationSchedule::Parse(schedule->ToText());
  if (!again || again->channelGroups.size() != schedule->channelGroups.size() ||
      again->channels.size() != schedule->channels.size() ||
      again->notifications.size() != schedule->notifications.size()) {
    std::abort();
  }
  for (std::size_t i = 0; i < schedule->notifications.size(); ++i) {
    const platform::ScheduledNotification& before = schedule->notifications[i];
    const platform::ScheduledNotification& after = again->notifications[i];
    if (before.fireTime != after.fireTime || before.channel != after.channel) std::abort();
    std::optional<std::chrono::local_seconds> moment =
        platform::ParseLocalTime(platform::FormatLocalTime(before.fireTime));
    if (!moment || *moment != before.fireTime) std::abort();
  }
  return 0;
}
