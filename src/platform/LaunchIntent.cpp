/*
 * Holds the launch extras in one process-wide map under a mutex, so they may be set and read from
 * different threads. Readers get a copy made under the lock, which later changes do not touch.
 */
#include "platform/LaunchIntent.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct Extras {
  std::mutex mutex;
  std::map<std::string, std::string> values;
};

Extras& TheExtras() {
  static Extras extras;
  return extras;
}

}  // namespace

std::optional<std::string> LaunchIntent::GetStringExtra(const std::string& name) {
  Extras& extras = TheExtras();
  std::lock_guard lock(extras.mutex);
  auto found = extras.values.find(name);
  if (found == extras.values.end()) return std::nullopt;
  return found->second;
}

void LaunchIntent::SetStringExtra(const std::string& name, std::string value) {
  Extras& extras = TheExtras();
  std::lock_guard lock(extras.mutex);
  // Setting a name again replaces its earlier text.
  extras.values[name] = std::move(value);
}

void LaunchIntent::Clear() {
  Extras& extras = TheExtras();
  std::lock_guard lock(extras.mutex);
  extras.values.clear();
}

}  // namespace platform
