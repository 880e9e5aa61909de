#pragma once

#include <cstdint>

// Short haptic pulses, behind the player's vibration switch. Phones have the system
// vibrator; on desktop a pulse is a debug log line, counted so tests and the driver can
// see it.
class Vibration {
 public:
  static void Vibrate(std::int64_t milliseconds);

  static int pulseCount();
  static std::int64_t lastPulseMilliseconds();
  static void ResetPulses();
};
