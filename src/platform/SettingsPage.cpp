/*
 * Records requests for a settings page in one process-wide list, guarded by a mutex so that
 * threads can share it. Open either adds to the list or throws the configured failure, which stays
 * in force until SetFailure or Clear removes it.
 */
#include "platform/SettingsPage.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"

namespace platform {
namespace {

struct State {
  std::mutex mutex;
  std::vector<SettingsPage::Request> requests;
  std::optional<std::string> failure;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void SettingsPage::Open(const std::string& action, const std::string& data) {
  State& state = TheState();
  {
    std::lock_guard lock(state.mutex);
    // Thrown before the push, so a failed request is not recorded; the guard releases the mutex on
    // the way out.
    if (state.failure) throw std::runtime_error(*state.failure);
    state.requests.push_back(Request{action, data});
  }
  engine::Log::Debugf("Settings page {} for {} requested; on this desktop remove the game with its package manager",
                      action, data);
}

// Returns a copy, which later calls to Open do not change.
std::vector<SettingsPage::Request> SettingsPage::Requests() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.requests;
}

void SettingsPage::SetFailure(std::optional<std::string> message) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.failure = std::move(message);
}

void SettingsPage::Clear() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.requests.clear();
  state.failure.reset();
}

}  // namespace platform
