#include "foundation/Vibration.h"

#include "data/DataManager.h"
#include "engine/Log.h"

namespace {

int pulses = 0;
std::int64_t lastPulse = 0;

}  // namespace

void Vibration::Vibrate(std::int64_t milliseconds) {
  if (!DataManager::Instance()->playerData.vibrations) return;
  ++pulses;
  lastPulse = milliseconds;
  engine::Log::Debugf("Vibrate {} ms", milliseconds);
}

int Vibration::pulseCount() { return pulses; }

std::int64_t Vibration::lastPulseMilliseconds() { return lastPulse; }

void Vibration::ResetPulses() {
  pulses = 0;
  lastPulse = 0;
}
