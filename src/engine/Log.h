#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <spdlog/fmt/fmt.h>

namespace engine {

// The game's two log levels. Lines go to standard error as plain text; tests can watch
// them through an observer.
class Log {
 public:
  enum class Level { Debug, Error };
  using Observer = std::function<void(Level, std::string_view)>;

  static void Debug(std::string_view line);
  static void Error(std::string_view line);

  template <typename... Args>
  static void Debugf(fmt::format_string<Args...> format, Args&&... args) {
    Debug(fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Errorf(fmt::format_string<Args...> format, Args&&... args) {
    Error(fmt::format(format, std::forward<Args>(args)...));
  }

  // Debug lines can be silenced (benchmarks); error lines always go out.
  static void SetDebugEnabled(bool enabled);
  // One observer at a time; pass nullptr to remove it. Returns the previous one.
  static Observer SetObserver(Observer observer);
};

}  // namespace engine
