#pragma once

#include <optional>
#include <string>

#include "app/Expression.h"
#include "engine/Math.h"
#include "engine/WallClock.h"

namespace app {

enum class CommandKind {
  Frames,
  Wait,
  Tap,
  Click,
  Call,
  Until,
  Expect,
  Print,
  Prefs,
  PrefsSet,
  Bot,
  Pause,
  Resume,
  Focus,
  Quit,
  SetNow,
  AdvanceClock,
  Net,
  Screenshot,
  AdsFill,
  AdsLatency,
  AdsDisplayFail,
  Key
};

// One parsed line of a driver script. Only the fields its kind uses are set.
struct ScriptCommand {
  CommandKind kind = CommandKind::Frames;
  long frames = 0;                       // frames
  double seconds = 0.0;                  // wait, until's timeout, advance_clock, ads latency
  double percent = 0.0;                  // ads fill
  std::optional<engine::Vec2> point;     // tap X Y, on the reference canvas
  std::string text;                      // click path, prefs key, screenshot file, bot mode
  std::string value;                     // prefs_set: the text stored under the key
  std::optional<Expression> expression;  // until, expect, print, call (its path)
  bool on = false;                       // focus, net (online), ads display_fail, key (escape)
  engine::WallClock::TimePoint moment;   // set_now
};

}  // namespace app
