/*
 * Splits a driver script line into a command name and its argument text, looks the name up in one
 * table and lets that command's handler check the arguments and fill a ScriptCommand. ParseLine
 * removes the comment and the outer blanks first, so handlers get trimmed text and look only at
 * blanks between words. A handler answers through Done with a command or through Fail with a
 * message. Nothing is kept from one line to the next but the handler table, which is built on
 * first use.
 */
#include "app/ScriptParser.h"

#include <charconv>
#include <functional>
#include <map>
#include <vector>

#include "app/BotMode.h"
#include "app/ExpressionParser.h"

namespace app {
namespace {

using Result = ScriptParser::Result;
using Words = std::vector<std::string_view>;

// Longest run a single `frames` may ask for: about four hours at 60 frames a second.
constexpr long kMaxFrames = 1'000'000;
// Limits negative steps to the same size, where ParseSeconds allows them.
constexpr double kMaxSeconds = 1'000'000.0;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's characters, so it must not outlive them; text made of
// blanks comes back empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The words are views into text, as in Trim. Runs of blanks count as one separator, so "  10 \t 20
// " gives "10" and "20".
Words SplitWords(std::string_view text) {
  Words words;
  std::size_t index = 0;
  while (index < text.size()) {
    while (index < text.size() && IsBlank(text[index])) ++index;
    std::size_t start = index;
    while (index < text.size() && !IsBlank(text[index])) ++index;
    // Trailing blanks leave start at the end of the text; without this check they would add an
    // empty word, and handlers that test words.size() would refuse a good line.
    if (index > start) words.push_back(text.substr(start, index - start));
  }
  return words;
}

// The message must not be empty, since ok() takes an empty error for success.
Result Fail(std::string message) { return Result{std::nullopt, std::move(message)}; }
Result Done(ScriptCommand command) { return Result{std::move(command), {}}; }

ScriptCommand Make(CommandKind kind) {
  ScriptCommand command;
  command.kind = kind;
  return command;
}

// from_chars stops at the first character that does not fit, so the end has to be compared as
// well: "12" gives 12, while "12x", "1.5", "-1" and "1000001" give nothing.
std::optional<long> ParseCount(std::string_view text) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaxFrames) return std::nullopt;
  return value;
}

// Both ends of the range are included, so 0 passes; a command that needs more than 0 has to check
// that itself, as ParseUntil does.
std::optional<double> ParseSeconds(std::string_view text, bool allowNegative) {
  std::optional<double> value = ExpressionParser::ParseNumber(text);
  if (!value || *value > kMaxSeconds || *value < (allowNegative ? -kMaxSeconds : 0.0)) return std::nullopt;
  return value;
}

// The words must match exactly, case included. An empty result marks an unknown word, which is
// different from the false of offWord.
std::optional<bool> ParseSwitch(std::string_view text, std::string_view onWord, std::string_view offWord) {
  if (text == onWord) return true;
  if (text == offWord) return false;
  return std::nullopt;
}

Result NoArguments(CommandKind kind, std::string_view name, std::string_view args) {
  if (!args.empty()) return Fail(std::string(name) + " takes no arguments");
  return Done(Make(kind));
}

// The order of the two words decides what on means in the command: `net online` and `key escape`
// set it to true, `net offline` and `key back` to false.
Result OneSwitch(CommandKind kind, std::string_view name, std::string_view args, std::string_view onWord,
                 std::string_view offWord) {
  Words words = SplitWords(args);
  std::optional<bool> on = words.size() == 1 ? ParseSwitch(words[0], onWord, offWord) : std::nullopt;
  if (!on) return Fail(std::string(name) + " needs " + std::string(onWord) + " or " + std::string(offWord));
  ScriptCommand command = Make(kind);
  command.on = *on;
  return Done(std::move(command));
}

// The text is kept whole, inner blanks and quotes included, so `click Main Menu/Play` needs no
// quoting and gives "Main Menu/Play".
Result RestOfLine(CommandKind kind, std::string_view name, std::string_view args, std::string_view what) {
  if (args.empty()) return Fail(std::string(name) + " needs " + std::string(what));
  ScriptCommand command = Make(kind);
  command.text = std::string(args);
  return Done(std::move(command));
}

// Splits at the first space only, and a tab does not end the key. Further spaces belong to the
// value: `prefs_set name  a b` stores " a b" under "name". As args is trimmed, a space found in it
// always has a value after it.
Result ParsePrefsSet(std::string_view args) {
  std::size_t space = args.find(' ');
  if (args.empty() || space == std::string_view::npos || space == 0) return Fail("prefs_set needs KEY TEXT");
  ScriptCommand command = Make(CommandKind::PrefsSet);
  command.text = std::string(args.substr(0, space));
  command.value = std::string(args.substr(space + 1));
  return Done(std::move(command));
}

