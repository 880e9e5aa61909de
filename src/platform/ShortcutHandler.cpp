/*
 * Remembers the most recent shortcut request in one process-wide slot guarded by a mutex. Each
 * createShortcut overwrites the slot, and nothing is registered with the system here.
 */
#include "platform/ShortcutHandler.h"

#include <mutex>

#include "engine/Log.h"

namespace platform {
namespace {

struct State {
  std::mutex mutex;
  std::optional<ShortcutHandler::Shortcut> last;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void ShortcutHandler::createShortcut(const std::string& id, const std::string& label, const std::string& description,
                                     const std::string& sceneName) {
  State& state = TheState();
  {
    std::lock_guard lock(state.mutex);
    state.last = Shortcut{id, label, description, sceneName};
  }
  engine::Log::Debugf("Shortcut {} \"{}\" opens the scene {}: the desktop entry's action", id, description, sceneName);
}

// Returns a copy, so the caller needs no lock to read it.
std::optional<ShortcutHandler::Shortcut> ShortcutHandler::LastShortcut() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.last;
}

void ShortcutHandler::Clear() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.last.reset();
}

}  // namespace platform
