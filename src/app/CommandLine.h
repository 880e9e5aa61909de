#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/WallClock.h"

namespace app {

// What the game was started with.
struct Options {
  bool headless = false;
  std::optional<std::string> script;
  std::optional<std::uint64_t> seed;
  std::optional<engine::WallClock::TimePoint> now;
  std::optional<std::string> dataDir;
  // The folder of the game's content, instead of the one found beside the program.
  std::optional<std::string> assetDir;
  double fixedDt = 1.0 / 60.0;
  // The window's size, or the headless frame's; portrait 540 x 960 unless asked.
  int windowWidth = 540;
  int windowHeight = 960;
  std::optional<std::string> scene;
  // The launch extra "scene_name", as a launcher shortcut would set it.
  std::optional<std::string> launchScene;
  bool demo = false;
  std::optional<std::string> backendUrl;
  // Print how long the start took and the memory it needed (StartupReport).
  bool reportStartup = false;
  bool help = false;
};

// Reads the command line. Bad flags give one error message and no options.
class CommandLine {
 public:
  struct Result {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }
  };

  static constexpr int kUsageExitCode = 2;

  static Result Parse(const std::vector<std::string>& arguments);
  static const char* HelpText();
};

}  // namespace app
