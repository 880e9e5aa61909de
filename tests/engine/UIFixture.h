/*
 * Gives the UI tests a running engine, a headless screen and a canvas, plus helpers that turn
 * canvas points into pointer events. Each pointer helper queues its event and then steps the
 * engine, because queued input takes effect only in a frame. Fixtures that override SetUp must
 * call this one first.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Presentation.h"
#include "engine/Rect.h"
#include "engine/RectLayout.h"
#include "engine/UIBuild.h"

namespace ui_test {

// A UI canvas (1080 × 1920) shown headless at 540 × 960, driven through queued pointer
// events at canvas points; the canvas centre is (540, 960).
class UIFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    // The scaler is static state shared by all tests, so it is reset before the canvas is built.
    engine::RectLayout::SetScaler({});
    presentation = engine::Presentation::CreateHeadless(540, 960);
    canvas = engine::ui::CreateCanvas("Canvas");
  }

  void TearDown() override {
    presentation.reset();
    // The screen size is static too; it is put back so that the next test does not inherit a
    // changed one.
    engine::RectLayout::SetScreenSize(540, 960);
  }

  void Frames(int count = 1) {
    for (int index = 0; index < count; ++index) engine.Step(kFrame);
  }

  static engine::Vec2 Screen(engine::Vec2 canvasPoint) {
    return engine::RectLayout::ScreenPointFromCanvas(canvasPoint);
  }
  static engine::Vec2 CenterOf(const engine::GameObject* object) {
    return engine::RectLayout::CanvasRect(*object).center();
  }

  void Press(engine::Vec2 point) {
    engine::Input::QueuePointerDown(Screen(point));
    Frames();
  }
  void MoveTo(engine::Vec2 point) {
    engine::Input::QueuePointerMove(Screen(point));
    Frames();
  }
  void Release(engine::Vec2 point) {
    engine::Input::QueuePointerUp(Screen(point));
    Frames();
  }
  // Takes three frames: press, release and one more for work that follows the click.
  void Tap(engine::Vec2 point) {
    Press(point);
    Release(point);
    Frames();
  }
  // Press, move there in even steps (one frame each), release.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 5) {
    Press(from);
    // The fraction ends at exactly 1, so the last move lands on the target. A drag of 300 in 5
    // steps moves 60 per frame.
    for (int step = 1; step <= steps; ++step) MoveTo(from + (to - from) * (static_cast<float>(step) / steps));
    Release(to);
  }

  // A child's rectangle as x from its parent's left edge, y from its parent's top edge,
  // width and height (canvas units).
  static engine::Rect FromParentTopLeft(const engine::GameObject* child) {
    engine::Rect own = engine::RectLayout::CanvasRect(*child);
    engine::Rect parent = engine::RectLayout::CanvasRect(*child->parent());
    return {own.x - parent.x, parent.yMax() - own.yMax(), own.width, own.height};
  }

  // The member shares the namespace's name. engine.Step uses the object, while engine::Input still
  // finds the namespace, because lookup before :: ignores variables.
  engine::Engine engine;
  std::unique_ptr<engine::Presentation> presentation;
  engine::GameObject* canvas = nullptr;
};

// Compares each of the four values separately. A NaN fails too, since any comparison with it is
// false.
inline ::testing::AssertionResult RectNear(const engine::Rect& actual, const engine::Rect& expected,
                                           float tolerance = 0.01f) {
  auto near = [&](float a, float b) { return std::abs(a - b) <= tolerance; };
  if (near(actual.x, expected.x) && near(actual.y, expected.y) && near(actual.width, expected.width) &&
      near(actual.height, expected.height)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "rect {" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                       << actual.height << "} is not {" << expected.x << ", " << expected.y << ", "
                                       << expected.width << ", " << expected.height << "}";
}

}  // namespace ui_test
