/*
 * Checks the arithmetic that turns anchors, pivot, position and size into rectangles on the canvas
 * and the screen. A table of root rects with expected results at 540 × 960 serves two tests, the
 * second scaling and shifting those results for other windows. Further tests cover nesting,
 * canvases, point conversion and the scaler without a letterbox. The layout keeps its scaler and
 * screen size in shared state, so the fixture resets both before and after every test.
 */
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectLayout.h"

namespace {

using engine::Rect;
using engine::RectLayout;
using engine::RectTransform;
using engine::Vec2;

struct LayoutCase {
  const char* name;
  RectTransform rect;
  // In screen pixels from the bottom left, half the canvas units, as 1080 × 1920 is shown at 540 ×
  // 960.
  Rect expectedAt540x960;
};

RectTransform Make(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  return {anchorMin, anchorMax, pivot, position, size};
}

// The size is added to the span between the anchors, and the pivot is the point of the box placed
// at the anchor plus the position. For the inset stretch, 1080 - 100 gives a width of 980 centred
// on 540 + 10, so it starts at 60, and halved that is x 30 and width 490. For the top bar, pivot y
// 1 hangs a 200 high box from 1920 down to 1720, halved to y 860 and height 100.
const LayoutCase kCases[] = {
    {"centred default", RectTransform{}, {245.0f, 455.0f, 50.0f, 50.0f}},
    {"stretched over the canvas", Make({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), {0.0f, 0.0f, 540.0f, 960.0f}},
    {"bottom-left corner", Make({0, 0}, {0, 0}, {0, 0}, {20, 40}, {200, 100}), {10.0f, 20.0f, 100.0f, 50.0f}},
    {"top-right corner", Make({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}), {485.0f, 930.0f, 50.0f, 25.0f}},
    {"top bar with margins", Make({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 200}), {10.0f, 860.0f, 520.0f, 100.0f}},
    {"pivot moves the box",
     Make({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}),
     {270.0f, 430.0f, 50.0f, 50.0f}},
    {"inset stretch", Make({0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-100, -200}), {30.0f, 50.0f, 490.0f, 860.0f}},
};

class DrawingLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    RectLayout::SetScaler({});
    RectLayout::SetScreenSize(540, 960);
  }
  void TearDown() override {
    RectLayout::SetScaler({});
    RectLayout::SetScreenSize(540, 960);
  }

  engine::GameObject* MakeUI(const char* name, const RectTransform& rect, engine::GameObject* parent = nullptr) {
    auto* object = engine::GameObject::Create(name, parent);
    object->transform().isRect = true;
    object->transform().rect = rect;
    return object;
  }

  engine::Engine engine;
};

void ExpectRect(const Rect& actual, const Rect& expected, const char* name) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << name;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << name;
  EXPECT_NEAR(actual.width, expected.width, 0.01f) << name;
  EXPECT_NEAR(actual.height, expected.height, 0.01f) << name;
}

TEST_F(DrawingLayout, RootRectsFollowAnchorsPivotAndSize) {
  for (const LayoutCase& layoutCase : kCases) {
    // The objects of earlier cases stay in the scene; root rects do not affect one another.
    auto* object = MakeUI(layoutCase.name, layoutCase.rect);
    ExpectRect(RectLayout::ScreenRect(*object), layoutCase.expectedAt540x960, layoutCase.name);
  }
}

TEST_F(DrawingLayout, LetterboxedWindowsKeepThePortraitCanvasCentred) {
  struct Window {
    int width;
    int height;
    Rect viewport;
  };
  // The scale is the smaller of width / 1080 and height / 1920, and what is left over is split
  // evenly. For 540 × 1200 that is 0.5, a view 960 high and bars of 120 above and below.
  const Window windows[] = {
      {1080, 960, {270.0f, 0.0f, 540.0f, 960.0f}},
      {540, 1200, {0.0f, 120.0f, 540.0f, 960.0f}},
      {1080, 1920, {0.0f, 0.0f, 1080.0f, 1920.0f}},
  };
  for (const Window& window : windows) {
    RectLayout::SetScreenSize(window.width, window.height);
    ExpectRect(RectLayout::viewport(), window.viewport, "viewport");
    for (const LayoutCase& layoutCase : kCases) {
      auto* object = MakeUI(layoutCase.name, layoutCase.rect);
      // The table holds for a view 540 wide, so the factor is 1, 1 and 2 for these windows. In the
      // first, the bottom-left case moves from x 10 to 280; in the last it doubles to x 20.
      float factor = window.viewport.width / 540.0f;
      const Rect& at540 = layoutCase.expectedAt540x960;
      Rect expected{window.viewport.x + at540.x * factor, window.viewport.y + at540.y * factor, at540.width * factor,
                    at540.height * factor};
      ExpectRect(RectLayout::ScreenRect(*object), expected, layoutCase.name);
      engine::Destroy(object);
    }
  }
}

