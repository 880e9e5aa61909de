#include "platform/DesktopNotifier.h"

#include <cstdlib>

#include <libnotify/notify.h>

#include "engine/Log.h"

namespace platform {
namespace {

constexpr const char* kAppName = "Capybara Tofu Tower";

// Without a session bus address, asking for the service would try to start a bus of its own.
bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address && *address;
}

bool Ready() {
  if (!HasSessionBus()) return false;
  if (notify_is_initted()) return true;
  return notify_init(kAppName);
}

}  // namespace

bool DesktopNotifier::Show(const std::string& title, const std::string& body, const std::string& icon) {
  if (!Ready()) return false;
  NotifyNotification* notification = notify_notification_new(title.c_str(), body.c_str(), icon.c_str());
  GError* error = nullptr;
  bool shown = notify_notification_show(notification, &error);
  if (error) {
    engine::Log::Debugf("The desktop's notification service did not take the reminder: {}", error->message);
    g_error_free(error);
  }
  g_object_unref(G_OBJECT(notification));
  return shown;
}

}  // namespace platform
