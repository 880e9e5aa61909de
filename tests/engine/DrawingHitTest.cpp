/*
 * Checks which graphic a point on the canvas hits, given drawing order, pass-through flags,
 * groups, masks and the letterbox. Points are in canvas units with the origin at the bottom left:
 * the canvas is 1080 × 1920, so (540, 960) is its centre, where MakeBox puts a box by default.
 */
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectMask2D.h"
#include "engine/Text.h"
#include "engine/UIHitTest.h"

namespace drawing_test {
namespace {

using engine::UIHitTest;

class DrawingHits : public DrawingFixture {
 protected:
  engine::Image* MakeBox(const char* name, engine::Vec2 size, engine::GameObject* parent = nullptr) {
    auto* object = MakeUI(name, parent);
    object->transform().rect.sizeDelta = size;
    return object->AddComponent<engine::Image>();
  }
};

TEST_F(DrawingHits, TheTopmostGraphicUnderThePointWins) {
  engine::Image* back = MakeBox("Back", {400.0f, 400.0f});
  engine::Image* front = MakeBox("Front", {200.0f, 200.0f});
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f}), front);
  // The front box spans x 440 to 640 and the back one 340 to 740, so 690 lies on the back one
  // alone.
  EXPECT_EQ(UIHitTest::Raycast({540.0f + 150.0f, 960.0f}), back);
  EXPECT_EQ(UIHitTest::Raycast({10.0f, 10.0f}), nullptr);
  std::vector<engine::Graphic*> all = UIHitTest::RaycastAll({540.0f, 960.0f});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], front);
  EXPECT_EQ(all[1], back);

  back->gameObject()->SetAsLastSibling();
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f}), back);
}

TEST_F(DrawingHits, ChildrenAreAboveTheirParents) {
  engine::Image* panel = MakeBox("Panel", {400.0f, 400.0f});
  engine::Image* button = MakeBox("Button", {100.0f, 100.0f}, panel->gameObject());
  // This later root box spans x 1035 to 1045, away from the tested point, so coming last must not
  // make it win.
  MakeBox("Later", {10.0f, 10.0f})->gameObject()->transform().rect.anchoredPosition = {500.0f, 0.0f};
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f}), button);
}

TEST_F(DrawingHits, PassThroughGraphicsAndGroupsAreSkipped) {
  engine::Image* back = MakeBox("Back", {400.0f, 400.0f});
  engine::Image* front = MakeBox("Front", {400.0f, 400.0f});
  front->raycastTarget = false;
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f}), back);

  front->raycastTarget = true;
  auto* group = front->gameObject()->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f}), back);

  group->blocksRaycasts = true;
  // Being invisible is not the same as letting taps through: at alpha 0 the box is still hit.
  group->alpha = 0.0f;
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f}), front);

  front->gameObject()->SetActive(false);
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f}), back);
  back->SetEnabled(false);
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f}), nullptr);
}

TEST_F(DrawingHits, LabelsLetTapsThroughByDefault) {
  engine::Image* button = MakeBox("Button", {400.0f, 200.0f});
  auto* label = MakeUI("Label", button->gameObject());
  Stretch(label);
  // The text covers the whole button and lies above it, yet its raycastTarget is left at the
  // default and the button gets the tap.
  label->AddComponent<engine::Text>()->text = "Play";
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f}), button);
}

TEST_F(DrawingHits, MasksHideWhatLiesOutsideThem) {
  engine::Image* viewport = MakeBox("Viewport", {200.0f, 200.0f});
  // A mask still clips when its own graphic takes no taps.
  viewport->raycastTarget = false;
  viewport->gameObject()->AddComponent<engine::RectMask2D>();
  engine::Image* item = MakeBox("Item", {200.0f, 1000.0f}, viewport->gameObject());
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f}), item);
  // The item reaches from y 460 to 1460, but the mask only from 860 to 1060, so 1260 is on the
  // item and still misses.
  EXPECT_EQ(UIHitTest::Raycast({540.0f, 960.0f + 300.0f}), nullptr);
}

TEST_F(DrawingHits, ScreenPointsGoThroughTheLetterbox) {
  engine::Image* corner = MakeBox("Corner", {100.0f, 100.0f});
  corner->gameObject()->transform().rect = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100.0f, 100.0f}};
  presentation->Resize(1080, 960);
  // The view is 540 pixels wide and starts at x 270, at half scale: screen (290, 20) is canvas
  // (40, 40), inside the corner box. The next point falls in the left bar.
  EXPECT_EQ(UIHitTest::RaycastScreen({290.0f, 20.0f}), corner);
  EXPECT_EQ(UIHitTest::RaycastScreen({20.0f, 20.0f}), nullptr);
}

}  // namespace
}  // namespace drawing_test
