#pragma once

#include <optional>
#include <string_view>

namespace app {

// Whether the bot taps during runs, as a script chose with `bot`. The bot reads it each
// frame; the driver only stores it.
class BotMode {
 public:
  enum class Mode { Off, Perfect, Sloppy };

  static Mode Get();
  static void Set(Mode mode);
  static std::optional<Mode> FromName(std::string_view name);
};

}  // namespace app
