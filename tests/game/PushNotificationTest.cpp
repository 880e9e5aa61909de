/*
 * Checks the daily reminders from the clock to the file: which moment comes first, how a week of
 * them is filled with texts, and how the schedule is replaced, delivered, stored and read back.
 * The fixture pins the wall clock, creates the reminder component and steps a frame, which
 * schedules the first series. LocalNotifications keeps its state outside the engine, so the tests
 * call Forget to drop what it holds in memory and make the next read come from the file. Log
 * errors are collected so that a test can count them.
 */
#include <gtest/gtest.h>

#include "common/TestDataFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "platform/LocalNotifications.h"
#include "platform/NotificationSchedule.h"
#include "services/PushNotification.h"

namespace {

using platform::FormatLocalTime;
using platform::LocalNotifications;
using platform::ParseLocalTime;
using platform::ScheduledNotification;

// A text that does not parse fails the test but still yields the clock's zero moment, so the
// caller can go on.
std::chrono::local_seconds At(const std::string& text) {
  std::optional<std::chrono::local_seconds> moment = ParseLocalTime(text);
  EXPECT_TRUE(moment.has_value()) << text;
  return moment.value_or(std::chrono::local_seconds{});
}

// The reminders on a small engine, the wall clock pinned to a local moment, the schedule file
// in a private data folder.
class PushNotificationTest : public ::testing::Test {
 protected:
  // Forget clears what an earlier test left in memory, and the fixed seed makes the shuffled text
  // order the same on each run.
  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-reminders");
    LocalNotifications::Forget();
    engine::Random::Seed(21);
    engine_ = std::make_unique<engine::Engine>();
    engine::Log::SetObserver([this](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) errors.emplace_back(line);
    });
  }

  // The observer writes into this fixture, so it is removed before anything else goes.
  void TearDown() override {
    engine::Log::SetObserver(nullptr);
    engine_.reset();
    engine::WallClock::Unpin();
    LocalNotifications::Forget();
    CloseTestDataFolder(folder_);
  }

  // The text has to be a valid moment, since the parsed result is used without a check.
  void SetClock(const std::string& local) { engine::WallClock::Pin(*engine::WallClock::ParseIso(local)); }

  // Three weekday texts and two weekend texts; Start schedules the first series.
  PushNotification* Start(const std::string& local) {
    SetClock(local);
    reminders = engine::GameObject::Create("PushNotification")->AddComponent<PushNotification>();
    reminders->weekdayTitle = {"a", "b", "c"};
    reminders->weekdayDescribe = {"text a", "text b", "text c"};
    reminders->weekendTitle = {"x", "y"};
    reminders->weekendDescribe = {"text x", "text y"};
    engine_->Step(1.0 / 60.0);
    return reminders;
  }

  static std::vector<ScheduledNotification> Scheduled() { return LocalNotifications::Current().notifications; }

  std::filesystem::path ScheduleFile() const { return folder_ / LocalNotifications::kScheduleFile; }

  PushNotification* reminders = nullptr;
  std::vector<std::string> errors;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST(PushNotificationTimes, TheFirstReminderIsTheNextOfTheTwoDailyTimes) {
  struct Case {
    const char* now;
    const char* first;
  };
  // A moment that falls exactly on a reminder time counts as past: at 19:00:00 the next is 08:00
  // on the following day, and at 08:00:00 it is 19:00. The last case crosses into a new year.
  for (const Case& c :
       {Case{"2026-12-25T18:59:00", "2026-12-25T19:00:00"}, Case{"2026-12-25T19:00:00", "2026-12-26T08:00:00"},
        Case{"2026-12-25T07:30:00", "2026-12-25T08:00:00"}, Case{"2026-12-25T08:00:00", "2026-12-25T19:00:00"},
        Case{"2026-12-25T00:00:00", "2026-12-25T08:00:00"}, Case{"2026-12-31T23:59:59", "2027-01-01T08:00:00"}}) {
    EXPECT_EQ(FormatLocalTime(PushNotification::FirstFireTime(At(c.now))), c.first) << c.now;
  }
}