TEST_F(DrawingLayout, ChildrenAreLaidOutInTheirParentsRectAndScale) {
  auto* panel = MakeUI("Panel", Make({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}));
  auto* inset = MakeUI("Inset", Make({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}), panel);
  auto* corner = MakeUI("Corner", Make({1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50}), inset);
  ExpectRect(RectLayout::CanvasRect(*inset), {350.0f, 770.0f, 380.0f, 380.0f}, "inset");
  // The inset ends at x 730, and a pivot at the bottom right puts the 50 wide corner box at 680.
  ExpectRect(RectLayout::CanvasRect(*corner), {680.0f, 770.0f, 50.0f, 50.0f}, "corner");

  // The panel shrinks about its pivot, the centre, and all below it shrinks along: the inset's
  // margin goes from 10 to 5 and the corner box from 50 to 25.
  panel->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  ExpectRect(RectLayout::CanvasRect(*panel), {440.0f, 860.0f, 200.0f, 200.0f}, "scaled panel");
  ExpectRect(RectLayout::CanvasRect(*inset), {445.0f, 865.0f, 190.0f, 190.0f}, "inset of scaled panel");
  ExpectRect(RectLayout::CanvasRect(*corner), {610.0f, 865.0f, 25.0f, 25.0f}, "corner of scaled panel");
}

TEST_F(DrawingLayout, ACanvasCoversTheWholeCanvasWhateverItsOwnRect) {
  auto* canvas = MakeUI("Canvas", RectTransform{});
  canvas->AddComponent<engine::Canvas>();
  auto* full = MakeUI("Full", Make({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), canvas);
  ExpectRect(RectLayout::ScreenRect(*canvas), {0.0f, 0.0f, 540.0f, 960.0f}, "canvas");
  ExpectRect(RectLayout::ScreenRect(*full), {0.0f, 0.0f, 540.0f, 960.0f}, "child");
}

TEST_F(DrawingLayout, ScreenAndCanvasPointsConvertBothWaysWithTheLetterbox) {
  RectLayout::SetScreenSize(1080, 960);
  // Take off the bar of 270, then divide by the scale 0.5: (540 - 270) / 0.5 = 540 and 480 / 0.5 =
  // 960.
  EXPECT_EQ(RectLayout::CanvasPointFromScreen({540.0f, 480.0f}), (Vec2{540.0f, 960.0f}));
  EXPECT_EQ(RectLayout::CanvasPointFromScreen({270.0f, 0.0f}), (Vec2{0.0f, 0.0f}));
  EXPECT_EQ(RectLayout::ScreenPointFromCanvas({1080.0f, 1920.0f}), (Vec2{810.0f, 960.0f}));
}

TEST_F(DrawingLayout, WithoutLetterboxTheScalerMatchesWidthOrHeight) {
  engine::CanvasScaler scaler;
  scaler.letterbox = false;
  scaler.matchWidthOrHeight = 0.0f;
  RectLayout::SetScaler(scaler);
  RectLayout::SetScreenSize(1080, 960);
  // Matching the width gives 1080 / 1080 = 1. Matching the height below gives 960 / 1920 = 0.5,
  // and the canvas grows to 2160 units wide to fill the window.
  EXPECT_FLOAT_EQ(RectLayout::canvasScale(), 1.0f);
  EXPECT_EQ(RectLayout::canvasSize(), (Vec2{1080.0f, 960.0f}));
  scaler.matchWidthOrHeight = 1.0f;
  RectLayout::SetScaler(scaler);
  // The screen size set before still counts: a new scaler alone is enough to change the scale.
  EXPECT_FLOAT_EQ(RectLayout::canvasScale(), 0.5f);
  EXPECT_EQ(RectLayout::canvasSize(), (Vec2{2160.0f, 1920.0f}));
}

}  // namespace
