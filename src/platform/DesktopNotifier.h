#pragma once

#include <string>

namespace platform {

// Shows a notification through the desktop's notification service (freedesktop.org
// notifications over the session bus, by libnotify). False when there is no session bus or
// no service answers on it.
class DesktopNotifier {
 public:
  static bool Show(const std::string& title, const std::string& body, const std::string& icon);
};

}  // namespace platform