TEST_F(PushNotificationTest, ASeriesIsFourteenRemindersAtEightAndNineteenOverAWeek) {
  Start("2026-12-25T18:59:00");
  std::vector<ScheduledNotification> series = Scheduled();
  ASSERT_EQ(series.size(), 14u);
  EXPECT_EQ(FormatLocalTime(series.front().fireTime), "2026-12-25T19:00:00");
  EXPECT_EQ(FormatLocalTime(series.back().fireTime), "2027-01-01T08:00:00");
  // Two a day make gaps of 11 hours by day and 13 by night. From 19:00 on the 25th the 13 gaps are
  // seven nights and six days, 91 + 66 = 157 hours, which ends at 08:00 on 1 January.
  for (std::size_t i = 1; i < series.size(); ++i) {
    auto gap = std::chrono::duration_cast<std::chrono::hours>(series[i].fireTime - series[i - 1].fireTime).count();
    EXPECT_EQ(gap, FormatLocalTime(series[i - 1].fireTime).ends_with("T08:00:00") ? 11 : 13) << i;
  }
  const platform::NotificationSchedule schedule = LocalNotifications::Current();
  ASSERT_EQ(schedule.channels.size(), 1u);
  EXPECT_EQ(schedule.channels[0].id, "channel_id");
  EXPECT_EQ(schedule.channels[0].name, "Default Channel");
  EXPECT_EQ(schedule.channels[0].description, "Generic notifications");
  EXPECT_EQ(schedule.channels[0].importance, 3);
  EXPECT_EQ(schedule.channels[0].group, "Main");
  ASSERT_EQ(schedule.channelGroups.size(), 1u);
  EXPECT_EQ(schedule.channelGroups[0].name, "Main notifications");
  EXPECT_EQ(series[0].smallIcon, "icon_small");
  EXPECT_EQ(series[0].largeIcon, "icon_large");
  EXPECT_EQ(series[0].channel, "channel_id");
  EXPECT_FALSE(reminders->permissionPending);
}

// 26 December 2026 is a Saturday.
TEST_F(PushNotificationTest, TheWeekendTakesWeekendTextsAndWeekdayTextsRepeatInTheirShuffledOrder) {
  Start("2026-12-26T07:30:00");
  std::vector<ScheduledNotification> series = Scheduled();
  ASSERT_EQ(series.size(), 14u);
  std::vector<std::string> weekend;
  std::vector<std::string> weekday;
  // At 07:30 on Saturday both of that day's times are still ahead, so the first four reminders
  // fall on the weekend and the other ten on Monday to Friday.
  for (std::size_t i = 0; i < series.size(); ++i) (i < 4 ? weekend : weekday).push_back(series[i].title);
  EXPECT_EQ(FormatLocalTime(series[4].fireTime), "2026-12-28T08:00:00") << "Monday's first";
  for (const std::string& title : weekend) EXPECT_TRUE(title == "x" || title == "y") << title;
  EXPECT_NE(weekend[0], weekend[1]) << "no text repeats before the set is used up";
  EXPECT_EQ(weekend[2], weekend[0]);
  EXPECT_EQ(std::set<std::string>(weekday.begin(), weekday.begin() + 3), (std::set<std::string>{"a", "b", "c"}));
  // The order is shuffled once and then repeated, so with three texts the eighth reminder, index
  // 7, has the title of index 1.
  for (std::size_t i = 3; i < weekday.size(); ++i) EXPECT_EQ(weekday[i], weekday[i % 3]) << i;
  EXPECT_EQ(series[4].text, "text " + series[4].title) << "each title keeps its own text";
}

TEST_F(PushNotificationTest, EachSchedulingReplacesTheLastAndComingBackSchedulesNothing) {
  Start("2026-12-25T18:59:00");
  // Scheduling at 19:30, after that evening's time, moves the start to the next morning.
  SetClock("2026-12-25T19:30:00");
  reminders->SetupNotification();
  reminders->OnApplicationPause(true);
  std::vector<ScheduledNotification> series = Scheduled();
  ASSERT_EQ(series.size(), 14u) << "a second scheduling never doubles the series";
  EXPECT_EQ(FormatLocalTime(series.front().fireTime), "2026-12-26T08:00:00");

  // At 09:00 a new series would begin at 19:00. The front staying at 08:00 shows that coming back
  // scheduled nothing, and the quit that follows does move it.
  SetClock("2026-12-26T09:00:00");
  reminders->OnApplicationPause(false);
  EXPECT_EQ(FormatLocalTime(Scheduled().front().fireTime), "2026-12-26T08:00:00") << "the way back changes nothing";
  reminders->OnApplicationQuit();
  EXPECT_EQ(FormatLocalTime(Scheduled().front().fireTime), "2026-12-26T19:00:00");

  LocalNotifications::Forget();
  std::vector<ScheduledNotification> reread = Scheduled();
  ASSERT_EQ(reread.size(), 14u) << "the file holds the same series";
  EXPECT_EQ(FormatLocalTime(reread.front().fireTime), "2026-12-26T19:00:00");
}

