#include "platform/DesktopNotifier.h"

#include <cstdlib>

#include <libnotify/notify.h>

#include "engine/Log.h"
#include "platform/LateLibrary.h"

namespace platform {
namespace {

constexpr const char* kAppName = "Capybara Tofu Tower";
// libnotify and the GLib libraries under it are opened when the first reminder is due, so
// that a start does not map them.
constexpr const char* kLibraryName = "libnotify.so.4";

// Without a session bus address, asking for the service would try to start a bus of its own.
bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address && *address;
}

struct Notify {
  decltype(&notify_is_initted) isInitted = nullptr;
  decltype(&notify_init) init = nullptr;
  decltype(&notify_notification_new) newNotification = nullptr;
  decltype(&notify_notification_show) show = nullptr;
  decltype(&g_error_free) freeError = nullptr;
  decltype(&g_object_unref) unref = nullptr;
  bool usable = false;  // every function found
};

Notify OpenLibrary() {
  Notify notify;
  LateLibrary library(kLibraryName, "No reminders on the desktop");
  if (!library.opened()) return notify;
  library.Find("notify_is_initted", notify.isInitted);
  library.Find("notify_init", notify.init);
  library.Find("notify_notification_new", notify.newNotification);
  library.Find("notify_notification_show", notify.show);
  library.Find("g_error_free", notify.freeError);
  library.Find("g_object_unref", notify.unref);
  if (!library.FoundAll()) return Notify{};
  notify.usable = true;
  return notify;
}

// Opened once; the library stays open for the rest of the process.
const Notify& Library() {
  static const Notify notify = OpenLibrary();
  return notify;
}

bool Ready() {
  if (!HasSessionBus() || !Library().usable) return false;
  if (Library().isInitted()) return true;
  return Library().init(kAppName);
}

}  // namespace

bool DesktopNotifier::Show(const std::string& title, const std::string& body, const std::string& icon) {
  if (!Ready()) return false;
  const Notify& notify = Library();
  NotifyNotification* notification = notify.newNotification(title.c_str(), body.c_str(), icon.c_str());
  GError* error = nullptr;
  bool shown = notify.show(notification, &error);
  if (error) {
    engine::Log::Debugf("The desktop's notification service did not take the reminder: {}", error->message);
    notify.freeError(error);
  }
  notify.unref(notification);
  return shown;
}

}  // namespace platform
