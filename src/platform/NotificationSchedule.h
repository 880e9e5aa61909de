#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct NotificationChannelGroup {
  std::string id;
  std::string name;
};

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  // On the service's scale: 3 is the default importance.
  int importance = 3;
  std::string group;
};

// One scheduled reminder; its fire time is a local date and time.
struct ScheduledNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::chrono::local_seconds fireTime{};
  std::string channel;
};

// What the desktop stand-in of the notification service keeps in the data folder: the
// registered channels and the reminders not shown yet, as JSON a person can read.
struct NotificationSchedule {
  std::vector<NotificationChannelGroup> channelGroups;
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> notifications;

  std::string ToText() const;
  // nullopt, with the reason, when the text is not a schedule.
  static std::optional<NotificationSchedule> Parse(const std::string& text, std::string* reason = nullptr);
};

// "2026-12-25T19:00:00", and back; a text that is not such a local time gives nullopt.
std::string FormatLocalTime(std::chrono::local_seconds moment);
std::optional<std::chrono::local_seconds> ParseLocalTime(const std::string& text);

}  // namespace platform