TEST_F(PushNotificationTest, ADueReminderIsShownOnceAndLeavesTheSchedule) {
  Start("2026-12-25T18:59:00");
  // A reminder is due from its exact second. One second before gives 0, the moment itself 1, and
  // afterwards it is gone from the list, so 13 of 14 remain.
  EXPECT_EQ(LocalNotifications::DeliverDue(At("2026-12-25T18:59:59")), 0);
  EXPECT_EQ(LocalNotifications::DeliverDue(At("2026-12-25T19:00:00")), 1);
  EXPECT_EQ(LocalNotifications::DeliverDue(At("2026-12-25T19:00:01")), 0);
  EXPECT_EQ(Scheduled().size(), 13u);
}

TEST_F(PushNotificationTest, ACorruptScheduleFileIsOneErrorLineAndAFreshSeries) {
  // The broken file has to be in place before Start, since the error is expected from the first
  // scheduling. Its title is a number instead of text.
  std::filesystem::create_directories(ScheduleFile().parent_path());
  std::ofstream(ScheduleFile()) << R"({"channelGroups": [], "channels": [], "notifications": [{"title": 3}]})";
  Start("2026-12-25T18:59:00");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(ScheduleFile().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("notifications[0]"), std::string::npos) << errors[0];
  LocalNotifications::Forget();
  EXPECT_EQ(Scheduled().size(), 14u) << "the file was written anew and reads back";
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PushNotificationTest, ASetWithoutTextsIsLeftOutWithOneErrorLine) {
  SetClock("2026-12-26T07:30:00");
  reminders = engine::GameObject::Create("PushNotification")->AddComponent<PushNotification>();
  // Only "a" has a text at its index, so the weekday set shrinks to one pair. The weekend set is
  // empty, and its four times from Saturday 08:00 to Sunday 19:00 are left out of the 14, which
  // leaves ten. One error covers the set instead of one for each time.
  reminders->weekdayTitle = {"a", "b"};
  reminders->weekdayDescribe = {"text a"};
  reminders->SetupNotification();
  std::vector<ScheduledNotification> series = Scheduled();
  ASSERT_EQ(series.size(), 10u) << "the weekday ones only";
  for (const ScheduledNotification& reminder : series) EXPECT_EQ(reminder.title, "a") << "a title without its text";
  ASSERT_EQ(errors.size(), 1u);
}

TEST(NotificationSchedule, TextsThatAreNoScheduleAreRefusedWithTheirReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const std::string good = R"({"channelGroups": [], "channels": [], "notifications": [)";
  // A wrong field is named in the reason. 30 February has the right form but is no date, and the
  // trailing Z is refused because fire times are local and carry no zone.
  for (const Case& c :
       {Case{"", "not valid JSON"}, Case{"[]", "not a JSON object"}, Case{"{}", "\"channelGroups\" is not a list"},
        Case{R"({"channelGroups": [1], "channels": [], "notifications": []})", "channelGroups[0]"},
        Case{R"({"channelGroups": [], "channels": [{"id": "c", "name": "n", "description": "d", "group": "g",
             "importance": "high"}], "notifications": []})",
             "importance"},
        Case{R"({"channelGroups": [], "channels": [], "notifications": [{"title": "t", "text": "b", "smallIcon": "s",
             "largeIcon": "l", "channel": "c", "fireTime": "2026-02-30T08:00:00"}]})",
             "fireTime"},
        Case{R"({"channelGroups": [], "channels": [], "notifications": [{"title": "t", "text": "b", "smallIcon": "s",
             "largeIcon": "l", "channel": "c", "fireTime": "2026-12-25T08:00:00Z"}]})",
             "fireTime"}}) {
    std::string reason;
    EXPECT_FALSE(platform::NotificationSchedule::Parse(c.text, &reason).has_value()) << c.text;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
  platform::NotificationSchedule schedule;
  // Quotes and characters outside ASCII have to survive writing and reading back.
  schedule.notifications.push_back({"Tofu \"time\"", "é ✓", "s", "l", At("2026-12-25T08:00:00"), "c"});
  std::optional<platform::NotificationSchedule> back = platform::NotificationSchedule::Parse(schedule.ToText());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->notifications[0].title, "Tofu \"time\"");
  EXPECT_EQ(back->notifications[0].text, "é ✓");
  EXPECT_EQ(back->notifications[0].fireTime, schedule.notifications[0].fireTime);
}

}  // namespace
