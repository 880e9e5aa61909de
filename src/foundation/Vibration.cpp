/*
 * Passes a pulse on only while the vibration switch is on, recording its count and length for the
 * accessors.
 */
#include "foundation/Vibration.h"

#include "engine/Log.h"
#include "foundation/PlayerFeedback.h"

namespace {

int pulses = 0;
std::int64_t lastPulse = 0;

}  // namespace

void Vibration::Vibrate(std::int64_t milliseconds) {
  // A suppressed pulse changes neither the count nor the last length.
  if (!PlayerFeedback::VibrationsOn()) return;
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
