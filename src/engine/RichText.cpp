/*
 * Turns label markup into lines of styled runs. The parser walks the text with a stack of styles,
 * and the top one dresses the next character: an opening tag pushes a changed copy and a closing
 * tag cuts the stack back. A line break starts a new line but leaves the stack alone, so a style
 * carries on across lines. A tag that cannot be applied falls through and is added as plain text.
 */
#include "engine/RichText.h"

#include <charconv>
#include <cstdint>

namespace engine {
namespace {

constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 1000.0f;

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr NamedColor kNamedColors[] = {
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},   {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},     {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},    {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
    {"orange", {1.0f, 0.65f, 0.0f, 1.0f}}, {"purple", {0.5f, 0.0f, 0.5f, 1.0f}},
    {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},    {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},
};

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// A percentage is taken of the size in force: with 36 in force "150%" gives 54, while "20" and
// "20px" both give 20. Quotes come off first so that the suffix is at the end.
std::optional<float> ParseSize(std::string_view value, float current) {
  value = Unquote(value);
  bool percent = false;
  if (!value.empty() && value.back() == '%') {
    percent = true;
    value.remove_suffix(1);
  } else if (value.size() > 2 && value.substr(value.size() - 2) == "px") {
    value.remove_suffix(2);
  }
  float number = 0.0f;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The number must use up the whole value, so "12abc" is refused rather than read as 12.
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  float size = percent ? current * number / 100.0f : number;
  // Written as a negated range test so that NaN, which from_chars can read, is refused too.
  if (!(size >= kMinSize && size <= kMaxSize)) return std::nullopt;
  return size;
}

class Parser {
 public:
  Parser(const TextStyle& base, bool richText) : richText_(richText) {
    // The base style sits at the bottom with no kind of its own, so styles_ has one entry more
    // than kinds_ and back() is valid throughout.
    styles_.push_back(base);
    lines_.push_back(TextLine{{}, base.size});
  }

  std::vector<TextLine> Run(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) index = Step(text, index);
    // Gives the lines away, so a Parser serves for one Run.
    return std::move(lines_);
  }

 private:
  enum class Kind { Bold, Size, Color };

  std::size_t Step(std::string_view text, std::size_t index) {
    char character = text[index];
    if (character == '\n') {
      BreakLine();
      return index + 1;
    }
    if (character == '\r') return index + 1;
    if (character == '\\' && index + 1 < text.size() && text[index + 1] == 'n') {
      BreakLine();
      return index + 2;
    }
    if (character == '<' && richText_) {
      std::size_t close = text.find('>', index + 1);
      // When the tag is refused, just the '<' is added and reading resumes right after it. In
      // "<<b>" the first '<' becomes text and the "<b>" behind it still works.
      if (close != std::string_view::npos && ApplyTag(text.substr(index + 1, close - index - 1))) return close + 1;
    }
    Append(character);
    return index + 1;
  }

  bool ApplyTag(std::string_view tag) {
    if (tag == "b") return Open(Kind::Bold, [](TextStyle& style) { style.bold = true; });
    if (tag == "/b") return Close(Kind::Bold);
    if (tag == "/size") return Close(Kind::Size);
    if (tag == "/color") return Close(Kind::Color);
    if (tag.starts_with("size=")) {
      // Percentages compound when nested: 50% inside 50% of 36 gives 9.
      std::optional<float> size = ParseSize(tag.substr(5), styles_.back().size);
      return size && Open(Kind::Size, [&](TextStyle& style) { style.size = *size; });
    }
    if (tag.starts_with("color=")) {
      std::optional<Color> color = RichText::ParseColor(tag.substr(6));
      return color && Open(Kind::Color, [&](TextStyle& style) { style.color = *color; });
    }
    return false;
  }

  template <typename Change>
  bool Open(Kind kind, Change change) {
    TextStyle style = styles_.back();
    change(style);
    styles_.push_back(style);
    kinds_.push_back(kind);
    return true;
  }

  // Tags close in order; a closing tag that does not match the innermost open one closes
  // back to the nearest open tag of its kind, and one with none open stays text.
  bool Close(Kind kind) {
    for (std::size_t depth = kinds_.size(); depth > 0; --depth) {
      if (kinds_[depth - 1] != kind) continue;
      kinds_.resize(depth - 1);
      // The style pushed by kinds_[i] is styles_[i + 1], hence one more style is kept than kinds.
      // After <b><size=20>, a </b> matches at depth 1 and leaves no kinds and the base style, so
      // the size ends as well.
      styles_.resize(depth);
      return true;
    }
    return false;
  }

  void BreakLine() { lines_.push_back(TextLine{{}, styles_.back().size}); }

  void Append(char character) {
    auto& runs = lines_.back().runs;
    // Compares styles rather than noting tags, so a pair such as <b></b> with nothing inside does
    // not split a run.
    if (runs.empty() || !(runs.back().style == styles_.back())) runs.push_back(TextRun{{}, styles_.back()});
    runs.back().text.push_back(character);
  }

  bool richText_;
  std::vector<TextStyle> styles_;
  std::vector<Kind> kinds_;
  std::vector<TextLine> lines_;
};

int HexDigit(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<TextLine> RichText::Parse(std::string_view text, const TextStyle& base, bool richText) {
  return Parser(base, richText).Run(text);
}

std::optional<Color> RichText::ParseColor(std::string_view value) {
  value = Unquote(value);
  // The match is exact, so names are lower case: "Red" is refused.
  for (const NamedColor& named : kNamedColors) {
    if (value == named.name) return named.color;
  }
  if (value.size() != 7 && value.size() != 9) return std::nullopt;
  if (value.front() != '#') return std::nullopt;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Reads digit pairs at 1, 3, 5 and, with nine characters, 7. With seven the loop ends after
  // three channels and alpha keeps its 1.
  for (std::size_t channel = 0; channel * 2 + 1 < value.size(); ++channel) {
    int high = HexDigit(value[channel * 2 + 1]);
    int low = HexDigit(value[channel * 2 + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
