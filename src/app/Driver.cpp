/*
 * Splits a script into lines, parses each one and hands it to a handler that acts on the engine,
 * the input queue or the wall clock. A handler returns an empty Failure on success and a message
 * otherwise; RunText reports the first message with its line number and stops there. Frames
 * advance only through StepOneFrame, which calls the supplied frame step and sets stopped_ once
 * the game has ended. Because the handlers share that flag, a game that ends in the middle of a
 * wait or a condition gives the outcome Quit, not Failed.
 */
#include "app/Driver.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/BotMode.h"
#include "app/ExpressionEvaluator.h"
#include "app/ScriptParser.h"
#include "engine/Clickable.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Screenshots.h"
#include "engine/WallClock.h"
#include "platform/AdSimulationSettings.h"
#include "platform/Network.h"

namespace app {
namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string FormatSeconds(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

// Rebuilt from the parsed form, so the script's own spacing is lost: path a.b, Less and the
// literal 3 give "a.b < 3".
std::string ConditionText(const Expression& expression) {
  std::string text = expression.PathText();
  if (expression.comparison) {
    text += std::string(" ") + CompareOpText(expression.comparison->op) + " " +
            ExpressionEvaluator::ToJsonLine(expression.comparison->literal);
  }
  return text;
}

// A verdict with an error is explained by that error; the value read is shown only when the
// condition could be judged.
std::string DescribeVerdict(const Expression& expression, const ExpressionEvaluator::Verdict& verdict) {
  if (!verdict.ok()) return verdict.error;
  return expression.PathText() + " is " + ExpressionEvaluator::ToJsonLine(verdict.actual);
}

// An object path matches when it equals the wanted path or ends with it at a '/'.
bool PathEndsWith(const std::string& objectPath, const std::string& wanted) {
  // The sizes are compared first because the subtraction below is unsigned and would wrap for a
  // wanted path longer than the object's.
  if (objectPath.size() < wanted.size() ||
      objectPath.compare(objectPath.size() - wanted.size(), wanted.size(), wanted) != 0) {
    return false;
  }
  // "Menu/Play" matches "Canvas/Menu/Play": the character at 16 - 9 - 1 = 6 is a '/'. "Play" does
  // not match "Canvas/AutoPlay", where the character at 15 - 4 - 1 = 10 is an 'o'.
  return objectPath.size() == wanted.size() || objectPath[objectPath.size() - wanted.size() - 1] == '/';
}

// The clickable pointer is borrowed from the object's component, so a candidate is used only
// within the Click call that collected it.
struct ClickCandidate {
  std::string path;
  engine::Clickable* clickable = nullptr;
  std::string unusable;  // why it cannot be pressed; empty when it can
};

std::string ListCandidates(const std::vector<ClickCandidate>& candidates) {
  std::string list;
  for (const ClickCandidate& candidate : candidates) {
    if (!list.empty()) list += ", ";
    list += candidate.path;
    if (!candidate.unusable.empty()) list += " (" + candidate.unusable + ")";
  }
  return list;
}

// The first reason found wins, going from the object to the component to the clickable's own
// state: a disabled button on an inactive object is listed as inactive.
std::string UnusableReason(const engine::GameObject& object, const engine::Component& component,
                           const engine::Clickable& clickable) {
  if (!object.activeInHierarchy()) return "inactive";
  if (!component.isActiveAndEnabled()) return "disabled";
  if (!clickable.IsInteractable()) return "not interactable";
  return {};
}

}  // namespace

Driver::Driver(engine::Engine& engine, double fixedDt, FrameStep stepFrame, WindowSize windowSize)
    : engine_(engine), fixedDt_(fixedDt), stepFrame_(std::move(stepFrame)), windowSize_(std::move(windowSize)) {}

long Driver::FramesFor(double seconds, double fixedDt) {
  if (seconds <= 0.0 || fixedDt <= 0.0) return 0;
  // Rounds up so that the frames cover the whole span: 0.51 s in steps of 0.02 s is 25.5, so 26
  // frames. The 1e-9 absorbs rounding error in the quotient, so 30.0000000001 stays 30 instead of
  // costing an extra frame.
  return static_cast<long>(std::ceil(seconds / fixedDt - 1e-9));
}

// Each axis is scaled on its own, so a point keeps its relative place in a window of any shape. In
// a 540 x 960 window the canvas point (540, 480) becomes (270, 240).
engine::Vec2 Driver::CanvasToWindow(engine::Vec2 canvasPoint, engine::Vec2 windowSize) {
  return {canvasPoint.x * windowSize.x / ScriptParser::kCanvasWidth,
          canvasPoint.y * windowSize.y / ScriptParser::kCanvasHeight};
}

Driver::Outcome Driver::RunFile(const std::string& path) {
  // Binary mode keeps the bytes as they are; RunText removes the '\r' of Windows line ends itself.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << kErrorPrefix << " cannot read the script " << Quoted(path) << std::endl;
    return Outcome::Failed;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return RunText(text.str());
}

// Line numbers start at 1 and count blank and comment lines too, so they agree with an editor.
// stopped_ is not reset here: once the driver has stopped, a further script returns Quit without
// running a line.
Driver::Outcome Driver::RunText(std::string_view script) {
  int lineNumber = 0;
  while (!script.empty() && !stopped_) {
    std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    // The last line may have no newline. The view is then emptied outright, since npos + 1 wraps
    // to 0 and the loop would read the same line forever.
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;
    ScriptParser::Result parsed = ScriptParser::ParseLine(line);
    Failure failure = parsed.ok() ? std::nullopt : Failure(parsed.error);
    // A line can parse without error and still hold no command; it is counted and passed over.
    if (!failure && parsed.command) failure = Execute(*parsed.command);
    if (failure) {
      Report(lineNumber, line, *failure);
      return Outcome::Failed;
    }
  }
  return stopped_ ? Outcome::Quit : Outcome::Finished;
}

void Driver::Report(int lineNumber, std::string_view line, const std::string& reason) const {
  std::string shown(ScriptParser::StripComment(line));
  while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\t')) shown.pop_back();
  std::size_t start = shown.find_first_not_of(" \t");
  shown = start == std::string::npos ? std::string() : shown.substr(start);
  // Values already printed are flushed first, so they come before the error when both streams go
  // to the same place.
  std::cout.flush();
  std::cerr << kErrorPrefix << " line " << lineNumber << " (" << shown << "): " << reason << std::endl;
}

// Maps each command kind to its effect. Only some kinds run frames; the others act at once, and
// the game sees the result when a later command steps it.
Driver::Failure Driver::Execute(const ScriptCommand& command) {
  switch (command.kind) {
    case CommandKind::Frames:
      return RunFrames(command.frames);
    case CommandKind::Wait:
      return RunFrames(FramesFor(command.seconds, fixedDt_));
    case CommandKind::Tap:
      return Tap(command);
    case CommandKind::Click:
      return Click(command.text);
    case CommandKind::Call:
      return Call(command);
    case CommandKind::Until:
      return Until(command);
    case CommandKind::Expect:
      return Expect(command);
    case CommandKind::Print:
      return Print(command);
    case CommandKind::Prefs:
      return Prefs(command.text);
    case CommandKind::PrefsSet:
      if (prefsWriter) prefsWriter(command.text, command.value);
      return {};
    case CommandKind::Bot:
      // A name that BotMode does not know turns the bot off instead of failing the script.
      BotMode::Set(BotMode::FromName(command.text).value_or(BotMode::Mode::Off));
      return {};
    case CommandKind::Pause:
      engine_.SendApplicationPause(true);
      return {};
    case CommandKind::Resume:
      engine_.SendApplicationPause(false);
      return {};
    case CommandKind::Focus:
      engine_.SendApplicationFocus(command.on);
      return {};
    case CommandKind::Quit:
      // Only the flag is set. RunText sees it before the next line, and no further frame is run.
      stopped_ = true;
      return {};
    case CommandKind::Net:
      platform::Network::SetOnline(command.on);
      return {};
    case CommandKind::Key:
      // The key is only queued, so one frame follows to let the game handle it before the next
      // command.
      engine::Input::QueueKeyDown(command.on ? engine::Key::Escape : engine::Key::Back);
      return RunFrames(1);
    case CommandKind::Screenshot:
      if (engine::Screenshots::Take(command.text)) return {};
      return "could not save a screenshot to " + Quoted(command.text);
    case CommandKind::SetNow:
    case CommandKind::AdvanceClock:
      return Clock(command);
    case CommandKind::AdsFill:
    case CommandKind::AdsLatency:
    case CommandKind::AdsDisplayFail:
      return Settings(command);
  }
  return "command is not supported";
}

// Returns whether the script may go on. After the first false it stays false and runs no more
// frames.
bool Driver::StepOneFrame() {
  if (stopped_) return false;
  // The quit request is read after the step, so a request made during a frame takes effect as soon
  // as that frame is over.
  if (!stepFrame_() || engine_.quitRequested()) stopped_ = true;
  return !stopped_;
}

// A count of zero or less runs nothing. Stopping early because the game ended is not a failure.
Driver::Failure Driver::RunFrames(long frames) {
  for (long frame = 0; frame < frames && StepOneFrame(); ++frame) {
  }
  return {};
}

// Press and release go into two separate frames, so the game sees the pointer held in between. The
// position is worked out once, so both happen at the same spot; without a point it is the centre
// of the window.
Driver::Failure Driver::Tap(const ScriptCommand& command) {
  engine::Vec2 size = windowSize_();
  engine::Vec2 position = command.point ? CanvasToWindow(*command.point, size) : size * 0.5f;
  engine::Input::QueuePointerDown(position);
  if (!StepOneFrame()) return {};
  engine::Input::QueuePointerUp(position);
  StepOneFrame();
  return {};
}

// Calls the button directly instead of sending pointer input, and runs no frame. Exactly one
// usable button must match the path.
Driver::Failure Driver::Click(const std::string& path) {
  std::string lastName = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  std::vector<ClickCandidate> matches;
  engine_.ForEachObject([&](engine::GameObject& object) {
    // The last name is compared first, so the full path is built only for objects that can still
    // match.
    if (object.IsDestroyPending() || object.name() != lastName) return;
    std::string objectPath = object.Path();
    if (!PathEndsWith(objectPath, path)) return;
    for (const auto& component : object.components()) {
      auto* clickable = dynamic_cast<engine::Clickable*>(component.get());
      if (!clickable || component->IsDestroyPending()) continue;
      matches.push_back({objectPath, clickable, UnusableReason(object, *component, *clickable)});
    }
  });
  // Only usable buttons count towards ambiguity: a button of the same name in a hidden menu does
  // not block the visible one.
  std::vector<ClickCandidate> usable;
  for (const ClickCandidate& match : matches) {
    if (match.unusable.empty()) usable.push_back(match);
  }
  if (usable.size() == 1) {
    // Called after the walk over the objects has ended, so a handler that creates or destroys
    // objects cannot disturb it.
    usable.front().clickable->Click();
    return {};
  }
  if (usable.size() > 1) {
    return Quoted(path) + " matches " + std::to_string(usable.size()) + " buttons: " + ListCandidates(usable) +
           "; give more of the path";
  }
  if (matches.empty()) return "no button's path ends with " + Quoted(path);
  return "no active, interactable button at " + Quoted(path) + ": " + ListCandidates(matches);
}

// The last segment names the operation and the segments before it name its owner, so
// "Shop.panel.Open" runs Open on the component that Shop.panel refers to.
Driver::Failure Driver::Call(const ScriptCommand& command) {
  const std::vector<std::string>& path = command.expression->path;
  std::vector<std::string> ownerPath(path.begin(), path.end() - 1);
  const engine::Component* owner = nullptr;
  // Resolve rejects a path of fewer than two segments, so a lone type name is looked up in the
  // engine directly.
  if (ownerPath.size() == 1) {
    owner = engine_.FindComponentByTypeName(ownerPath.front());
    if (!owner) return "no live component of type " + Quoted(ownerPath.front());
  } else {
    ExpressionEvaluator::Lookup lookup = ExpressionEvaluator(engine_).Resolve(ownerPath);
    if (!lookup.ok()) return lookup.error;
    auto* component = std::get_if<const engine::Component*>(&lookup.value);
    if (!component) return Expression{ownerPath, std::nullopt}.PathText() + " is not a component";
    owner = *component;
  }
  engine::Inspector inspector(path.back());
  const_cast<engine::Component*>(owner)->Inspect(inspector);
  if (!inspector.operation()) return std::string(owner->TypeName()) + " has no operation " + Quoted(path.back());
  inspector.operation()();
  return {};
}

// The condition is checked before each step and once more after the last. One that already holds
// costs no frame, and a limit of 60 frames allows 61 checks.
Driver::Failure Driver::Until(const ScriptCommand& command) {
  const Expression& expression = *command.expression;
  ExpressionEvaluator evaluator(engine_);
  long limit = FramesFor(command.seconds, fixedDt_);
  for (long frame = 0;; ++frame) {
    ExpressionEvaluator::Verdict verdict = evaluator.Check(expression);
    // A transient error, such as a component that is not live yet, is waited out. Any other error
    // ends the wait at once, since more frames are not expected to cure it.
    if (!verdict.ok() && !verdict.transient) return verdict.error;
    if (verdict.ok() && verdict.holds) return {};
    if (frame >= limit) {
      return ConditionText(expression) + " still not true after " + FormatSeconds(command.seconds) + " s (" +
             std::to_string(limit) + " frames): " + DescribeVerdict(expression, verdict);
    }
    // A game that ends while waiting is not a failure here; RunText then returns Quit.
    if (!StepOneFrame()) return {};
  }
}

// Judges the condition once, at the current frame. Unlike Until, it treats a transient error as a
// failure too.
Driver::Failure Driver::Expect(const ScriptCommand& command) {
  const Expression& expression = *command.expression;
  ExpressionEvaluator::Verdict verdict = ExpressionEvaluator(engine_).Check(expression);
  if (!verdict.ok()) return verdict.error;
  if (verdict.holds) return {};
  return "expected " + ConditionText(expression) + ", but " + DescribeVerdict(expression, verdict);
}

Driver::Failure Driver::Print(const ScriptCommand& command) {
  ExpressionEvaluator::Reading reading = ExpressionEvaluator(engine_).Read(command.expression->path);
  if (!reading.ok()) return reading.error;
  // Flushed for each value, so a program reading the output through a pipe gets it at once.
  std::cout << ExpressionEvaluator::ToJsonLine(reading.value) << '\n' << std::flush;
  return {};
}

// A missing key, or no reader at all, prints null. Stored text is printed as a JSON string, so a
// stored null in letters appears in quotes and can be told from an absent key.
Driver::Failure Driver::Prefs(const std::string& key) {
  std::optional<std::string> stored = prefsReader ? prefsReader(key) : std::nullopt;
  nlohmann::json value = stored ? nlohmann::json(*stored) : nlohmann::json(nullptr);
  // Stored text may hold invalid UTF-8, on which dump would throw by default; the bad bytes are
  // replaced instead.
  std::cout << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
  return {};
}

Driver::Failure Driver::Clock(const ScriptCommand& command) {
  if (command.kind == CommandKind::SetNow) {
    engine::WallClock::Pin(command.moment);
    return {};
  }
  // An unpinned clock cannot be moved; from here on it follows the frames.
  if (!engine::WallClock::IsPinned()) engine::WallClock::Pin(engine::WallClock::Now());
  engine::WallClock::Advance(command.seconds);
  return {};
}

// The kind decides which field of the command carries the value: percent, seconds or on.
Driver::Failure Driver::Settings(const ScriptCommand& command) {
  if (command.kind == CommandKind::AdsFill) platform::AdSimulationSettings::SetFillPercent(command.percent);
  if (command.kind == CommandKind::AdsLatency) platform::AdSimulationSettings::SetLatencySeconds(command.seconds);
  if (command.kind == CommandKind::AdsDisplayFail) platform::AdSimulationSettings::SetDisplayFails(command.on);
  return {};
}

}  // namespace app
