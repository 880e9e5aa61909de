/*
 * Turns a notification schedule into indented JSON text and back. ToText writes three lists, and
 * Parse reads them through ReadList, which hands each entry to ReadGroup, ReadChannel or
 * ReadNotification. Reading is strict: one missing or wrong member fails the whole text, and the
 * reason travels back up to the caller. Fire times pass through FormatLocalTime and
 * ParseLocalTime, which must agree on one 19-character form.
 */
#include "platform/NotificationSchedule.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

// A member of the wanted kind, or a reason why not.
bool ReadString(const json& object, const char* key, std::string& out, std::string& reason) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) {
    reason = std::string("\"") + key + "\" is not a text";
    return false;
  }
  out = found->get<std::string>();
  return true;
}

// The chain stops at the first failure, so reason names that member. An item that is not an object
// leaves reason empty, and ReadList fills in the words.
bool ReadGroup(const json& item, NotificationChannelGroup& group, std::string& reason) {
  return item.is_object() && ReadString(item, "id", group.id, reason) && ReadString(item, "name", group.name, reason);
}

bool ReadChannel(const json& item, NotificationChannel& channel, std::string& reason) {
  if (!item.is_object() || !ReadString(item, "id", channel.id, reason) ||
      !ReadString(item, "name", channel.name, reason) ||
      !ReadString(item, "description", channel.description, reason) ||
      !ReadString(item, "group", channel.group, reason)) {
    return false;
  }
  auto importance = item.find("importance");
  // The kind is tested before the range, so 3.0 or "3" is refused, and the value is known to fit
  // an int when it is read below.
  if (importance == item.end() || !importance->is_number_integer() || *importance < 0 || *importance > 5) {
    reason = "\"importance\" is not a level from 0 to 5";
    return false;
  }
  channel.importance = importance->get<int>();
  return true;
}

bool ReadNotification(const json& item, ScheduledNotification& notification, std::string& reason) {
  std::string fireTime;
  if (!item.is_object() || !ReadString(item, "title", notification.title, reason) ||
      !ReadString(item, "text", notification.text, reason) ||
      !ReadString(item, "smallIcon", notification.smallIcon, reason) ||
      !ReadString(item, "largeIcon", notification.largeIcon, reason) ||
      !ReadString(item, "channel", notification.channel, reason) || !ReadString(item, "fireTime", fireTime, reason)) {
    return false;
  }
  std::optional<std::chrono::local_seconds> moment = ParseLocalTime(fireTime);
  if (!moment) {
    reason = "\"fireTime\" is not a local date and time";
    return false;
  }
  notification.fireTime = *moment;
  return true;
}

// Stops at the first bad entry. Entries read before it stay in out, so the caller must discard the
// list on false, as Parse does.
template <typename T, typename Reader>
bool ReadList(const json& root, const char* key, std::vector<T>& out, Reader read, std::string& reason) {
  auto found = root.find(key);
  if (found == root.end() || !found->is_array()) {
    reason = std::string("\"") + key + "\" is not a list";
    return false;
  }
  for (std::size_t index = 0; index < found->size(); ++index) {
    T entry{};
    if (!read((*found)[index], entry, reason)) {
      // Puts the place in front of the reason, for example channels[2]: "name" is not a text.
      reason = std::string(key) + "[" + std::to_string(index) + "]: " + (reason.empty() ? "not an object" : reason);
      return false;
    }
    out.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

std::string FormatLocalTime(std::chrono::local_seconds moment) {
  // Splits the moment into midnight and the time since: for 19:00:00 the rest is 68400 seconds.
  // floor rounds down before 1970 too, where a plain cast would give the next day.
  auto day = std::chrono::floor<std::chrono::days>(moment);
  std::chrono::year_month_day date{day};
  std::chrono::hh_mm_ss time{moment - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

std::optional<std::chrono::local_seconds> ParseLocalTime(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char end = 0;
  // Exactly six conversions must succeed. The final %c catches leftovers: in "2026-12-25T19:00:0x"
  // the length is right, but the x makes a seventh. The length test refuses forms with missing
  // digits.
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &end) != 6) {
    return std::nullopt;
  }
  std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                   std::chrono::day{static_cast<unsigned>(day)}};
  // %2d also accepts a sign, so negative parts are checked. date.ok() refuses days such as 30
  // February, and 24:00:00 and a leap second are refused as well.
  if (year < 1970 || year > 9999 || !date.ok() || hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 ||
      second < 0) {
    return std::nullopt;
  }
  return std::chrono::local_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
         std::chrono::seconds{second};
}

std::string NotificationSchedule::ToText() const {
  // All three lists are created even when empty, because ReadList fails on a missing one.
  json root{{"channelGroups", json::array()}, {"channels", json::array()}, {"notifications", json::array()}};
  for (const NotificationChannelGroup& group : channelGroups) {
    root["channelGroups"].push_back({{"id", group.id}, {"name", group.name}});
  }
  for (const NotificationChannel& channel : channels) {
    root["channels"].push_back({{"id", channel.id},
                                {"name", channel.name},
                                {"description", channel.description},
                                {"importance", channel.importance},
                                {"group", channel.group}});
  }
  for (const ScheduledNotification& notification : notifications) {
    root["notifications"].push_back({{"fireTime", FormatLocalTime(notification.fireTime)},
                                     {"title", notification.title},
                                     {"text", notification.text},
                                     {"smallIcon", notification.smallIcon},
                                     {"largeIcon", notification.largeIcon},
                                     {"channel", notification.channel}});
  }
  // Invalid UTF-8 in a text is replaced, since the default handler would throw.
  return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<NotificationSchedule> NotificationSchedule::Parse(const std::string& text, std::string* reason) {
  std::string problem;
  // The false turns exceptions off, so malformed text comes back as a discarded value.
  json root = json::parse(text, nullptr, false);
  NotificationSchedule schedule;
  if (root.is_discarded()) {
    problem = "not valid JSON";
  } else if (!root.is_object()) {
    problem = "not a JSON object";
  } else if (ReadList(root, "channelGroups", schedule.channelGroups, ReadGroup, problem) &&
             ReadList(root, "channels", schedule.channels, ReadChannel, problem) &&
             ReadList(root, "notifications", schedule.notifications, ReadNotification, problem)) {
    // Reached only when all three lists were read whole; otherwise the partly filled schedule is
    // dropped.
    return schedule;
  }
  if (reason) *reason = problem;
  return std::nullopt;
}

}  // namespace platform
