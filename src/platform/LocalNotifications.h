#pragma once

#include <chrono>

#include "platform/NotificationSchedule.h"

namespace platform {

// The desktop stand-in of the phone's local-notification service. It keeps the channels and
// the scheduled reminders in notification_schedule.json in the data folder (written whole on
// every change), and shows a reminder whose time has come through the desktop's notification
// service, or logs it when none is running. A schedule file that cannot be read is one error
// line and an empty schedule.
class LocalNotifications {
 public:
  static constexpr const char* kScheduleFile = "notification_schedule.json";

  enum class PermissionStatus { Pending, Allowed, Denied };

  static void RegisterChannelGroup(const NotificationChannelGroup& group);
  static void RegisterChannel(const NotificationChannel& channel);
  // The desktop asks nobody: the answer is there at once.
  static PermissionStatus RequestPermission();
  // Cancels every reminder scheduled and not shown yet.
  static void CancelAll();
  static void Schedule(const ScheduledNotification& notification);
  // Shows and forgets every reminder due at now; how many there were.
  static int DeliverDue(std::chrono::local_seconds now);
  static NotificationSchedule Current();
  // Forgets what was read, so the next call reads the file again.
  static void Forget();
};

}  // namespace platform