Result ParseFrames(std::string_view args) {
  Words words = SplitWords(args);
  std::optional<long> count = words.size() == 1 ? ParseCount(words[0]) : std::nullopt;
  if (!count) return Fail("frames needs a whole number of frames (0 to 1000000)");
  ScriptCommand command = Make(CommandKind::Frames);
  command.frames = *count;
  return Done(std::move(command));
}

// Of the commands that come through here, only advance_clock allows negative numbers:
// `advance_clock -60` parses, while `wait -60` fails and the message adds "(0 or more)".
Result ParseSecondsCommand(CommandKind kind, std::string_view name, std::string_view args, bool allowNegative) {
  Words words = SplitWords(args);
  std::optional<double> seconds = words.size() == 1 ? ParseSeconds(words[0], allowNegative) : std::nullopt;
  if (!seconds) return Fail(std::string(name) + " needs a number of seconds" + (allowNegative ? "" : " (0 or more)"));
  ScriptCommand command = Make(kind);
  command.seconds = *seconds;
  return Done(std::move(command));
}

Result ParseTap(std::string_view args) {
  Words words = SplitWords(args);
  ScriptCommand command = Make(CommandKind::Tap);
  // A bare tap is valid and leaves point empty, which tells it apart from a tap at 0 0.
  if (words.empty()) return Done(std::move(command));
  std::optional<double> x = words.size() == 2 ? ExpressionParser::ParseNumber(words[0]) : std::nullopt;
  std::optional<double> y = words.size() == 2 ? ExpressionParser::ParseNumber(words[1]) : std::nullopt;
  if (!x || !y) return Fail("tap takes no arguments or a canvas point X Y");
  // The edges belong to the canvas, so 0 0 and 1080 1920 both pass. The test runs on the doubles,
  // before they are narrowed to float.
  if (*x < 0.0 || *x > ScriptParser::kCanvasWidth || *y < 0.0 || *y > ScriptParser::kCanvasHeight) {
    return Fail("tap point must lie on the 1080 x 1920 canvas");
  }
  command.point = engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
  return Done(std::move(command));
}

// The path is wrapped in an Expression whose second part stays empty, so call can use the same
// command field as until, expect and print.
Result ParseCall(std::string_view args) {
  auto path = ExpressionParser::ParsePath(args);
  if (auto* error = std::get_if<ExpressionParser::Error>(&path))
    return Fail("call needs Type.Operation: " + error->message);
  ScriptCommand command = Make(CommandKind::Call);
  command.expression = Expression{std::get<std::vector<std::string>>(std::move(path)), std::nullopt};
  return Done(std::move(command));
}

Result ParseExpressionCommand(CommandKind kind, std::string_view args) {
  auto parsed = ExpressionParser::Parse(args);
  if (auto* error = std::get_if<ExpressionParser::Error>(&parsed)) return Fail(error->message);
  ScriptCommand command = Make(kind);
  command.expression = std::get<Expression>(std::move(parsed));
  return Done(std::move(command));
}

// The expression parser finds where the expression ends and leaves the remainder in rest, which
// must be exactly two words. A rest of "timeout 5" sets seconds to 5; "timeout" alone or "timeout
// 5 s" is refused.
Result ParseUntil(std::string_view args) {
  auto parsed = ExpressionParser::ParsePrefix(args);
  if (auto* error = std::get_if<ExpressionParser::Error>(&parsed)) return Fail(error->message);
  auto& prefix = std::get<ExpressionParser::Prefix>(parsed);
  Words words = SplitWords(prefix.rest);
  std::optional<double> timeout =
      words.size() == 2 && words[0] == "timeout" ? ParseSeconds(words[1], false) : std::nullopt;
  // ParseSeconds accepts 0, so a zero timeout has to be turned away here.
  if (!timeout || *timeout <= 0.0) return Fail("until needs EXPR timeout SECONDS (more than 0)");
  ScriptCommand command = Make(CommandKind::Until);
  command.expression = std::move(prefix.expression);
  command.seconds = *timeout;
  return Done(std::move(command));
}

// FromName only checks the word here; the command carries the word itself as text, not the mode it
// names.
Result ParseBot(std::string_view args) {
  Words words = SplitWords(args);
  if (words.size() != 1 || !BotMode::FromName(words[0])) return Fail("bot needs perfect, sloppy or off");
  ScriptCommand command = Make(CommandKind::Bot);
  command.text = std::string(words[0]);
  return Done(std::move(command));
}

Result ParseSetNow(std::string_view args) {
  Words words = SplitWords(args);
  auto moment = words.size() == 1 ? engine::WallClock::ParseIso(std::string(words[0])) : std::nullopt;
  if (!moment) {
    return Fail(
        "set_now needs a date of the years 1970 to 9999 and a time, like 2026-12-23T10:00:00 (local) or "
        "2026-12-23T10:00:00Z");
  }
  ScriptCommand command = Make(CommandKind::SetNow);
  command.moment = *moment;
  return Done(std::move(command));
}

