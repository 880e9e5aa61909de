#pragma once

#include <string_view>

namespace platform {

// How the stand-in ad network behaves, so tests and a person can make every case happen:
// the share of requests that get an ad, how long loads and the start-up take, whether
// showing fails, and when a full-screen ad may be closed and a rewarded one pays out.
// Read from ads_settings.json in the data folder at start-up; the driver's `ads ...`
// commands change single values later. Safe from any thread.
class AdSimulationSettings {
 public:
  static constexpr const char* kFileName = "ads_settings.json";
  static constexpr double kMaxSeconds = 3600.0;

  struct Values {
    double fillPercent = 100.0;
    double latencySeconds = 1.0;
    bool displayFails = false;
    double closableAfterSeconds = 5.0;
    double rewardAfterSeconds = 5.0;
    double initDelaySeconds = 1.0;
  };

  static Values Get();
  static void Set(const Values& values);
  static void Reset();
  static void SetFillPercent(double percent);
  static void SetLatencySeconds(double seconds);
  static void SetDisplayFails(bool fails);

  // Whether one ad request gets an ad, by the fill rate. Draws from the game's random
  // generator only when the answer is not certain.
  static bool RollFill();

  // The file's JSON object: "fill" (percent), "latency", "display_fail", "closable_after",
  // "reward_at", "init_delay" (seconds). Text that is not a JSON object gives the defaults;
  // a value of the wrong type or out of range keeps its default. Either way one error line
  // names what was wrong.
  static Values Parse(std::string_view text);
  // Replaces the values with the file's; no file means the defaults, silently.
  static void LoadFromDataFolder();
};

}  // namespace platform
