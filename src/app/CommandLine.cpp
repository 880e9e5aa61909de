/*
 * Turns the program's arguments into Options, or into one error message. Parse looks each argument
 * up in the table from Flags, finds its value when the flag takes one, and hands it to that
 * entry's function, which checks it and stores it. These functions return an empty string on
 * success and the message on failure, and the first failure ends the parse. Rules that involve two
 * flags are checked after the loop, so the order of the arguments does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "app/ExpressionParser.h"

namespace app {
namespace {

// The messages and the help text write their limits out as plain digits, so a change here needs
// the same change in the text of SetFixedDt.
constexpr double kLongestFrame = 1.0;

// A raw string, shown exactly as typed: it ends at the first closing parenthesis directly followed
// by a double quote, so the text must not contain that pair. It repeats defaults and limits that
// are kept elsewhere in the code, such as 160 to 4096 for the window and 150 points for the demo.
const char kHelp[] = R"(Usage: capybara [OPTIONS]

Capybara Tofu Tower. Without options the game opens a 540 x 960 window.

Options:
  --headless            run without a window; frames take --fixed-dt each, with no
                        waiting, and the wall clock advances with them
  --script FILE         run a driver script (see below); in a window too, so a person
                        can watch it play
  --seed N              seed the game's random generator (0 to 2^64-1)
  --now ISO_TIME        pin the wall clock to a local time 2026-12-23T10:00:00, or a
                        UTC time 2026-12-23T10:00:00Z (years 1970 to 9999)
  --data-dir DIR        keep the saved data in DIR instead of the user's data folder
  --assets DIR          read the game's content (catalogues, figures, pictures,
                        sounds) from DIR; also $CAPYBARA_ASSETS. Default: the
                        installed ../share/capybara-tofu beside the program, or the
                        build tree's assets
  --fixed-dt SECONDS    frame time of headless and scripted frames (default 1/60)
  --window-size WxH     size of the window, or of the headless frame that screenshots
                        show, in pixels (default 540x960; each side 160 to 4096)
  --scene NAME          start in the scene NAME (default: Boot); the long-lived
                        services are created as the boot creates them
  --launch-scene NAME   launch as the uninstall shortcut does: with the launch extra
                        scene_name set to NAME
  --demo                headless, in a throw-away data folder: the perfect bot plays
                        a classic run to 150 points, then the sloppy bot one until
                        it loses; prints each run's score, landings by grade, combo
                        bonuses and gold
  --backend URL         address of the game's online services
  --report-startup      print one line on standard output when the home screen first
                        shows: milliseconds from the program's start to its first frame
                        and to the home screen, and the peak memory (KiB) by then
  --help                print this text and exit

Exit codes: 0 done, 1 a script or start-up failure (the game's data missing among
them), 2 a bad command line.

Driver scripts: one command a line; a # at the start of a line or after a blank starts
a comment; blank lines are ignored.
  frames N                      advance N frames
  wait SECONDS                  advance game time by whole fixed frames
  tap                           press and release the pointer at the screen centre
                                (down in one frame, up in the next)
  tap X Y                       the same at a point of the 1080 x 1920 canvas, origin
                                bottom-left
  click PATH                    press the one active, interactable button whose object
                                path ends with PATH ("Menu/Play")
  call Type.Operation           run an operation a component offers to automation
  until EXPR timeout SECONDS    advance frames until EXPR holds; fail after SECONDS of
                                game time
  expect EXPR                   fail unless EXPR holds
  print EXPR                    write the value of EXPR as one line of JSON
  prefs KEY                     write the stored text of KEY as one JSON string (null
                                when the key is absent)
  prefs_set KEY TEXT            store TEXT under KEY and save the store (what the game
                                reads at its next load of that record)
  bot perfect|sloppy|off        let the bot tap during runs
  pause | resume                the application goes to the background / comes back
  focus on|off                  the application gains / loses focus
  key escape|back               press the Escape key / the platform's back action, then
                                run one frame
  quit                          quit the game and end the script (exit code 0)
  set_now ISO_TIME              pin the wall clock to a moment
  advance_clock SECONDS         move the wall clock by SECONDS (may be negative)
  net offline|online            web requests fail or go through
  screenshot FILE               save the current frame as PNG
  ads fill PERCENT              share of ad requests that get an ad (0 to 100)
  ads latency SECONDS           time an ad takes to load
  ads display_fail on|off       showing an ad fails

Expressions: Type.field[.sub...] reads a field of the first live component of that
type. A field may lead on to another component, to an object (its name, activeSelf,
activeInHierarchy, position, or a component type on it) or into JSON (keys and array
indexes: stats.levels.0); every component also has gameObject. Besides components:
Scene.active, Time.time, Time.frameCount and Time.timeScale. A condition is a path that
reads true or false, or a path compared with == != < <= > >= to a number, a "string",
true, false or null.
print and prefs write to standard output and nothing else does; log lines go to
standard error. A line that does not parse, an unknown command, type or field, or a
failed expect or until stops the script with one "script error:" line and exit code 1.
)";

using Apply = std::function<std::string(Options&, const std::string& value)>;

// With takesValue false, apply is still called, with an empty value that it ignores.
struct Flag {
  bool takesValue = false;
  Apply apply;
};

std::string SetSeed(Options& options, const std::string& value) {
  std::uint64_t seed = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
  // The end check refuses trailing text such as "12x", where from_chars itself succeeds and stops
  // at the x. A sign or a leading blank fails, and 18446744073709551616, one above the largest
  // value, is reported as out of range.
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
    return "--seed needs a whole number from 0 to 18446744073709551615, got '" + value + "'";
  }
  options.seed = seed;
  return {};
}

std::string SetNow(Options& options, const std::string& value) {
  options.now = engine::WallClock::ParseIso(value);
  if (!options.now) {
    return "--now needs a date of the years 1970 to 9999 and a time, like 2026-12-23T10:00:00 or "
           "2026-12-23T10:00:00Z, got '" +
           value + "'";
  }
  return {};
}

std::string SetFixedDt(Options& options, const std::string& value) {
  std::optional<double> seconds = ExpressionParser::ParseNumber(value);
  // Zero is refused because frames of no length would leave game time standing still; exactly 1 is
  // accepted.
  if (!seconds || *seconds <= 0.0 || *seconds > kLongestFrame) {
    return "--fixed-dt needs a number of seconds above 0 and at most 1, got '" + value + "'";
  }
  options.fixedDt = *seconds;
  return {};
}

std::string SetWindowSize(Options& options, const std::string& value) {
  constexpr int kSmallest = 160;
  constexpr int kLargest = 4096;
  std::size_t cross = value.find('x');
  int width = 0;
  int height = 0;
  bool parsed = cross != std::string::npos;
  // Only with an x found is the arithmetic below valid: npos added to the start would point
  // outside the text.
  if (parsed) {
    const char* begin = value.data();
    const char* middle = begin + cross;
    const char* end = begin + value.size();
    auto [widthEnd, widthError] = std::from_chars(begin, middle, width);
    auto [heightEnd, heightError] = std::from_chars(middle + 1, end, height);
    // Each number must fill its side completely. "540x960" splits at index 3 and passes;
    // "540x960x2" fails because the height stops at the second x, and "x960" fails because the
    // width is empty. A negative side does parse, and the range check below refuses it.
    parsed = widthError == std::errc() && heightError == std::errc() && widthEnd == middle && heightEnd == end;
  }
  if (!parsed || width < kSmallest || height < kSmallest || width > kLargest || height > kLargest) {
    return "--window-size needs WIDTHxHEIGHT in pixels, each from 160 to 4096, got '" + value + "'";
  }
  // Both sides are stored only after both have passed, so a bad size leaves the defaults
  // untouched.
  options.windowWidth = width;
  options.windowHeight = height;
  return {};
}

// Shared by the flags that keep their text as given. An empty value is an error, so a target that
// is set holds at least one character. The flag's name is passed in because apply receives only
// the value.
std::string SetText(std::optional<std::string>& target, const char* flag, const std::string& value) {
  if (value.empty()) return std::string(flag) + " needs a value";
  target = value;
  return {};
}

// The table is built once, on the first call, and returned by reference. Parse depends on that: it
// compares an iterator from one call with end() from another, which is valid only within the same
// map.
const std::map<std::string, Flag>& Flags() {
  static const std::map<std::string, Flag> flags = {
      {"--headless",
       {false,
        [](Options& o, const std::string&) {
          o.headless = true;
          return std::string();
        }}},
      {"--demo",
       {false,
        [](Options& o, const std::string&) {
          o.demo = true;
          return std::string();
        }}},
      {"--report-startup",
       {false,
        [](Options& o, const std::string&) {
          o.reportStartup = true;
          return std::string();
        }}},
      {"--help",
       {false,
        [](Options& o, const std::string&) {
          o.help = true;
          return std::string();
        }}},
      {"--script", {true, [](Options& o, const std::string& v) { return SetText(o.script, "--script", v); }}},
      {"--seed", {true, SetSeed}},
      {"--now", {true, SetNow}},
      {"--data-dir", {true, [](Options& o, const std::string& v) { return SetText(o.dataDir, "--data-dir", v); }}},
      {"--assets", {true, [](Options& o, const std::string& v) { return SetText(o.assetDir, "--assets", v); }}},
      {"--fixed-dt", {true, SetFixedDt}},
      {"--window-size", {true, SetWindowSize}},
      {"--scene", {true, [](Options& o, const std::string& v) { return SetText(o.scene, "--scene", v); }}},
      {"--launch-scene",
       {true, [](Options& o, const std::string& v) { return SetText(o.launchScene, "--launch-scene", v); }}},
      {"--backend", {true, [](Options& o, const std::string& v) { return SetText(o.backendUrl, "--backend", v); }}},
  };
  return flags;
}

// Called once all flags are applied, so "--demo --scene X" and "--scene X --demo" give the same
// message.
std::string CheckCombination(const Options& options) {
  if (options.demo && options.script) return "--demo and --script cannot be used together";
  if (options.demo && options.scene) return "--demo runs its own scene; leave out --scene";
  return {};
}

}  // namespace

const char* CommandLine::HelpText() { return kHelp; }

// On failure, options still holds what the flags before the bad one set, so a caller has to check
// ok() before using it.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& arguments) {
  Result result;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    std::string name = arguments[index];
    std::optional<std::string> inlineValue;
    // "--seed=7" becomes the name "--seed" and the value "7". Only the first equals sign splits,
    // so a value may contain more of them. An argument without the leading dashes stays whole, and
    // the error below then quotes it in full.
    if (std::size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
      inlineValue = name.substr(equals + 1);
      name.resize(equals);
    }
    auto flag = Flags().find(name);
    if (flag == Flags().end()) {
      result.error = "unknown option '" + name + "'";
      return result;
    }
    std::string value;
    if (flag->second.takesValue) {
      // An inline value counts even when empty: "--seed=" passes an empty text to SetSeed, which
      // refuses it, and does not take the next argument instead.
      if (inlineValue) {
        value = *inlineValue;
      } else if (index + 1 < arguments.size()) {
        // Moving the index on keeps the loop from reading the value as a flag. The next argument
        // is taken whatever it looks like, so "--script --demo" makes "--demo" the script's file
        // name.
        value = arguments[++index];
      } else {
        result.error = name + " needs a value";
        return result;
      }
    } else if (inlineValue) {
      // "--headless=false" is refused here; ignoring the value would switch on what the user meant
      // to leave off.
      result.error = name + " takes no value";
      return result;
    }
    result.error = flag->second.apply(result.options, value);
    // A flag given twice is no error, and the later one wins: "--seed 1 --seed 2" leaves 2.
    if (!result.ok()) return result;
  }
  // App opens a window unless headless is set, so the demo sets it here, wherever --demo stood
  // among the arguments.
  if (result.options.demo) result.options.headless = true;
  result.error = CheckCombination(result.options);
  return result;
}

}  // namespace app
