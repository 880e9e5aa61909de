/*
 * Holds the bot's mode in one process-wide atomic that starts at Off; names match exactly, in
 * lower case, and other text gives nullopt.
 */
#include "app/BotMode.h"

#include <atomic>

namespace app {
namespace {
std::atomic<BotMode::Mode> mode{BotMode::Mode::Off};
}

BotMode::Mode BotMode::Get() { return mode.load(); }
void BotMode::Set(Mode newMode) { mode.store(newMode); }

std::optional<BotMode::Mode> BotMode::FromName(std::string_view name) {
  if (name == "off") return Mode::Off;
  if (name == "perfect") return Mode::Perfect;
  if (name == "sloppy") return Mode::Sloppy;
  return std::nullopt;
}

}  // namespace app
