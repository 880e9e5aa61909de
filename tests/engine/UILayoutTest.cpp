/*
 * Checks where layout groups put their children and how a fitted container follows its content.
 * Table-driven cases fill a 1000 × 1000 box, set up a line or grid group, step a frame and compare
 * the child rectangles, measured from the box's top left corner. The fitted list tests instead
 * build a full-width column whose height comes from its rows, then change rows or padding and
 * check the new size.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ContentSizeFitter.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/LayoutElement.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Transform.h"
#include "engine/VerticalLayoutGroup.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::TextAnchor;
using engine::Vec2;
namespace ui = engine::ui;

// The order is left, right, top, bottom. In a 1000 × 1000 box this leaves an inner area 970 wide
// and 930 high that starts at (10, 30). Four different values make a mixed-up side show in the
// results.
constexpr engine::RectOffset kPadding{10.0f, 20.0f, 30.0f, 40.0f};

// What MakeBox needs to build one child. Giving only a size yields an active child without a
// LayoutElement.
struct Child {
  Vec2 size;
  bool active = true;
  // A negative value means no LayoutElement is added. Zero is a real preferred height and does add
  // one.
  float preferredHeight = -1.0f;
};

class UILayout : public UIFixture {
 protected:
  // A 1000 × 1000 box in the middle of the canvas holding the children.
  engine::GameObject* MakeBox(const std::vector<Child>& children) {
    box = ui::CreateUIObject("Box", canvas, ui::kCenter, ui::kCenter, {}, {1000.0f, 1000.0f});
    for (std::size_t index = 0; index < children.size(); ++index) {
      engine::GameObject* child =
          ui::CreateUIObject("Child" + std::to_string(index), box, ui::kCenter, ui::kCenter, {}, children[index].size);
      if (children[index].preferredHeight >= 0.0f) {
        child->AddComponent<engine::LayoutElement>()->preferredHeight = children[index].preferredHeight;
      }
      // Inactive children are created and recorded like the others, so the layout has something to
      // skip.
      child->SetActive(children[index].active);
      made.push_back(child);
    }
    return box;
  }

  // Walks the children in creation order and pairs each active one with the next expected
  // rectangle. Inactive children use up no entry, so the expected list holds active children only.
  void ExpectRects(const std::vector<Rect>& expected, const std::string& label) {
    std::size_t next = 0;
    for (engine::GameObject* child : made) {
      if (!child->activeSelf()) continue;
      // Stops before reading past the list when there are more active children than expected.
      // ASSERT leaves only this helper, not the test that called it.
      ASSERT_LT(next, expected.size()) << label;
      EXPECT_TRUE(RectNear(FromParentTopLeft(child), expected[next])) << label << ", " << child->name();
      ++next;
    }
    // Catches the opposite case, where fewer children are active than the list expects.
    EXPECT_EQ(next, expected.size()) << label;
  }

  engine::GameObject* box = nullptr;
  std::vector<engine::GameObject*> made;
};

// One row or column setup with its result. Control means the group sets the child's size on that
// axis; expand means spare room on that axis is shared out. With control and expand both on, the
// children grow; with expand alone, as in the expanded row, they keep their size and sit inside
// wider slots.
struct LineCase {
  std::string label;
  bool vertical;
  TextAnchor alignment;
  bool controlWidth;
  bool controlHeight;
  bool expandWidth;
  bool expandHeight;
  std::vector<Child> children;
  std::vector<Rect> expected;  // x from the left, y from the top, width, height
};

class UILineLayouts : public UILayout, public ::testing::WithParamInterface<LineCase> {};

// The group is added after the children and configured after that, so the single frame has to pick
// up all of it before the rectangles are read.
TEST_P(UILineLayouts, PlaceTheChildren) {
  const LineCase& c = GetParam();
  engine::GameObject* object = MakeBox(c.children);
  // Both concrete groups share this base, which lets the settings below be written once for rows
  // and columns.
  engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
  if (c.vertical) {
    group = object->AddComponent<engine::VerticalLayoutGroup>();
  } else {
    group = object->AddComponent<engine::HorizontalLayoutGroup>();
  }
  group->padding = kPadding;
  group->spacing = 5.0f;
  group->childAlignment = c.alignment;
  group->childControlWidth = c.controlWidth;
  group->childControlHeight = c.controlHeight;
  group->childForceExpandWidth = c.expandWidth;
  group->childForceExpandHeight = c.expandHeight;
  Frames();
  ExpectRects(c.expected, c.label);
}

// Together with the spacing of 5, these take up 305 in a row (100 + 5 + 200) and 115 in a column
// (50 + 5 + 60).
const std::vector<Child> kTwo{{{100.0f, 50.0f}}, {{200.0f, 60.0f}}};

// The middle column has 930 - 115 = 815 to spare, so it starts at 30 + 407.5 = 437.5, and the 100
// wide child sits at 10 + (970 - 100) / 2 = 445. When sharing the height, 930 - 5 - 100 leaves
// 825; each child gets 412.5 on top of its preferred 100 or 0, giving 512.5 and 412.5. The bottom
// right row ends at x 980, so it starts at 980 - 305 = 675, and each child's lower edge lies at
// 960.
INSTANTIATE_TEST_SUITE_P(
    Cases, UILineLayouts,
    ::testing::Values(LineCase{"column from the top left",
                               true,
                               TextAnchor::UpperLeft,
                               false,
                               false,
                               false,
                               false,
                               kTwo,
                               {{10.0f, 30.0f, 100.0f, 50.0f}, {10.0f, 85.0f, 200.0f, 60.0f}}},
                      LineCase{"column in the middle",
                               true,
                               TextAnchor::MiddleCenter,
                               false,
                               false,
                               false,
                               false,
                               kTwo,
                               {{445.0f, 437.5f, 100.0f, 50.0f}, {395.0f, 492.5f, 200.0f, 60.0f}}},
                      LineCase{"column filling the width",
                               true,
                               TextAnchor::UpperLeft,
                               true,
                               false,
                               true,
                               false,
                               kTwo,
                               {{10.0f, 30.0f, 970.0f, 50.0f}, {10.0f, 85.0f, 970.0f, 60.0f}}},
                      LineCase{"column sharing the height",
                               true,
                               TextAnchor::UpperLeft,
                               false,
                               true,
                               false,
                               true,
                               {{{100.0f, 50.0f}, true, 100.0f}, {{200.0f, 60.0f}}},
                               {{10.0f, 30.0f, 100.0f, 512.5f}, {10.0f, 547.5f, 200.0f, 412.5f}}},
                      LineCase{"column skipping an inactive child",
                               true,
                               TextAnchor::UpperLeft,
                               false,
                               false,
                               false,
                               false,
                               {{{100.0f, 50.0f}}, {{300.0f, 300.0f}, false}, {{200.0f, 60.0f}}},
                               {{10.0f, 30.0f, 100.0f, 50.0f}, {10.0f, 85.0f, 200.0f, 60.0f}}},
                      LineCase{"row from the top left",
                               false,
                               TextAnchor::UpperLeft,
                               false,
                               false,
                               false,
                               false,
                               kTwo,
                               {{10.0f, 30.0f, 100.0f, 50.0f}, {115.0f, 30.0f, 200.0f, 60.0f}}},
                      LineCase{"row at the bottom right",
                               false,
                               TextAnchor::LowerRight,
                               false,
                               false,
                               false,
                               false,
                               kTwo,
                               {{675.0f, 910.0f, 100.0f, 50.0f}, {780.0f, 900.0f, 200.0f, 60.0f}}},
                      LineCase{"row with expanded slots",
                               false,
                               TextAnchor::UpperCenter,
                               false,
                               false,
                               true,
                               false,
                               kTwo,
                               // 665 spare split between the two slots; each child centred in its slot.
                               {{10.0f + (432.5f - 100.0f) * 0.5f, 30.0f, 100.0f, 50.0f},
                                {10.0f + 432.5f + 5.0f + (532.5f - 200.0f) * 0.5f, 30.0f, 200.0f, 60.0f}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
      // Test names may hold only letters, digits and underscores, so other characters become
      // underscores: "row from the top left" turns into row_from_the_top_left. Labels must still
      // differ after that.
      std::string name;
      // The cast matters because isalnum is undefined for negative values, which a plain char can
      // hold.
      for (char ch : info.param.label) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// One grid setup. Only the corners are listed because the cells all have the same size.
struct GridCase {
  std::string label;
  engine::GridLayoutGroup::Constraint constraint;
  int count;
  engine::GridLayoutGroup::Axis startAxis;
  TextAnchor alignment;
  int children;
  std::vector<Vec2> expectedCorners;
};

class UIGridLayouts : public UILayout, public ::testing::WithParamInterface<GridCase> {};

TEST_P(UIGridLayouts, PlaceTheCells) {
  const GridCase& c = GetParam();
  // The children start at 30 × 30, unlike the 100 × 100 cells, so a grid that failed to resize
  // them would be caught.
  std::vector<Child> children(static_cast<std::size_t>(c.children), Child{{30.0f, 30.0f}});
  auto* grid = MakeBox(children)->AddComponent<engine::GridLayoutGroup>();
  grid->padding = {10.0f, 10.0f, 10.0f, 10.0f};
  grid->cellSize = {100.0f, 100.0f};
  // Cells therefore repeat every 110 across (100 + 10) and every 120 down (100 + 20).
  grid->spacing = {10.0f, 20.0f};
  grid->constraint = c.constraint;
  grid->constraintCount = c.count;
  grid->startAxis = c.startAxis;
  grid->childAlignment = c.alignment;
  Frames();
  std::vector<Rect> expected;
  for (Vec2 corner : c.expectedCorners) expected.push_back({corner.x, corner.y, 100.0f, 100.0f});
  ExpectRects(expected, c.label);
}

using Constraint = engine::GridLayoutGroup::Constraint;
using GridAxis = engine::GridLayoutGroup::Axis;

// With three columns, the fourth child wraps to y = 10 + 120 = 130. The flexible grid has room for
// nine columns in 980, but centres only the five it uses: they take 5 × 100 + 4 × 10 = 540,
// leaving 440, so the row starts at 10 + 220 = 230. The vertical start axis fills a column of two
// before moving 110 to the right.
INSTANTIATE_TEST_SUITE_P(Cases, UIGridLayouts,
                         ::testing::Values(GridCase{"ThreeColumns",
                                                    Constraint::FixedColumnCount,
                                                    3,
                                                    GridAxis::Horizontal,
                                                    TextAnchor::UpperLeft,
                                                    5,
                                                    {{10, 10}, {120, 10}, {230, 10}, {10, 130}, {120, 130}}},
                                           GridCase{"FlexibleCentredRow",
                                                    Constraint::Flexible,
                                                    0,
                                                    GridAxis::Horizontal,
                                                    TextAnchor::UpperCenter,
                                                    5,
                                                    {{230, 10}, {340, 10}, {450, 10}, {560, 10}, {670, 10}}},
                                           GridCase{"TwoRowsColumnByColumn",
                                                    Constraint::FixedRowCount,
                                                    2,
                                                    GridAxis::Vertical,
                                                    TextAnchor::UpperLeft,
                                                    5,
                                                    {{10, 10}, {10, 130}, {120, 10}, {120, 130}, {230, 10}}}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.label; });

// A list whose content follows its rows: padding 10 above, 20 below, rows 100 high, 5 apart.
class UIFittedList : public UILayout {
 protected:
  void SetUp() override {
    UILayout::SetUp();
    // The anchors span the canvas's top edge and the width offset is 0, so the content is 1080
    // wide. The 50 is only a starting height that the fitter replaces.
    content = ui::CreateUIObject("Content", canvas, ui::kTopLeft, ui::kTopRight, {}, {0.0f, 50.0f});
    // With the pivot on the top edge, a change of height moves the bottom edge and leaves the top
    // where it is.
    content->transform().rect.pivot = {0.5f, 1.0f};
    group = content->AddComponent<engine::VerticalLayoutGroup>();
    group->padding = {0.0f, 0.0f, 10.0f, 20.0f};
    group->spacing = 5.0f;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    // No frame is stepped here, so the tests have to step one before they measure.
    for (int row = 0; row < 3; ++row) AddRow();
  }

  engine::GameObject* AddRow() {
    // The width of 10 is a throwaway, as the group stretches each row to the content's width. The
    // height is kept, because the group does not control it.
    engine::GameObject* row = ui::CreateUIObject("Row", content, ui::kCenter, ui::kCenter, {}, {10.0f, 100.0f});
    rows.push_back(row);
    return row;
  }

  float Height() const { return engine::RectLayout::CanvasRect(*content).height; }

  engine::GameObject* content = nullptr;
  engine::VerticalLayoutGroup* group = nullptr;
  std::vector<engine::GameObject*> rows;
};

TEST_F(UIFittedList, TheContentGrowsAndShrinksWithItsActiveRows) {
  Frames();
  EXPECT_FLOAT_EQ(Height(), 10.0f + 3 * 100.0f + 2 * 5.0f + 20.0f);
  EXPECT_FLOAT_EQ(engine::RectLayout::CanvasRect(*content).yMax(), 1920.0f) << "it grows downwards from its top";
  // Two rows and two gaps lie above it: 10 + 2 × (100 + 5) = 220.
  EXPECT_TRUE(RectNear(FromParentTopLeft(rows[2]), {0.0f, 220.0f, 1080.0f, 100.0f}));

  rows[1]->SetActive(false);
  Frames();
  EXPECT_FLOAT_EQ(Height(), 10.0f + 2 * 100.0f + 5.0f + 20.0f);
  // The hidden row gives up both its height and its gap, so the last row moves up by 105.
  EXPECT_TRUE(RectNear(FromParentTopLeft(rows[2]), {0.0f, 115.0f, 1080.0f, 100.0f}));

  AddRow();
  AddRow();
  Frames();
  EXPECT_FLOAT_EQ(Height(), 10.0f + 4 * 100.0f + 3 * 5.0f + 20.0f);
}

TEST_F(UIFittedList, ARebuildAtOnceAppliesNewPaddingBeforeTheNextFrame) {
  Frames();
  // Changing the padding is not enough for the checks below; the forced rebuild stands in for the
  // frame that would otherwise apply it.
  group->padding.top = 300.0f;
  group->padding.bottom = 0.0f;
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_FLOAT_EQ(Height(), 300.0f + 3 * 100.0f + 2 * 5.0f);
  EXPECT_TRUE(RectNear(FromParentTopLeft(rows[0]), {0.0f, 300.0f, 1080.0f, 100.0f}));
}

TEST_F(UIFittedList, RowsIgnoringLayoutKeepTheirPlace) {
  engine::GameObject* badge =
      ui::CreateUIObject("Badge", content, ui::kTopRight, ui::kTopRight, {-20.0f, -20.0f}, {40.0f, 40.0f});
  // Without this flag the badge would be placed as a fourth row and add to the height.
  badge->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
  Frames();
  EXPECT_FLOAT_EQ(Height(), 10.0f + 3 * 100.0f + 2 * 5.0f + 20.0f);
  // Its centre is 20 in from the top and right edges and it is 40 wide, so it fits exactly into
  // the corner.
  EXPECT_TRUE(RectNear(FromParentTopLeft(badge), {1080.0f - 40.0f, 0.0f, 40.0f, 40.0f}));
}

}  // namespace
}  // namespace ui_test
