#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/ScriptCommand.h"
#include "engine/Math.h"

namespace engine {
class Engine;
}

namespace app {

// Runs a driver script against the running game, one command a line. `print` and `prefs`
// write one JSON value a line to standard output; a failing line stops the script with
// one "script error:" line on standard error.
class Driver {
 public:
  enum class Outcome { Finished, Quit, Failed };
  // Runs one frame of fixedDt; false when the game can no longer run (its window closed).
  using FrameStep = std::function<bool()>;
  using WindowSize = std::function<engine::Vec2()>;

  static constexpr const char* kErrorPrefix = "script error:";

  Driver(engine::Engine& engine, double fixedDt, FrameStep stepFrame, WindowSize windowSize);

  Outcome RunFile(const std::string& path);
  Outcome RunText(std::string_view script);

  // The stored text of a key in the key-value store, or nothing when the key is absent.
  std::function<std::optional<std::string>(const std::string&)> prefsReader;
  std::function<void(const std::string& key, const std::string& text)> prefsWriter;

  // Whole fixed frames that cover a span of game time.
  static long FramesFor(double seconds, double fixedDt);
  // A point on the 1080 x 1920 reference canvas in window pixels (both origin bottom-left).
  static engine::Vec2 CanvasToWindow(engine::Vec2 canvasPoint, engine::Vec2 windowSize);

 private:
  // Each returns an error message, or nothing when the command succeeded.
  using Failure = std::optional<std::string>;

  Failure Execute(const ScriptCommand& command);
  Failure RunFrames(long frames);
  Failure Tap(const ScriptCommand& command);
  Failure Click(const std::string& path);
  Failure Call(const ScriptCommand& command);
  Failure Until(const ScriptCommand& command);
  Failure Expect(const ScriptCommand& command);
  Failure Print(const ScriptCommand& command);
  Failure Prefs(const std::string& key);
  Failure Clock(const ScriptCommand& command);
  Failure Settings(const ScriptCommand& command);
  bool StepOneFrame();
  void Report(int lineNumber, std::string_view line, const std::string& reason) const;

  engine::Engine& engine_;
  double fixedDt_;
  FrameStep stepFrame_;
  WindowSize windowSize_;
  bool stopped_ = false;
};

}  // namespace app
