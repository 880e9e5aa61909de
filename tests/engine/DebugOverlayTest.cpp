/*
 * Drives the debug overlay with queued taps and reads back both its draw commands and the pixels
 * of a headless frame. The fixture installs a callback that lays out a label, a button and a
 * switch, and counts the answers of the last two. Tests find a control through the commands of the
 * latest frame, tap its centre and compare the counters.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/DebugOverlay.h"
#include "engine/Input.h"
#include "engine/Screenshots.h"

namespace drawing_test {
namespace {

class Overlay : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    engine::Input::Reset();
    MakeCamera();
    auto* object = engine::GameObject::Create("AdsDebug");
    overlay = object->AddComponent<engine::DebugOverlay>();
    overlay->onGUI = [this](engine::DebugOverlay& gui) {
      gui.Begin({10.0f, 10.0f}, {400.0f, 300.0f});
      gui.Label("<b>Interstitial Attempt:</b> 3");
      if (gui.Button("Show Collapse Ad")) ++presses;
      if (gui.Toggle(testAds, "Enable Test Ad")) ++switches;
      gui.End();
    };
    // One frame has to run first, since the tests look up controls in the commands it leaves
    // behind.
    engine.Step(1.0 / 60.0);
  }

  // Press and release are queued together; after two frames the callback has answered the whole
  // tap, so callers can check the counters at once.
  void TapAt(engine::Vec2 screen) {
    engine::Input::QueuePointerDown(screen);
    engine::Input::QueuePointerUp(screen);
    engine.Step(1.0 / 60.0);
    engine.Step(1.0 / 60.0);
  }

  // The centre of the n-th control (in screen coordinates, origin bottom-left).
  engine::Vec2 CenterOf(engine::DebugOverlay::Command::Kind kind, int nth) {
    for (const auto& command : overlay->commands()) {
      // The 400 pixels wide backdrop is a fill too, so the width limit leaves it out. The count
      // goes down only on a match: with nth 1 the first match is passed over and the second
      // returned.
      if (command.kind == kind && command.screen.width < 390.0f && nth-- == 0) return command.screen.center();
    }
    ADD_FAILURE() << "no such control";
    return {};
  }

  engine::DebugOverlay* overlay = nullptr;
  int presses = 0;
  int switches = 0;
  bool testAds = false;
};

TEST_F(Overlay, ButtonAnswersTrueOnceForATapOnIt) {
  // Fills: backdrop (full width), the button, the switch track and knob.
  engine::Vec2 button = CenterOf(engine::DebugOverlay::Command::Kind::Fill, 0);
  TapAt(button);
  EXPECT_EQ(presses, 1);
  // Further frames without input must not repeat the answer.
  for (int frame = 0; frame < 5; ++frame) engine.Step(1.0 / 60.0);
  EXPECT_EQ(presses, 1);
  // The overlay ends 310 pixels below the top, so 100 above the bottom of a 960 high screen misses
  // it.
  TapAt({button.x, 100.0f});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(switches, 0);
}

TEST_F(Overlay, SwitchFlipsItsValueOnATap) {
  engine::Vec2 track = CenterOf(engine::DebugOverlay::Command::Kind::Fill, 1);
  TapAt(track);
  EXPECT_TRUE(testAds);
  TapAt(track);
  EXPECT_FALSE(testAds);
  EXPECT_EQ(switches, 2);
  EXPECT_EQ(presses, 0);
}

TEST_F(Overlay, DrawsOnTopHeadlessAndStopsWhenDisabled) {
  // Backdrop in the top-left corner (screenshot coordinates), label text, nothing outside.
  EXPECT_FALSE(Near(PixelAt(300, 200), {0, 0, 0}));
  EXPECT_TRUE(Near(PixelOfFrame(500, 700), {0, 0, 0}));
  bool textFound = false;
  for (int x = 20; x < 200 && !textFound; ++x) {
    for (int y = 18; y < 40 && !textFound; ++y) {
      // The exact place of the glyphs is left open: one bright pixel in the label's area is
      // enough.
      Pixel pixel = PixelOfFrame(x, y);
      textFound = pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
    }
  }
  EXPECT_TRUE(textFound);
  std::filesystem::path folder = std::filesystem::path(CAPY_BINARY_DIR) / "figure-shots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(engine::Screenshots::Take(folder / "overlay.png"));
  overlay->gameObject()->SetActive(false);
  EXPECT_TRUE(Near(PixelAt(300, 200), {0, 0, 0}));
}

}  // namespace
}  // namespace drawing_test
