/*
 * Keeps one process-wide settings record behind a mutex: each setter changes a single field, and
 * Get returns a copy, so a reader never sees a half-written value or a later change.
 */
#include "app/AdSimulation.h"

#include <mutex>

namespace app {
namespace {
std::mutex settingsMutex;
AdSimulation::Settings settings;
}  // namespace

AdSimulation::Settings AdSimulation::Get() {
  std::lock_guard lock(settingsMutex);
  return settings;
}

void AdSimulation::SetFillPercent(double percent) {
  std::lock_guard lock(settingsMutex);
  settings.fillPercent = percent;
}

void AdSimulation::SetLatencySeconds(double seconds) {
  std::lock_guard lock(settingsMutex);
  settings.latencySeconds = seconds;
}

void AdSimulation::SetDisplayFails(bool fails) {
  std::lock_guard lock(settingsMutex);
  settings.displayFails = fails;
}

}  // namespace app