Result ParseAds(std::string_view args) {
  Words words = SplitWords(args);
  std::string_view setting = words.empty() ? std::string_view() : words[0];
  // With any number of words but two the value stays empty, so `ads latency 1 2` fails with the
  // latency message, just as `ads latency` does.
  std::string_view value = words.size() == 2 ? words[1] : std::string_view();
  if (setting == "fill") {
    std::optional<double> percent = ExpressionParser::ParseNumber(value);
    if (!percent || *percent < 0.0 || *percent > 100.0) return Fail("ads fill needs a percentage from 0 to 100");
    ScriptCommand command = Make(CommandKind::AdsFill);
    command.percent = *percent;
    return Done(std::move(command));
  }
  if (setting == "latency") return ParseSecondsCommand(CommandKind::AdsLatency, "ads latency", value, false);
  if (setting == "display_fail") return OneSwitch(CommandKind::AdsDisplayFail, "ads display_fail", value, "on", "off");
  return Fail("ads needs fill PERCENT, latency SECONDS or display_fail on|off");
}

using Handler = std::function<Result(std::string_view args)>;

// The keys are views of string literals, which live as long as the program, so the table can hold
// them without copies. A name without a row here is an unknown command, even if CommandKind has a
// value for it.
const std::map<std::string_view, Handler>& Handlers() {
  static const std::map<std::string_view, Handler> handlers = {
      {"frames", ParseFrames},
      {"wait", [](std::string_view a) { return ParseSecondsCommand(CommandKind::Wait, "wait", a, false); }},
      {"tap", ParseTap},
      {"click", [](std::string_view a) { return RestOfLine(CommandKind::Click, "click", a, "an object path"); }},
      {"call", ParseCall},
      {"until", ParseUntil},
      {"expect", [](std::string_view a) { return ParseExpressionCommand(CommandKind::Expect, a); }},
      {"print", [](std::string_view a) { return ParseExpressionCommand(CommandKind::Print, a); }},
      {"prefs", [](std::string_view a) { return RestOfLine(CommandKind::Prefs, "prefs", a, "a key"); }},
      {"prefs_set", ParsePrefsSet},
      {"bot", ParseBot},
      {"pause", [](std::string_view a) { return NoArguments(CommandKind::Pause, "pause", a); }},
      {"resume", [](std::string_view a) { return NoArguments(CommandKind::Resume, "resume", a); }},
      {"focus", [](std::string_view a) { return OneSwitch(CommandKind::Focus, "focus", a, "on", "off"); }},
      {"key", [](std::string_view a) { return OneSwitch(CommandKind::Key, "key", a, "escape", "back"); }},
      {"quit", [](std::string_view a) { return NoArguments(CommandKind::Quit, "quit", a); }},
      {"set_now", ParseSetNow},
      {"advance_clock",
       [](std::string_view a) { return ParseSecondsCommand(CommandKind::AdvanceClock, "advance_clock", a, true); }},
      {"net", [](std::string_view a) { return OneSwitch(CommandKind::Net, "net", a, "online", "offline"); }},
      {"screenshot",
       [](std::string_view a) { return RestOfLine(CommandKind::Screenshot, "screenshot", a, "a file name"); }},
      {"ads", ParseAds},
  };
  return handlers;
}

}  // namespace

std::string_view ScriptParser::StripComment(std::string_view line) {
  bool inString = false;
  for (std::size_t index = 0; index < line.size(); ++index) {
    char c = line[index];
    // Inside a string a backslash skips the next character, so an escaped quote does not close the
    // string and a # further on in it is still kept.
    if (inString) {
      if (c == '\\')
        ++index;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '#' && (index == 0 || IsBlank(line[index - 1]))) {
      // The # must follow a blank: `click Item#2` stays whole, while `click Item #2` is cut to
      // `click Item ` and ParseLine trims the blank left at the end.
      return line.substr(0, index);
    }
  }
  // A string that is never closed runs to the end of the line, so a # after its opening quote does
  // not start a comment.
  return line;
}

ScriptParser::Result ScriptParser::ParseLine(std::string_view line) {
  std::string_view content = Trim(StripComment(line));
  // This result is ok() but holds no command, so a caller has to test command as well before using
  // it.
  if (content.empty()) return Result{};
  std::size_t nameEnd = 0;
  while (nameEnd < content.size() && !IsBlank(content[nameEnd])) ++nameEnd;
  std::string_view name = content.substr(0, nameEnd);
  auto handler = Handlers().find(name);
  if (handler == Handlers().end()) return Fail("unknown command '" + std::string(name) + "'");
  // For a name without arguments nameEnd equals the size, and substr then gives an empty view, so
  // each handler decides for itself whether that is allowed.
  return handler->second(Trim(content.substr(nameEnd)));
}

}  // namespace app
