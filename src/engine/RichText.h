#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct TextStyle {
  float size = 36.0f;
  bool bold = false;
  Color color = Color::White();

  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;

  bool operator==(const TextRun&) const = default;
};

struct TextLine {
  std::vector<TextRun> runs;
  // The size in force where the line starts (the height of an empty line).
  float size = 36.0f;
};

// The label markup: <b>…</b>, <size=N>…</size> (N in canvas units, or N% of the size in
// force), <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name …</color>, and line breaks
// (a newline or the two characters "\n"). Anything that is not a well-formed tag, and
// closing tags with nothing open, is shown as written.
class RichText {
 public:
  static std::vector<TextLine> Parse(std::string_view text, const TextStyle& base, bool richText = true);
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
