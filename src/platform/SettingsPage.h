#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Starts a system settings page, as a phone starts an intent with an action and a data
// address. The desktop has no such page: the request is logged and kept, so a test and a
// person can see it was made; a test may make it fail.
class SettingsPage {
 public:
  struct Request {
    std::string action;
    std::string data;
  };

  // Throws std::runtime_error when the page cannot be opened.
  static void Open(const std::string& action, const std::string& data);
  static std::vector<Request> Requests();
  // The next requests fail with this message; nullopt lets them through again.
  static void SetFailure(std::optional<std::string> message);
  static void Clear();
};

}  // namespace platform
