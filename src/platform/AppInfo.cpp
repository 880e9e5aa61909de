/*
 * Keeps one package identifier for the whole process behind a mutex, so threads may read and
 * replace it at the same time.
 */
#include "platform/AppInfo.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

struct State {
  std::mutex mutex;
  std::string packageIdentifier = AppInfo::kDefaultPackageIdentifier;
};

State& TheState() {
  // Built on first use, so even another file's static initialiser finds it ready.
  static State state;
  return state;
}

}  // namespace

std::string AppInfo::PackageIdentifier() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.packageIdentifier;
}

void AppInfo::SetPackageIdentifier(std::string identifier) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.packageIdentifier = std::move(identifier);
}

}  // namespace platform
