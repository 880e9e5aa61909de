/*
 * Checks a scroll view through drags, flicks, its scrollbar and its setters. The fixture fills the
 * view with buttons that record their row when clicked and records each vertical position the view
 * reports. Most checks compare the top edges of content and viewport: the gap between them is how
 * far the list has scrolled, while the normalised position runs from 1 at the top to 0 at the
 * bottom.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/Button.h"
#include "engine/ContentSizeFitter.h"
#include "engine/LayoutElement.h"
#include "engine/ScrollRect.h"
#include "engine/Scrollbar.h"
#include "engine/Transform.h"
#include "engine/VerticalLayoutGroup.h"

namespace ui_test {
namespace {

using engine::ScrollRect;
using engine::Vec2;
namespace ui = engine::ui;

constexpr int kRows = 10;
constexpr float kRowHeight = 200.0f;
constexpr float kViewHeight = 800.0f;
// Content 2000 high in an 800 high view: 1200 may scroll.
constexpr float kHidden = kRows * kRowHeight - kViewHeight;

// A vertical list of ten 200-high buttons in a 600 × 800 view centred on the canvas.
class UIScroll : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    view = ui::CreateScrollView("List", canvas, {}, {600.0f, kViewHeight}, true, true);
    auto* layout = view.content->AddComponent<engine::VerticalLayoutGroup>();
    layout->childControlWidth = true;
    layout->childForceExpandWidth = true;
    // The buttons give the content its height and also reveal whether a gesture reached a row as a
    // click.
    for (int row = 0; row < kRows; ++row) {
      engine::Button* button = ui::CreateButton("Row" + std::to_string(row), view.content, {}, {600.0f, kRowHeight},
                                                "Row", [this, row] { clicked.push_back(row); });
      rows.push_back(button->gameObject());
    }
    view.scroll->onValueChanged.AddListener([this](Vec2 position) { reported.push_back(position.y); });
    // Lets the layout size the content before a test measures or scrolls it.
    Frames();
  }

  // The top edges are compared because y grows upwards: a list scrolled by 300 has its content top
  // 300 above the view top.
  float ContentTop() const { return engine::RectLayout::CanvasRect(*view.content).yMax(); }
  float ViewTop() const { return engine::RectLayout::CanvasRect(*view.viewport).yMax(); }

  ui::ScrollView view;
  std::vector<engine::GameObject*> rows;
  std::vector<int> clicked;
  std::vector<float> reported;
};

TEST_F(UIScroll, TheListStartsAtItsTopWithTheContentSizedToItsRows) {
  EXPECT_FLOAT_EQ(engine::RectLayout::CanvasRect(*view.content).height, kRows * kRowHeight);
  EXPECT_FLOAT_EQ(ContentTop(), ViewTop());
  EXPECT_FLOAT_EQ(view.scroll->verticalNormalizedPosition(), 1.0f);
  // The handle's share of the track is the visible share of the content, 800 / 2000 = 0.4.
  EXPECT_FLOAT_EQ(view.scrollbar->size(), kViewHeight / (kRows * kRowHeight));
  EXPECT_FLOAT_EQ(view.scrollbar->value(), 1.0f);
}

TEST_F(UIScroll, ADragScrollsTheContentInsteadOfClickingTheRowItStartedOn) {
  view.scroll->movementType = ScrollRect::MovementType::Clamped;
  // Without inertia the list stops where the finger does, so the distance can be checked exactly.
  view.scroll->inertia = false;
  Vec2 start = CenterOf(rows[1]);
  // Drops whatever was reported while the list was being set up.
  reported.clear();
  Drag(start, start + Vec2{0.0f, 300.0f});

  EXPECT_TRUE(clicked.empty());
  // The full 300 is expected, so the distance covered before the drag was recognised must not be
  // lost. The position becomes 1 - 300 / 1200 = 0.75.
  EXPECT_NEAR(ContentTop() - ViewTop(), 300.0f, 0.01f);
  EXPECT_NEAR(view.scroll->verticalNormalizedPosition(), 1.0f - 300.0f / kHidden, 1e-4f);
  ASSERT_FALSE(reported.empty());
  EXPECT_NEAR(reported.back(), 1.0f - 300.0f / kHidden, 1e-4f);
  EXPECT_NEAR(view.scrollbar->value(), 1.0f - 300.0f / kHidden, 1e-4f);

  // The rows still click once the list rests.
  Tap(CenterOf(rows[3]));
  EXPECT_EQ(clicked, (std::vector<int>{3}));
}

TEST_F(UIScroll, ClampedContentStopsAtBothEnds) {
  view.scroll->movementType = ScrollRect::MovementType::Clamped;
  view.scroll->inertia = false;
  // Pulls down while already at the top, so nothing may move.
  Drag({540.0f, 960.0f}, {540.0f, 600.0f});
  EXPECT_FLOAT_EQ(view.scroll->verticalNormalizedPosition(), 1.0f);
  EXPECT_FLOAT_EQ(ContentTop(), ViewTop());

  // Each drag is worth 600 and 1200 can scroll, so two reach the end and the third has to be
  // stopped there.
  Drag({540.0f, 700.0f}, {540.0f, 1300.0f});
  Drag({540.0f, 700.0f}, {540.0f, 1300.0f});
  Drag({540.0f, 700.0f}, {540.0f, 1300.0f});
  EXPECT_NEAR(view.scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
  EXPECT_NEAR(ContentTop() - ViewTop(), kHidden, 0.01f);
}

TEST_F(UIScroll, ElasticContentPulledPastItsTopSpringsBack) {
  view.scroll->movementType = ScrollRect::MovementType::Elastic;
  Press({540.0f, 960.0f});
  MoveTo({540.0f, 960.0f - 200.0f});
  float pulled = ViewTop() - ContentTop();
  EXPECT_GT(pulled, 0.0f);
  EXPECT_LT(pulled, 200.0f) << "pulling past the end gives way less than the finger moves";
  Release({540.0f, 760.0f});
  // One second of frames for the spring; the tolerances allow for a small remainder.
  Frames(60);
  EXPECT_NEAR(ContentTop(), ViewTop(), 0.5f);
  EXPECT_NEAR(view.scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(UIScroll, AFlickKeepsMovingThenSlowsToAStop) {
  view.scroll->movementType = ScrollRect::MovementType::Clamped;
  // Three moves of 100 per frame give a fast release, and inertia is left as it was created.
  Drag({540.0f, 700.0f}, {540.0f, 1000.0f}, 3);
  float atRelease = ContentTop() - ViewTop();
  EXPECT_GT(view.scroll->velocity().y, 0.0f);
  Frames(10);
  float later = ContentTop() - ViewTop();
  EXPECT_GT(later, atRelease);
  Frames(600);
  // Exactly zero, so the slowing must end in a real stop and not in an ever smaller speed.
  EXPECT_EQ(view.scroll->velocity().y, 0.0f);
  float rest = ContentTop() - ViewTop();
  Frames(5);
  EXPECT_FLOAT_EQ(ContentTop() - ViewTop(), rest);

  // Goes back to the top to give the second flick room to run.
  view.scroll->SetVerticalNormalizedPosition(1.0f);
  Drag({540.0f, 700.0f}, {540.0f, 1000.0f}, 3);
  // Called right after the release, when the flick would otherwise carry on.
  view.scroll->StopMovement();
  float stopped = ContentTop() - ViewTop();
  Frames(10);
  EXPECT_FLOAT_EQ(ContentTop() - ViewTop(), stopped);
}

TEST_F(UIScroll, SettingTheNormalisedPositionMovesTheContentAndIsReported) {
  struct Case {
    float position;
    float contentAboveView;
  };
  // The gap is (1 - position) × 1200, so 0.25 gives 900. Neighbouring cases differ, so each step
  // is a real change that owes one report.
  for (Case c : {Case{0.0f, kHidden}, Case{0.5f, kHidden * 0.5f}, Case{1.0f, 0.0f}, Case{0.25f, kHidden * 0.75f}}) {
    reported.clear();
    view.scroll->SetVerticalNormalizedPosition(c.position);
    // Checked before the next frame, so the setter has to move the content at once.
    EXPECT_NEAR(ContentTop() - ViewTop(), c.contentAboveView, 0.01f) << c.position;
    EXPECT_NEAR(view.scroll->verticalNormalizedPosition(), c.position, 1e-5f);
    Frames();
    ASSERT_EQ(reported.size(), 1u) << c.position;
    EXPECT_NEAR(reported[0], c.position, 1e-5f);
  }
}

TEST_F(UIScroll, DraggingTheScrollbarHandleScrollsTheList) {
  view.scroll->SetVerticalNormalizedPosition(1.0f);
  Frames();
  engine::GameObject* handle = view.scrollbar->handleRect.get();
  engine::Rect track = engine::RectLayout::CanvasRect(*view.scrollbar->gameObject());
  // The handle fills 0.4 of the track, which leaves 0.6 of its height to move in. Half of that,
  // dragged down from the top, gives 0.5.
  float travel = track.height * (1.0f - view.scrollbar->size());
  Vec2 start = CenterOf(handle);
  Drag(start, start - Vec2{0.0f, travel * 0.5f});
  EXPECT_NEAR(view.scrollbar->value(), 0.5f, 1e-3f);
  EXPECT_NEAR(view.scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(UIScroll, ASidewaysDragInsideAVerticalListGoesToTheHorizontalPagerAroundIt) {
  ui::ScrollView pager = ui::CreateScrollView("Pager", canvas, {}, {1080.0f, 1920.0f}, false);
  pager.scroll->movementType = ScrollRect::MovementType::Clamped;
  pager.scroll->inertia = false;
  for (int page = 0; page < 3; ++page) {
    // Page centres lie 1080 apart starting at 540, so the pages sit side by side and the first one
    // fills the view.
    auto* pageObject = ui::CreateUIObject("Page", pager.content, ui::kBottomLeft, ui::kBottomLeft,
                                          {540.0f + 1080.0f * page, 960.0f}, {1080.0f, 1920.0f});
    (void)pageObject;
  }
  pager.content->transform().rect.sizeDelta.x = 3 * 1080.0f;
  // Switched off so that it cannot replace the width set by hand above.
  pager.content->GetComponent<engine::ContentSizeFitter>()->SetEnabled(false);
  // The first page is as large as the canvas, so the list stays centred in it.
  view.scroll->gameObject()->SetParent(pager.content->transform().gameObject().GetChild(0), false);
  Frames();
  ASSERT_FLOAT_EQ(pager.scroll->horizontalNormalizedPosition(), 0.0f);

  Drag(CenterOf(rows[1]), CenterOf(rows[1]) - Vec2{540.0f, 0.0f});
  // The content is 3240 wide in a 1080 wide view, so 2160 can scroll and a drag of 540 gives 0.25.
  // The list must stay at its top and no row may click.
  EXPECT_NEAR(pager.scroll->horizontalNormalizedPosition(), 0.25f, 1e-3f);
  EXPECT_FLOAT_EQ(view.scroll->verticalNormalizedPosition(), 1.0f);
  EXPECT_TRUE(clicked.empty());
}

}  // namespace
}  // namespace ui_test
