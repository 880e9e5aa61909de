#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/ScriptCommand.h"

namespace app {

// Turns one line of a driver script into a command. Pure: it checks every argument but
// touches nothing, so it can run on any text.
class ScriptParser {
 public:
  struct Result {
    // Empty for a blank or comment line, and when the line does not parse.
    std::optional<ScriptCommand> command;
    std::string error;
    bool ok() const { return error.empty(); }
  };

  // The canvas that `tap X Y` points on, origin bottom-left.
  static constexpr float kCanvasWidth = 1080.0f;
  static constexpr float kCanvasHeight = 1920.0f;

  static Result ParseLine(std::string_view line);
  // The line without its comment: `#` at the start or after a blank, outside a string.
  static std::string_view StripComment(std::string_view line);
};

}  // namespace app
