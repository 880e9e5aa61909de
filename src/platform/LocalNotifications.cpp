/*
 * Keeps the reminder schedule in memory and in a file of the data folder, and shows reminders once
 * they are due. Changes go through Update, which locks, loads the schedule if needed, applies the
 * change and writes the whole file. DeliverDue does the same by hand, because it presents the
 * reminders after letting go of the lock. When the data folder offers no path, changes are dropped
 * and reads come back empty.
 */
#include "platform/LocalNotifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "platform/DesktopNotifier.h"

namespace platform {
namespace {

struct State {
  std::mutex mutex;
  // The schedule of the file it was read from.
  std::optional<std::filesystem::path> file;
  NotificationSchedule schedule;
};

State& TheState() {
  static State state;
  return state;
}

NotificationSchedule ReadSchedule(const std::filesystem::path& file) {
  std::error_code failure;
  if (!std::filesystem::exists(file, failure)) return {};
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Stands as the reason when the file cannot be opened, since Parse is then not called.
  std::string reason = "it cannot be read";
  std::optional<NotificationSchedule> schedule;
  if (in) schedule = NotificationSchedule::Parse(text.str(), &reason);
  if (!schedule) {
    engine::Log::Errorf("The reminder schedule {} is unusable ({}); starting an empty one", file.string(), reason);
    return {};
  }
  return *schedule;
}

void WriteSchedule(const std::filesystem::path& file, const NotificationSchedule& schedule) {
  // Writing beside the real file and renaming over it means a failed write leaves the previous
  // schedule in place.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << schedule.ToText();
    // Closing first flushes the buffer, so the check below also catches errors that show up only
    // then, such as a full disk.
    out.close();
    if (!out) {
      engine::Log::Errorf("Could not write the reminder schedule {}", temporary.string());
      return;
    }
  }
  std::error_code failure;
  std::filesystem::rename(temporary, file, failure);
  if (failure) engine::Log::Errorf("Could not write the reminder schedule {}: {}", file.string(), failure.message());
}

// The schedule of the current data folder, read once; null when the folder has no place for it.
NotificationSchedule* Loaded(State& state) {
  std::optional<std::filesystem::path> file = engine::DataFolder::FileNamed(LocalNotifications::kScheduleFile);
  if (!file) return nullptr;
  // The caller must hold the mutex. While the path stays the same the file is not read again, so
  // the copy in memory wins; a changed data folder brings in its own schedule.
  if (state.file != file) {
    state.schedule = ReadSchedule(*file);
    state.file = file;
  }
  return &state.schedule;
}

template <typename Change>
void Update(Change change) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  NotificationSchedule* schedule = Loaded(state);
  if (!schedule) return;
  change(*schedule);
  WriteSchedule(*state.file, *schedule);
}

template <typename T>
void Replace(std::vector<T>& list, const T& entry) {
  // An entry with a known id is replaced where it stands, so registering the same channel on every
  // start does not grow the list.
  auto same = std::find_if(list.begin(), list.end(), [&entry](const T& held) { return held.id == entry.id; });
  if (same == list.end()) {
    list.push_back(entry);
  } else {
    *same = entry;
  }
}

void Present(const ScheduledNotification& notification) {
  if (DesktopNotifier::Show(notification.title, notification.text, "capybara-tofu")) return;
  engine::Log::Debugf("Reminder due at {}: {} - {}", FormatLocalTime(notification.fireTime), notification.title,
                      notification.text);
}

}  // namespace

void LocalNotifications::RegisterChannelGroup(const NotificationChannelGroup& group) {
  Update([&group](NotificationSchedule& schedule) { Replace(schedule.channelGroups, group); });
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  Update([&channel](NotificationSchedule& schedule) { Replace(schedule.channels, channel); });
}

LocalNotifications::PermissionStatus LocalNotifications::RequestPermission() { return PermissionStatus::Allowed; }

void LocalNotifications::CancelAll() {
  Update([](NotificationSchedule& schedule) { schedule.notifications.clear(); });
}

void LocalNotifications::Schedule(const ScheduledNotification& notification) {
  // Unlike channels, reminders are appended without looking for an equal one, so scheduling the
  // same one twice delivers it twice.
  Update([&notification](NotificationSchedule& schedule) { schedule.notifications.push_back(notification); });
}

int LocalNotifications::DeliverDue(std::chrono::local_seconds now) {
  std::vector<ScheduledNotification> due;
  {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    NotificationSchedule* schedule = Loaded(state);
    if (!schedule) return 0;
    // A reminder set for exactly now counts as due.
    auto isDue = [now](const ScheduledNotification& notification) { return notification.fireTime <= now; };
    std::copy_if(schedule->notifications.begin(), schedule->notifications.end(), std::back_inserter(due), isDue);
    if (due.empty()) return 0;
    // Uses the same test and the same now as the copy above, so exactly the reminders copied are
    // removed.
    std::erase_if(schedule->notifications, isDue);
    // Saved before anything is shown, so a crash while presenting cannot bring the same reminders
    // back on the next run.
    WriteSchedule(*state.file, *schedule);
  }
  // Runs outside the lock, so a slow notification service does not hold up other threads that use
  // the schedule.
  for (const ScheduledNotification& notification : due) Present(notification);
  // Counts the reminders taken off the schedule, including those that only reached the log.
  return static_cast<int>(due.size());
}

NotificationSchedule LocalNotifications::Current() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  NotificationSchedule* schedule = Loaded(state);
  return schedule ? *schedule : NotificationSchedule{};
}

void LocalNotifications::Forget() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  // Only the copy in memory goes; the file stays, and the next call reads it again.
  state.file.reset();
  state.schedule = {};
}

}  // namespace platform
