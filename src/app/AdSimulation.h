#pragma once

namespace app {

// How the stand-in ad network should behave, as a script set it with `ads ...`: the share
// of requests that get an ad, the time an ad takes to load, and whether showing one fails.
class AdSimulation {
 public:
  struct Settings {
    double fillPercent = 100.0;
    double latencySeconds = 0.0;
    bool displayFails = false;
  };

  static Settings Get();
  static void SetFillPercent(double percent);
  static void SetLatencySeconds(double seconds);
  static void SetDisplayFails(bool fails);
};

}  // namespace app
