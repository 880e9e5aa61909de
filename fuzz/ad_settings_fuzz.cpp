// The ad settings file is edited by hand; whatever it holds must end in defaults and a
// log line, never a crash or a value out of range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/AdSimulationSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::AdSimulationSettings::Values values = platform::AdSimulationSettings::Parse(text);
  constexpr double kMax = platform::AdSimulationSettings::kMaxSeconds;
  bool inRange = values.fillPercent >= 0.0 && values.fillPercent <= 100.0 && values.latencySeconds >= 0.0 &&
                 values.latencySeconds <= kMax && values.closableAfterSeconds >= 0.0 &&
                 values.closableAfterSeconds <= kMax && values.rewardAfterSeconds >= 0.0 &&
                 values.rewardAfterSeconds <= kMax && values.initDelaySeconds >= 0.0 && values.initDelaySeconds <= kMax;
  if (!inRange) std::abort();
  return 0;
}
