/*
 * Tests the script runner layer by layer: a line becomes a command, an expression becomes a path
 * with an optional comparison, the evaluator reads that path from live objects, and the Driver
 * runs whole scripts. The parser and comparison tests work on plain values and need no scene.
 * DriverSceneTest loads a scene and gives the Driver a frame callback that counts frames, lets a
 * test step in before a chosen frame and can report a closed window. The rest covers the command
 * line and the clock, whose pinned time is shared by the whole process and is released at the end
 * of the tests that pin it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/ExpressionEvaluator.h"
#include "app/ExpressionParser.h"
#include "app/ScriptParser.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Math.h"
#include "engine/WallClock.h"
#include "scenes/DemoButton.h"
#include "scenes/DemoCounter.h"
#include "scenes/Scenes.h"

namespace {

using app::CommandKind;
using app::ScriptParser;
using nlohmann::json;

// Goes both to the Driver and to engine.Step, so the frames the Driver works out from seconds are
// as long as the ones the engine steps.
constexpr double kFrame = 1.0 / 60.0;

// ---------------------------------------------------------------- script lines

TEST(ScriptParserTest, ReadsEveryCommandWithItsArguments) {
  struct Case {
    const char* line;
    CommandKind kind;
  };
  const Case cases[] = {
      {"frames 3", CommandKind::Frames},
      {"wait 0.25", CommandKind::Wait},
      {"tap", CommandKind::Tap},
      {"tap 540 960", CommandKind::Tap},
      {"click Menu/Play", CommandKind::Click},
      {"call DemoCounter.Reset", CommandKind::Call},
      {"until A.b == 3 timeout 2", CommandKind::Until},
      {"expect A.b", CommandKind::Expect},
      {"print A.b.0", CommandKind::Print},
      {"prefs PlayerData", CommandKind::Prefs},
      {"bot sloppy", CommandKind::Bot},
      {"pause", CommandKind::Pause},
      {"resume", CommandKind::Resume},
      {"focus off", CommandKind::Focus},
      {"quit", CommandKind::Quit},
      {"set_now 2026-12-23T10:00:00Z", CommandKind::SetNow},
      {"advance_clock -5", CommandKind::AdvanceClock},
      {"net offline", CommandKind::Net},
      {"screenshot out.png", CommandKind::Screenshot},
      {"ads fill 50", CommandKind::AdsFill},
      {"ads latency 2", CommandKind::AdsLatency},
      {"ads display_fail on", CommandKind::AdsDisplayFail},
  };
  for (const Case& testCase : cases) {
    ScriptParser::Result result = ScriptParser::ParseLine(testCase.line);
    ASSERT_TRUE(result.ok()) << testCase.line << ": " << result.error;
    // A blank line is ok too but carries no command, so ok() alone would not prove that the line
    // was understood.
    ASSERT_TRUE(result.command) << testCase.line;
    EXPECT_EQ(result.command->kind, testCase.kind) << testCase.line;
  }
}

TEST(ScriptParserTest, KeepsTheValuesCommandsNeed) {
  EXPECT_EQ(ScriptParser::ParseLine("frames 12").command->frames, 12);
  EXPECT_DOUBLE_EQ(ScriptParser::ParseLine("  wait 0.25  ").command->seconds, 0.25);
  EXPECT_EQ(*ScriptParser::ParseLine("tap 540 960").command->point, engine::Vec2(540.0f, 960.0f));
  // A bare tap leaves the point empty, which keeps "no point given" apart from a tap at 0 0.
  EXPECT_FALSE(ScriptParser::ParseLine("tap").command->point);
  // All that follows the word click is one text, inner spaces included, because object names may
  // contain spaces.
  EXPECT_EQ(ScriptParser::ParseLine("click Start Button/Label").command->text, "Start Button/Label");
  EXPECT_FALSE(ScriptParser::ParseLine("net offline").command->on);
  EXPECT_TRUE(ScriptParser::ParseLine("focus on").command->on);
  // The clock may be moved back, so a minus sign is accepted here, while wait and frames refuse
  // it.
  EXPECT_DOUBLE_EQ(ScriptParser::ParseLine("advance_clock -5").command->seconds, -5.0);
  EXPECT_DOUBLE_EQ(ScriptParser::ParseLine("ads fill 37.5").command->percent, 37.5);
}

TEST(ScriptParserTest, UntilSplitsItsTimeoutOffOutsideStrings) {
  // The word timeout stands twice, once inside the quotes. The split has to skip the quoted one,
  // so the literal stays whole and seconds becomes 3, not 5.
  ScriptParser::Result result = ScriptParser::ParseLine(R"(until A.b == "wait timeout 5" timeout 3)");
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_DOUBLE_EQ(result.command->seconds, 3.0);
  EXPECT_EQ(result.command->expression->comparison->literal, json("wait timeout 5"));
}

TEST(ScriptParserTest, CommentsAndBlankLinesAreNoCommands) {
  // Being ok without a command marks a line to skip. The lone carriage return is what a blank line
  // with Windows line ends leaves behind.
  for (const char* line : {"", "   ", "\t", "# a comment", "   # indented", "\r"}) {
    ScriptParser::Result result = ScriptParser::ParseLine(line);
    EXPECT_TRUE(result.ok()) << line;
    EXPECT_FALSE(result.command) << line;
  }
  // Outside quotes a # cuts the line, so this one ends after the 2. In the expect line below, the
  // # belongs to the string and must stay.
  EXPECT_EQ(ScriptParser::ParseLine("frames 2 # two more").command->frames, 2);
  ScriptParser::Result hashInString = ScriptParser::ParseLine(R"(expect A.b == "x # y")");
  ASSERT_TRUE(hashInString.ok()) << hashInString.error;
  EXPECT_EQ(hashInString.command->expression->comparison->literal, json("x # y"));
}

TEST(ScriptParserTest, RejectsLinesThatDoNotParseWithAReason) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // Each reason is a fragment of the message, so the wording around it may change. Some rows are
  // well formed and fail on their value: "tap 2000 5" has two numbers, but 2000 lies beyond the
  // canvas width of 1080, and "ads fill 150" exceeds 100 percent. "until A.b == 1" is a complete
  // expression, yet a wait without a limit is refused.
  const Case cases[] = {
      {"jump", "unknown command 'jump'"},
      {"frames", "frames needs"},
      {"frames 1.5", "frames needs"},
      {"frames -1", "frames needs"},
      {"frames 2 3", "frames needs"},
      {"wait -1", "wait needs"},
      {"wait soon", "wait needs"},
      {"tap 1", "tap takes"},
      {"tap 2000 5", "canvas"},
      {"click", "click needs"},
      {"call Reset", "Type.Operation"},
      {"until A.b == 1", "timeout"},
      {"until A.b == 1 timeout 0", "timeout"},
      {"until A.b timeout", "timeout"},
      {"expect A", "Type.field"},
      {"expect A..b", "empty name"},
      {"expect 1A.b", "type name"},
      {"expect A.b-c", "unexpected '-'"},
      {"expect A.b = 3", "use =="},
      {"expect A.b =< 3", "unknown comparison"},
      {"expect A.b ==", "no value"},
      {"expect A.b == \"open", "closing quote"},
      {"expect A.b == \"bad \\q\"", "bad string"},
      {"expect A.b == yes", "expected a number"},
      {"expect A.b == 1 2", "unexpected '2'"},
      {"bot crazy", "bot needs"},
      {"pause now", "no arguments"},
      {"focus maybe", "focus needs"},
      {"set_now yesterday", "set_now needs"},
      {"net sideways", "net needs"},
      {"ads fill 150", "0 to 100"},
      {"ads banner", "ads needs"},
      {"prefs", "prefs needs"},
  };
  for (const Case& testCase : cases) {
    ScriptParser::Result result = ScriptParser::ParseLine(testCase.line);
    EXPECT_FALSE(result.command) << testCase.line;
    // find gives npos when the fragment does not occur, so this fails both for an empty error and
    // for one with another reason.
    EXPECT_NE(result.error.find(testCase.reason), std::string::npos) << testCase.line << " gave: " << result.error;
  }
}

// ---------------------------------------------------------------- expressions

TEST(ExpressionParserTest, ReadsPathsAndLiterals) {
  struct Case {
    const char* text;
    std::vector<std::string> path;
    // Two kinds of nothing are kept apart: nullopt means the text has no comparison at all,
    // json(nullptr) that it compares with null.
    std::optional<json> literal;
  };
  // The rows also fix the number kinds: 3 stays a whole number, while 1e3 is read as the floating
  // value 1000.0. Spaces around the operator are optional, and a list index such as 0 stays text
  // in the path.
  const std::vector<Case> cases = {
      {"A.b", {"A", "b"}, std::nullopt},        {"A.b.0.c", {"A", "b", "0", "c"}, std::nullopt},
      {"A.b==3", {"A", "b"}, json(3)},          {"A.b == -0.5", {"A", "b"}, json(-0.5)},
      {"A.b >= 1e3", {"A", "b"}, json(1000.0)}, {R"(A.b != "say \"hi\"\n")", {"A", "b"}, json("say \"hi\"\n")},
      {"A.b == true", {"A", "b"}, json(true)},  {"A.b == null", {"A", "b"}, json(nullptr)},
  };
  for (const Case& testCase : cases) {
    auto parsed = app::ExpressionParser::Parse(testCase.text);
    // Parse returns a variant, and std::get would throw if it held the error, so the kind is
    // asserted first.
    ASSERT_TRUE(std::holds_alternative<app::Expression>(parsed)) << testCase.text;
    const auto& expression = std::get<app::Expression>(parsed);
    EXPECT_EQ(expression.path, testCase.path) << testCase.text;
    // Both sides must agree on having a comparison before the next lines reach into it.
    ASSERT_EQ(expression.comparison.has_value(), testCase.literal.has_value()) << testCase.text;
    if (testCase.literal) {
      EXPECT_EQ(expression.comparison->literal, *testCase.literal) << testCase.text;
    }
  }
}

app::ExpressionEvaluator::Verdict Compare(const json& actual, app::CompareOp op, const json& literal) {
  return app::ExpressionEvaluator::Compare(actual, app::Comparison{op, literal});
}

TEST(ExpressionEvaluatorTest, ComparesLikeKindsAndRefusesMixedOnes) {
  using Op = app::CompareOp;
  struct Case {
    json actual;
    Op op;
    json literal;
    bool holds;
  };
  // Widened to double, 0.1f is about 0.1000000015, so a plain double comparison would find it
  // unequal to 0.1 and also greater. Whole numbers must not take the way through float: 16777217
  // is 2^24 + 1, which float rounds to 16777216, and the two would look equal.
  const Case holding[] = {
      {json(5), Op::Equal, json(5), true},
      {json(5), Op::Equal, json(5.0), true},
      {json(5), Op::Less, json(6), true},
      {json(5), Op::GreaterEqual, json(6), false},
      {json(0.1f), Op::Equal, json(0.1), true},  // a float field against a decimal literal
      {json(0.1f), Op::LessEqual, json(0.1), true},
      {json(16777217), Op::Equal, json(16777216), false},  // whole numbers compare exactly
      {json("abc"), Op::Equal, json("abc"), true},
      {json("abc"), Op::Less, json("abd"), true},
      {json(true), Op::NotEqual, json(false), true},
      {json(nullptr), Op::Equal, json(nullptr), true},
      {json(3), Op::Equal, json(nullptr), false},
      {json(3), Op::NotEqual, json(nullptr), true},
  };
  for (const Case& testCase : holding) {
    auto verdict = Compare(testCase.actual, testCase.op, testCase.literal);
    ASSERT_TRUE(verdict.ok()) << testCase.actual << " " << app::CompareOpText(testCase.op) << " " << testCase.literal;
    EXPECT_EQ(verdict.holds, testCase.holds)
        << testCase.actual << " " << app::CompareOpText(testCase.op) << " " << testCase.literal;
  }
  // Here holds is not looked at. A refused comparison gives no answer, which differs from the
  // answer false: null may be tested for equality, as above, but null and true have no order, and
  // a number never equals a text by conversion.
  const Case refused[] = {
      {json(5), Op::Equal, json("5"), false},
      {json(true), Op::Less, json(false), false},
      {json(nullptr), Op::Less, json(1), false},
      {json::array({1}), Op::Equal, json(1), false},
  };
  for (const Case& testCase : refused) {
    EXPECT_FALSE(Compare(testCase.actual, testCase.op, testCase.literal).ok())
        << testCase.actual << " vs " << testCase.literal;
  }
}

TEST(ExpressionEvaluatorTest, PrintsFloatFieldsWithTheirShortDigits) {
  // JSON stores the float as a double, which would print as 0.10000000149011612. The line must
  // show the short digits of the float instead, also inside an object.
  EXPECT_EQ(app::ExpressionEvaluator::ToJsonLine(json(0.1f)), "0.1");
  EXPECT_EQ(app::ExpressionEvaluator::ToJsonLine(json{{"x", 1.5f}, {"y", 0.7f}}), R"({"x":1.5,"y":0.7})");
  EXPECT_EQ(app::ExpressionEvaluator::ToJsonLine(json(0.1)), "0.1");
  EXPECT_EQ(app::ExpressionEvaluator::ToJsonLine(json(7)), "7");
  // By default nlohmann's dump throws on a byte that is not UTF-8. Here it is printed as the
  // replacement character, whose three bytes are ef bf bd.
  EXPECT_EQ(app::ExpressionEvaluator::ToJsonLine(json("\xff")), "\"\xef\xbf\xbd\"");  // bad UTF-8 does not throw
}

TEST(ExpressionEvaluatorTest, PrintsInspectedValuesAsTheFieldsHoldThem) {
  // Skins has the value 2 but is the second name in the list, so the printed 2 proves that the
  // value is used and not the position. The one-byte base type must not turn it into a character.
  enum class Tab : std::uint8_t { None, Skins = 2 };
  using Value = engine::InspectValue;
  struct Case {
    Value value;
    const char* printed;
  };
  // The largest 64-bit number has to stay unsigned, as a signed one would print -1. 3.0 keeps its
  // decimal so that it differs from the whole number 3. Keys come out in alphabetical order,
  // because nlohmann's objects are sorted by key: a color prints as a, b, g, r.
  const Case cases[] = {
      {Value(3), "3"},
      {Value(3.0), "3.0"},
      {Value(0.1f), "0.1"},
      {Value(-7LL), "-7"},
      {Value(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
      {Value(Tab::Skins), "2"},
      {Value(std::string("capy")), R"("capy")"},
      {Value(static_cast<const engine::Component*>(nullptr)), "null"},
      {Value(engine::Color{0.55f, 0.8f, 0.95f, 1.0f}), R"({"a":1.0,"b":0.95,"g":0.8,"r":0.55})"},
      {Value(Value::List{}), "[]"},
      {Value(Value::Record{}), "{}"},
      {Value(Value::Record{{"owner", "capy"}, {"levels", Value::List{3, 0.7f}}, {"tab", Value(Tab::None)}}),
       R"({"levels":[3,0.7],"owner":"capy","tab":0})"},
  };
  for (const Case& testCase : cases) {
    EXPECT_EQ(app::ExpressionEvaluator::ToJsonLine(app::ExpressionEvaluator::ToJson(testCase.value)), testCase.printed);
  }
}

// ---------------------------------------------------------------- against the test scene

class DriverSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scenes have to be registered before one can be loaded by its name.
    RegisterScenes();
    ASSERT_TRUE(engine.LoadSceneNow("DriverTest"));
    // This frame is part of the numbers in later tests: Time.frameCount reads 1, and the counter
    // stands at 5 after a script of four frames.
    engine.Step(kFrame);
    counter = engine.FindObjectOfType<DemoCounter>();
    ASSERT_NE(counter, nullptr);
  }

  app::ExpressionEvaluator::Reading Read(const char* path) {
    auto parsed = app::ExpressionParser::ParsePath(path);
    // std::get throws if the path did not parse, so a mistyped path in a table ends the test
    // instead of being read as something else.
    return app::ExpressionEvaluator(engine).Read(std::get<std::vector<std::string>>(parsed));
  }

  app::Driver MakeDriver() {
    // The callback captures the fixture, so a Driver must not outlive the test. onFrame runs
    // before engine.Step, which makes an object created in frame 3 part of that step. The return
    // value is looked up after the step, so even a closed window costs one frame.
    return app::Driver(
        engine, kFrame,
        [this] {
          ++framesStepped;
          if (onFrame) onFrame(framesStepped);
          engine.Step(kFrame);
          return !windowClosed;
        },
        [] { return engine::Vec2(540.0f, 960.0f); });
  }

  engine::Engine engine;
  DemoCounter* counter = nullptr;
  // Counts on over all Drivers made in one test and is not reset between scripts.
  int framesStepped = 0;
  bool windowClosed = false;
  // Empty unless a test sets it. It receives the number of the frame about to be stepped,
  // beginning with 1.
  std::function<void(int)> onFrame;
};

TEST_F(DriverSceneTest, ResolvesNestedPathsThroughComponentsObjectsAndJson) {
  struct Case {
    const char* path;
    const char* printed;
  };
  // A path begins with a component type, or with Scene or Time, and then goes on through fields,
  // list indexes, keys and references. From an object it can step to a component by type name, so
  // DemoCounter.gameObject.DemoCounter leads back to where it began. A path that ends on an object
  // prints a small record with the object's place in the hierarchy.
  const Case cases[] = {
      {"DemoCounter.label", R"("driver test")"},
      {"DemoCounter.stats.levels.2", "8"},
      {"DemoCounter.stats.owner", R"("capy")"},
      {"DemoCounter.button.presses", "0"},
      {"DemoCounter.button.gameObject.name", R"("Play")"},
      {"DemoCounter.hidden.activeInHierarchy", "false"},
      {"DemoCounter.gameObject.position.y", "2.0"},
      {"DemoCounter.gameObject.DemoCounter.speed", "1.5"},
      {"DemoCounter.hidden", R"({"object":"Board/Hidden"})"},
      {"Scene.active", R"("DriverTest")"},
      {"Time.frameCount", "1"},
      {"Time.timeScale", "1.0"},
  };
  for (const Case& testCase : cases) {
    auto reading = Read(testCase.path);
    ASSERT_TRUE(reading.ok()) << testCase.path << ": " << reading.error;
    EXPECT_EQ(app::ExpressionEvaluator::ToJsonLine(reading.value), testCase.printed) << testCase.path;
  }
}

TEST_F(DriverSceneTest, UnknownNamesFailAndSayWhatExists) {
  struct Case {
    const char* path;
    const char* message;
    // True for failures that time may cure. A component type with no live object may still get
    // one, so until goes on waiting, whereas an unknown field or an index past the end stays a
    // failure.
    bool transient;
  };
  const Case cases[] = {
      {"DemoCounter.nope", "DemoCounter has no field 'nope' (fields: enabled", false},
      {"NoSuchType.x", "no live component of type 'NoSuchType'", true},
      {"DemoCounter.stats.levels.3", "has 3 elements", false},
      {"DemoCounter.stats.levels.x", "not an index", false},
      {"DemoCounter.stats.colour", "has no key 'colour' (keys: levels, owner)", false},
      {"DemoCounter.count.digits", "is a number", false},
      {"DemoCounter.hidden.Nope", "no field or component 'Nope'", false},
      {"Time.now", "Time has no field 'now'", false},
      {"Scene.name", "Scene has no field 'name'", false},
  };
  for (const Case& testCase : cases) {
    auto reading = Read(testCase.path);
    // The messages list what does exist, such as the valid keys or the number of elements, and the
    // fragments check that this help is there.
    EXPECT_NE(reading.error.find(testCase.message), std::string::npos) << testCase.path << " gave: " << reading.error;
    EXPECT_EQ(reading.transient, testCase.transient) << testCase.path;
  }
}

TEST_F(DriverSceneTest, ADestroyedReferenceReadsAsNullAndWaitsInUntil) {
  engine::Destroy(counter->button.get()->gameObject());
  engine.Step(kFrame);
  EXPECT_EQ(Read("DemoCounter.button").value, json(nullptr));
  // Reading the reference itself succeeds with null, but going one step further fails. That
  // failure is transient, as the reference may be set again later.
  auto deeper = Read("DemoCounter.button.presses");
  EXPECT_FALSE(deeper.ok());
  EXPECT_TRUE(deeper.transient);
}

TEST(DriverFramesTest, WaitCoversTheTimeInWholeFixedFrames) {
  // The frames must cover the whole time, so a part of a frame counts as a full one: 0.31 s in
  // steps of 0.1 makes 4. A quotient that misses a whole number by rounding error alone must not
  // gain or lose a frame.
  EXPECT_EQ(app::Driver::FramesFor(0.5, kFrame), 30);
  EXPECT_EQ(app::Driver::FramesFor(0.3, 0.1), 3);  // 0.3 / 0.1 is 2.9999999999999996
  EXPECT_EQ(app::Driver::FramesFor(0.31, 0.1), 4);
  EXPECT_EQ(app::Driver::FramesFor(0.0, kFrame), 0);
  // The canvas measures 1080 by 1920 units. Its far corner lands on 540, 960 in a window of half
  // that size, and in a window as large as the canvas a point stays as it is.
  EXPECT_EQ(app::Driver::CanvasToWindow({1080.0f, 1920.0f}, {540.0f, 960.0f}), engine::Vec2(540.0f, 960.0f));
  EXPECT_EQ(app::Driver::CanvasToWindow({270.0f, 480.0f}, {1080.0f, 1920.0f}), engine::Vec2(270.0f, 480.0f));
}

TEST_F(DriverSceneTest, TapPressesInOneFrameAndReleasesInTheNext) {
  app::Driver driver = MakeDriver();
  EXPECT_EQ(driver.RunText("tap 216 384\n"), app::Driver::Outcome::Finished);
  // One frame for the press and one for the release, as the engine needs to see both states to
  // count a tap.
  EXPECT_EQ(framesStepped, 2);
  EXPECT_EQ(counter->taps, 1);
  // The script speaks in canvas units and the fixture's window is half as large, so 216, 384
  // arrives as 108, 192.
  EXPECT_EQ(counter->lastTap, engine::Vec2(108.0f, 192.0f));
}

TEST_F(DriverSceneTest, ClickPressesOnlyTheOneUsableMatch) {
  app::Driver driver = MakeDriver();
  EXPECT_EQ(driver.RunText("click Menu/Play\nclick Board/Dock/Play\n"), app::Driver::Outcome::Finished);
  // Both clicks succeed, but the second goes to the other Play, under Board/Dock, so this button
  // is pressed once.
  EXPECT_EQ(static_cast<DemoButton*>(counter->button.get())->presses, 1);

  // None of these may press anything. "Play" alone fits both buttons used above and is refused
  // rather than guessed, and "enu/Play" shows that a path matches whole names and not the tail of
  // one.
  for (const char* script : {"click Play", "click Settings", "click Secret", "click Nothing", "click enu/Play"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MakeDriver().RunText(script), app::Driver::Outcome::Failed) << script;
    std::string error = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match at the very start only, which makes this a test for the
    // prefix.
    EXPECT_EQ(error.rfind("script error: line 1 (", 0), 0u) << error;
  }
  EXPECT_EQ(static_cast<DemoButton*>(counter->button.get())->presses, 1);
}

TEST_F(DriverSceneTest, UntilWaitsForAComponentThatAppearsLater) {
  // Removes the scene's board first, because a DemoButton already there could be read in place of
  // the late one.
  engine::Destroy(engine.FindObjectByName("Board"));
  engine.Step(kFrame);
  onFrame = [](int frame) {
    if (frame == 3) engine::GameObject::Create("Late")->AddComponent<DemoButton>()->presses = 7;
  };
  EXPECT_EQ(MakeDriver().RunText("until DemoButton.presses == 7 timeout 1\n"), app::Driver::Outcome::Finished);
  // The button is created just before the third step and the condition is tested after it, so the
  // wait ends at once and uses no further frame.
  EXPECT_EQ(framesStepped, 3);

  testing::internal::CaptureStderr();
  // 0.1 s at 60 frames a second makes the 6 frames in the message. The frame count goes on from 3,
  // so onFrame does not create a second button. After the timeout the reason of the failed reading
  // is passed on.
  EXPECT_EQ(MakeDriver().RunText("until NoSuchType.x == 1 timeout 0.1\n"), app::Driver::Outcome::Failed);
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("still not true after 0.1 s (6 frames): no live component of type 'NoSuchType'"),
            std::string::npos)
      << error;
}

TEST_F(DriverSceneTest, AFailedLineReportsItsNumberAndTextOnce) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  app::Driver driver = MakeDriver();
  auto outcome = driver.RunText("# counting\nframes 4\nexpect DemoCounter.count == 2   # wrong\nframes 100\n");
  std::string output = testing::internal::GetCapturedStdout();
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome, app::Driver::Outcome::Failed);
  EXPECT_EQ(framesStepped, 4);
  EXPECT_EQ(output, "");
  EXPECT_EQ(error,
            "script error: line 3 (expect DemoCounter.count == 2): expected DemoCounter.count == 2, but "
            "DemoCounter.count is 5\n");
}

TEST_F(DriverSceneTest, QuitAndAClosedWindowEndTheScript) {
  EXPECT_EQ(MakeDriver().RunText("quit\nframes 5\n"), app::Driver::Outcome::Quit);
  EXPECT_EQ(framesStepped, 0);
  windowClosed = true;
  // The callback steps once and then reports the closed window, so one of the five frames is run.
  // The expect line could not hold, so the outcome Quit shows that it was not reached.
  EXPECT_EQ(MakeDriver().RunText("frames 5\nexpect DemoCounter.count == -1\n"), app::Driver::Outcome::Quit);
  EXPECT_EQ(framesStepped, 1);
}

TEST_F(DriverSceneTest, PrintAndPrefsWriteOneJsonValueALine) {
  app::Driver driver = MakeDriver();
  // A key without a value prints null. A stored text prints as a JSON string with its quotes
  // escaped, even when the text is JSON itself.
  driver.prefsReader = [](const std::string& key) -> std::optional<std::string> {
    if (key == "PlayerData") return R"({"gold":5})";
    return std::nullopt;
  };
  testing::internal::CaptureStdout();
  auto outcome = driver.RunText(
      "print DemoCounter.lastTap\nprefs PlayerData\nprefs Missing\ncall DemoCounter.Reset\nprint DemoCounter.count\n");
  // The final 0 shows that no frame passes between call and print, since a frame would have raised
  // the counter again.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "{\"x\":0.0,\"y\":0.0}\n\"{\\\"gold\\\":5}\"\nnull\n0\n");
  EXPECT_EQ(outcome, app::Driver::Outcome::Finished);
}

TEST_F(DriverSceneTest, CallNeedsAnOperationTheComponentOffers) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(MakeDriver().RunText("call DemoCounter.Explode\n"), app::Driver::Outcome::Failed);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("DemoCounter has no operation 'Explode'"), std::string::npos);
}

// ---------------------------------------------------------------- command line

TEST(CommandLineTest, ReadsEveryFlag) {
  // Values may follow their flag as the next argument or be joined to it by an equals sign, as
  // with the data folder here.
  auto result =
      app::CommandLine::Parse({"--headless", "--script", "a.script", "--seed", "42", "--now", "2026-12-23T10:00:00Z",
                               "--data-dir=/tmp/d", "--fixed-dt", "0.02", "--scene", "DriverTest", "--backend",
                               "http://localhost:8080", "--launch-scene", "Uninstall", "--window-size", "720x1280"});
  ASSERT_TRUE(result.ok()) << result.error;
  const app::Options& options = result.options;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.script, "a.script");
  EXPECT_EQ(options.seed, 42u);
  EXPECT_EQ(options.now, engine::WallClock::ParseIso("2026-12-23T10:00:00Z"));
  EXPECT_EQ(options.dataDir, "/tmp/d");
  EXPECT_DOUBLE_EQ(options.fixedDt, 0.02);
  EXPECT_EQ(options.scene, "DriverTest");
  EXPECT_EQ(options.backendUrl, "http://localhost:8080");
  EXPECT_EQ(options.launchScene, "Uninstall");
  EXPECT_EQ(options.windowWidth, 720);
  EXPECT_EQ(options.windowHeight, 1280);
  // The demo flag switches headless on by itself, and without any flags the frame length is one
  // sixtieth of a second.
  EXPECT_TRUE(app::CommandLine::Parse({"--demo"}).options.headless);
  EXPECT_DOUBLE_EQ(app::CommandLine::Parse({}).options.fixedDt, 1.0 / 60.0);
}

TEST(CommandLineTest, RejectsBadFlagsWithOneMessage) {
  // Besides unknown flags and missing values, the rows cover a value given to a flag that takes
  // none, a frame length or window size outside its range, trailing characters after a number, and
  // the demo flag together with a script or scene.
  const std::vector<std::vector<std::string>> cases = {
      {"--fly"},
      {"--script"},
      {"--seed", "-1"},
      {"--seed", "12x"},
      {"--now", "tomorrow"},
      {"--fixed-dt", "0"},
      {"--fixed-dt", "5"},
      {"--headless=yes"},
      {"--demo", "--script", "a"},
      {"--demo", "--scene", "Demo"},
      {"--scene="},
      {"--launch-scene"},
      {"--window-size", "720"},
      {"--window-size", "720x"},
      {"--window-size", "x1280"},
      {"--window-size", "100x960"},
      {"--window-size", "540x960x2"},
      {"--window-size", "5000x960"},
  };
  for (const auto& arguments : cases) {
    auto result = app::CommandLine::Parse(arguments);
    EXPECT_FALSE(result.ok()) << arguments.front();
    // The message has to fit on one line, whatever the arguments were.
    EXPECT_EQ(result.error.find('\n'), std::string::npos);
  }
}

}  // namespace

// A date the clock cannot hold used to wrap round to another day without a word.
TEST(CommandLineTest, PinsOnlyDatesOfTheYears1970To9999) {
  struct Case {
    const char* time;
    std::optional<std::int64_t> unixSeconds;
  };
  // 253402300799 is the last second of the year 9999. The 2262 row lies just past what a signed
  // 64-bit count of nanoseconds since 1970 can hold, about 9223372036 s, so a clock that counts
  // that way would wrap. 2028 is a leap year and 2027 is not, so 29 February is accepted in one
  // and refused in the other.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"9999-12-31T23:59:59Z", 253402300799},
      {"2262-04-12T00:00:00Z", 9223372800},
      {"2028-02-29T12:00:00Z", 1835438400},
      {"1243-01-01T00:00:00Z", std::nullopt},
      {"1969-12-31T23:59:59Z", std::nullopt},
      {"0000-01-01T00:00:00Z", std::nullopt},
      {"2027-02-29T00:00:00Z", std::nullopt},
      {"2026-04-31T00:00:00Z", std::nullopt},
  };
  for (const Case& testCase : cases) {
    auto result = app::CommandLine::Parse({"--now", testCase.time});
    auto line = app::ScriptParser::ParseLine(std::string("set_now ") + testCase.time);
    if (testCase.unixSeconds) {
      ASSERT_TRUE(result.ok()) << testCase.time << ": " << result.error;
      ASSERT_TRUE(line.command) << testCase.time << ": " << line.error;
      // Reading the pinned clock back checks the instant from the flag, and the line after next
      // checks that set_now arrives at the same one.
      engine::WallClock::Pin(*result.options.now);
      EXPECT_EQ(engine::WallClock::UnixSeconds(), *testCase.unixSeconds) << testCase.time;
      EXPECT_EQ(line.command->moment, *result.options.now) << testCase.time;
    } else {
      EXPECT_FALSE(result.ok()) << testCase.time;
      // Days that do not exist, such as 31 April, get the same message as years outside the range.
      EXPECT_NE(result.error.find("1970 to 9999"), std::string::npos) << result.error;
      EXPECT_FALSE(line.command) << testCase.time;
      EXPECT_NE(line.error.find("1970 to 9999"), std::string::npos) << line.error;
    }
  }
  engine::WallClock::Unpin();
}

TEST(DriverClockTest, AdvancingStopsAtTheEndsOfTheCalendarInsteadOfWrapping) {
  engine::WallClock::Pin(*engine::WallClock::ParseIso("9999-12-31T23:59:59Z"));
  // Far more seconds than a 64-bit count can hold, so a plain addition would overflow. The clock
  // has to stop at its upper end instead.
  engine::WallClock::Advance(1e300);
  // tm_year counts from 1900. The upper end lies in the year 10000, a little past the last date
  // that can be pinned.
  EXPECT_EQ(engine::WallClock::ToLocal(engine::WallClock::Now()).tm_year + 1900, 10000);
  engine::WallClock::Advance(-1e300);
  // This is the start of the year 1. Advancing may therefore go back far beyond 1970, the earliest
  // year that --now accepts.
  EXPECT_EQ(engine::WallClock::UnixSeconds(), -62135596800);
  engine::WallClock::Unpin();
}
