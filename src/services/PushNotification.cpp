/*
 * Keeps one series of local reminders scheduled with the platform. Start registers the channel,
 * asks for permission and schedules; pausing and quitting schedule again. Each time
 * SetupNotification cancels the old series and builds a new one from the current local time, so
 * repeated calls do not pile up. The fire times alternate between the two hours, and the date of
 * each picks its text set. Update passes the local time to the platform so that due reminders are
 * delivered.
 */
#include "services/PushNotification.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/LocalNotifications.h"

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::local_days;
using std::chrono::local_seconds;

// Judged by the reminder's own date: Friday 19:00 is still a weekday, Saturday 08:00 is the
// weekend.
bool OnWeekend(local_seconds moment) {
  std::chrono::weekday day{std::chrono::floor<days>(moment)};
  return day == std::chrono::Saturday || day == std::chrono::Sunday;
}

// Hours since midnight of the same day, 0 to 23: 18:59 gives 18.
int HourOf(local_seconds moment) {
  return static_cast<int>(std::chrono::floor<hours>(moment - std::chrono::floor<days>(moment)).count());
}

// The pairs of one set, in shuffled order; a title without its text (or the other way round)
// is left out.
struct TextSet {
  // Both lists are borrowed, so they must outlive the set and keep their size while it is in use.
  const std::vector<std::string>* titles = nullptr;
  const std::vector<std::string>* texts = nullptr;
  std::vector<int> order;
  std::size_t position = 0;

  TextSet(const std::vector<std::string>& titleList, const std::vector<std::string>& textList,
          std::mt19937_64& generator)
      : titles(&titleList), texts(&textList), order(std::min(titleList.size(), textList.size())) {
    // The order holds each usable index once before the shuffle: 5 titles with 3 texts give 0, 1,
    // 2.
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), generator);
  }

  // The next pair's index, from the start again once all were used; -1 for an empty set.
  int Next() {
    // This test must come first: with no entries, going back to position 0 would still read past
    // the end.
    if (order.empty()) return -1;
    if (position >= order.size()) position = 0;
    return order[position++];
  }
};

}  // namespace

void PushNotification::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void PushNotification::Start() {
  // The channel comes first because each reminder names it. The permission routine is not waited
  // for; scheduling goes ahead whatever the answer.
  RegisterChannel();
  StartCoroutine(RequestNotificationPermission());
  SetupNotification();
}

void PushNotification::RegisterChannel() {
  platform::LocalNotifications::RegisterChannelGroup({kGroupId, kGroupName});
  platform::LocalNotifications::RegisterChannel(
      {kChannelId, kChannelName, kChannelDescription, kDefaultImportance, kGroupId});
}

// The answer changes nothing: a refused permission only keeps the system from showing them.
engine::Routine PushNotification::RequestNotificationPermission() {
  permissionPending = true;
  // Asks again each frame until the status is no longer Pending.
  while (platform::LocalNotifications::RequestPermission() == platform::LocalNotifications::PermissionStatus::Pending) {
    co_await engine::NextFrame{};
  }
  permissionPending = false;
}

void PushNotification::SetupNotification() {
  platform::LocalNotifications::CancelAll();
  scheduled_ = 0;
  local_seconds fireTime = FirstFireTime(LocalNow());
  // A generator of their own: scheduling reminders never changes what the game's seeded one
  // draws next, so a run plays the same whenever the game goes to the background.
  std::mt19937_64 generator(static_cast<std::uint64_t>(engine::WallClock::UnixSeconds()));
  TextSet weekday(weekdayTitle, weekdayDescribe, generator);
  TextSet weekend(weekendTitle, weekendDescribe, generator);
  bool reportedEmpty = false;
  // Fourteen steps cover each hour of the seven weekdays once, so 10 reminders draw from the
  // weekday set and 4 from the weekend set. A weekday set of 6 pairs therefore uses 4 of them
  // twice.
  for (int i = 0; i < kReminders; ++i) {
    TextSet& set = OnWeekend(fireTime) ? weekend : weekday;
    int index = set.Next();
    if (index >= 0) {
      SendNotification((*set.titles)[static_cast<std::size_t>(index)], (*set.texts)[static_cast<std::size_t>(index)],
                       fireTime);
    } else if (!reportedEmpty) {
      reportedEmpty = true;
      engine::Log::Error("A reminder set has no texts; its reminders are left out");
    }
    // Also runs for a reminder left out, so the others keep their times. From 08:00 the step is 19
    // - 8 = 11 hours, from 19:00 it is 24 - 19 + 8 = 13 hours. This relies on FirstFireTime
    // returning one of these two hours.
    fireTime +=
        hours{HourOf(fireTime) == kMorningHour ? kEveningHour - kMorningHour : 24 - kEveningHour + kMorningHour};
  }
}

void PushNotification::SendNotification(const std::string& title, const std::string& text, local_seconds date) {
  platform::LocalNotifications::Schedule({title, text, kSmallIcon, kLargeIcon, date, kChannelId});
  ++scheduled_;
}

local_seconds PushNotification::FirstFireTime(local_seconds now) {
  local_days today = std::chrono::floor<days>(now);
  int hour = HourOf(now);
  // Whole hours are compared, so 08:00:00 already counts as past the morning reminder and the
  // result lies after now.
  if (hour < kMorningHour) return today + hours{kMorningHour};
  if (hour < kEveningHour) return today + hours{kEveningHour};
  return today + days{1} + hours{kMorningHour};
}

local_seconds PushNotification::LocalNow() {
  std::tm now = engine::WallClock::LocalNow();
  std::chrono::year_month_day date{std::chrono::year{now.tm_year + 1900},
                                   std::chrono::month{static_cast<unsigned>(now.tm_mon + 1)},
                                   std::chrono::day{static_cast<unsigned>(now.tm_mday)}};
  // A leap second, 60, is held at 59; otherwise 23:59:60 would become midnight of the next day.
  return local_days{date} + hours{now.tm_hour} + std::chrono::minutes{now.tm_min} +
         std::chrono::seconds{std::min(now.tm_sec, 59)};
}

void PushNotification::Update() {
  local_seconds now = LocalNow();
  // Update runs each frame but the moment has whole seconds, so delivery is checked once per
  // change of the second. Testing for a difference also lets a clock set back through.
  if (now == lastDeliveryCheck_) return;
  lastDeliveryCheck_ = now;
  platform::LocalNotifications::DeliverDue(now);
}

// Coming back to the foreground keeps the series set up on the way out.
void PushNotification::OnApplicationPause(bool paused) {
  if (paused) SetupNotification();
}

void PushNotification::OnApplicationQuit() { SetupNotification(); }

void PushNotification::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("permissionPending", permissionPending);
  inspector.Field("scheduled", scheduled_);
  platform::NotificationSchedule schedule = platform::LocalNotifications::Current();
  inspector.Field("pending", schedule.notifications.size());
  inspector.Field("nextFireTime", schedule.notifications.empty()
                                      ? std::string()
                                      : platform::FormatLocalTime(schedule.notifications.front().fireTime));
  inspector.Operation("SetupNotification", [this] { SetupNotification(); });
}
