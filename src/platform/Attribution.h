#pragma once

#include <string>

namespace platform {

// The attribution service's stand-in: it is started with the app's token and takes ad
// revenue reports, each kept as one JSON line in attribution.jsonl in the data folder.
class Attribution {
 public:
  static constexpr const char* kFileName = "attribution.jsonl";

  struct Config {
    std::string appToken;
    std::string environment = "sandbox";
    std::string logLevel = "info";
  };

  struct AdRevenue {
    std::string source;
    double revenue = 0.0;
    std::string currency = "USD";
    std::string network;
    std::string adUnit;
    std::string format;
    std::string placement;
  };

  static void Initialize(const Config& config);
  static bool IsInitialized();
  // Forgets the start (tests).
  static void Reset();

  // Appends the report with the wall clock's Unix time. A revenue that is not a finite
  // number, or a file that cannot be written, is an error line and false.
  static bool TrackAdRevenue(const AdRevenue& report);
};

}  // namespace platform
