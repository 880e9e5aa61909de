/*
 * Drives buttons with simulated pointer input and checks who gets a click, what blocks one, and
 * how looks and listeners behave. Buttons made through MakeButton append their name to the shared
 * list clicks, so a test can read both who was clicked and in what order. Each test builds its
 * buttons, steps a frame, then sends pointer events through the fixture, whose helpers step the
 * engine so that the checks see the outcome.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Clickable.h"
#include "engine/Image.h"
#include "engine/UIEventSystem.h"

namespace ui_test {
namespace {

using engine::Button;
using engine::UIEventSystem;
namespace ui = engine::ui;

class UIButtons : public UIFixture {
 protected:
  // A null parent means the canvas itself. The name doubles as the label and as the entry added to
  // clicks, so buttons a test must tell apart need different names.
  Button* MakeButton(const std::string& name, engine::Vec2 position, engine::Vec2 size, engine::GameObject* parent) {
    return ui::CreateButton(name, parent ? parent : canvas, position, size, name,
                            [this, name] { clicks.push_back(name); });
  }

  std::vector<std::string> clicks;
};

TEST_F(UIButtons, ATapClicksTheTopmostButtonOnly) {
  MakeButton("Back", {0.0f, 0.0f}, {600.0f, 600.0f}, nullptr);
  // Made after Back around the same centre, so it lies on top where the two overlap.
  Button* front = MakeButton("Front", {0.0f, 0.0f}, {200.0f, 200.0f}, nullptr);
  Frames();

  Tap(CenterOf(front->gameObject()));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));

  // 250 right of the centre is outside Front, which reaches 100, but inside Back, which reaches
  // 300.
  Tap({540.0f + 250.0f, 960.0f});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));

  // Back starts at x 240 and y 660, so this point misses both buttons and adds nothing.
  Tap({50.0f, 50.0f});
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UIButtons, AClickNeedsThePressAndReleaseOnTheSameButton) {
  Button* left = MakeButton("Left", {-200.0f, 0.0f}, {200.0f, 200.0f}, nullptr);
  Button* right = MakeButton("Right", {200.0f, 0.0f}, {200.0f, 200.0f}, nullptr);
  Frames();

  // Left covers x 240 to 440 and Right 640 to 840. A release over Right must not count when the
  // press was on Left, nor when it was on the bare canvas.
  Press(CenterOf(left->gameObject()));
  Release(CenterOf(right->gameObject()));
  Press({50.0f, 50.0f});
  Release(CenterOf(right->gameObject()));
  EXPECT_TRUE(clicks.empty());

  // Wandering less than the drag threshold still clicks.
  engine::Vec2 center = CenterOf(right->gameObject());
  Press(center);
  MoveTo(center + engine::Vec2{6.0f, 5.0f});
  Release(center + engine::Vec2{6.0f, 5.0f});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right"}));
}

// Each value is a different way to block the same button; the switch in the test applies exactly
// one of them per run.
enum class Blocker { NotInteractable, GroupNotInteractable, ComponentDisabled, ObjectInactive };

class UIButtonsBlocked : public UIButtons, public ::testing::WithParamInterface<Blocker> {};

TEST_P(UIButtonsBlocked, NeitherATapNorAScriptedClickGetsThrough) {
  engine::GameObject* panel = ui::CreateStretched("Panel", canvas);
  // The group sits on the parent, so its flag has to reach the button through the hierarchy.
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  Button* button = MakeButton("Play", {0.0f, 0.0f}, {300.0f, 300.0f}, panel);
  // The button is live for a frame first, so the blocker is a change of state and not a starting
  // condition.
  Frames();
  switch (GetParam()) {
    case Blocker::NotInteractable:
      button->interactable = false;
      break;
    case Blocker::GroupNotInteractable:
      group->interactable = false;
      break;
    case Blocker::ComponentDisabled:
      button->SetEnabled(false);
      break;
    case Blocker::ObjectInactive:
      button->gameObject()->SetActive(false);
      break;
  }
  Frames();

  Tap({540.0f, 960.0f});
  engine::Clickable* clickable = button;
  // This must be false for all four blockers, although only the first one touches the button's own
  // interactable flag.
  EXPECT_FALSE(clickable->IsInteractable());
  clickable->Click();
  EXPECT_TRUE(clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(Blockers, UIButtonsBlocked,
                         ::testing::Values(Blocker::NotInteractable, Blocker::GroupNotInteractable,
                                           Blocker::ComponentDisabled, Blocker::ObjectInactive));

TEST_F(UIButtons, ADisabledButtonOrADimStillShieldsWhatLiesBeneath) {
  MakeButton("Under", {0.0f, 0.0f}, {600.0f, 600.0f}, nullptr);
  Button* over = MakeButton("Over", {0.0f, 0.0f}, {300.0f, 300.0f}, nullptr);
  over->interactable = false;
  Frames();
  Tap({540.0f, 960.0f});
  EXPECT_TRUE(clicks.empty());

  ui::CreateDim(canvas);
  Frames();
  // The point lies beside Over and on Under, which is still interactable, so here only the dim can
  // stop the click.
  Tap({540.0f + 250.0f, 960.0f});
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(UIEventSystem::HandlerAt({540.0f + 250.0f, 960.0f}) == nullptr);
}

TEST_F(UIButtons, ListenersMayRemoveListenersWhileTheClickRuns) {
  Button* button = ui::CreateButton("Play", canvas, {}, {300.0f, 300.0f}, "Play");
  std::vector<std::string> calls;
  int second = 0;
  // The ids are captured by reference because neither is known yet when this lambda is built; both
  // are set before the first tap runs it. It keeps using its captures after removing itself, so
  // the event must keep the callable alive until it returns.
  int first = button->onClick.AddListener([&] {
    calls.push_back("first");
    button->onClick.RemoveListener(first);
    button->onClick.RemoveListener(second);
    button->onClick.AddListener([&] { calls.push_back("added"); });
  });
  second = button->onClick.AddListener([&] { calls.push_back("second"); });
  button->onClick.AddListener([&] { calls.push_back("third"); });
  Frames();

  Tap({540.0f, 960.0f});
  // Within one click a removed listener is skipped at once, while an added one waits for the next
  // click.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  Tap({540.0f, 960.0f});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third", "added"}));

  button->onClick.RemoveAllListeners();
  Tap({540.0f, 960.0f});
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(UIButtons, AListenerMayDestroyItsButton) {
  Button* button = ui::CreateButton("Close", canvas, {}, {300.0f, 300.0f}, "X");
  int calls = 0;
  button->onClick.AddListener([&] {
    ++calls;
    engine::Destroy(button->gameObject());
  });
  // Runs after the listener that destroys the button, so a count of 2 shows that the rest of the
  // click is still delivered.
  button->onClick.AddListener([&] { ++calls; });
  Frames();
  Tap({540.0f, 960.0f});
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(engine.FindObjectByName("Close"), nullptr);
  Tap({540.0f, 960.0f});
  EXPECT_EQ(calls, 2);
}

TEST_F(UIButtons, PressedAndDisabledLooksTintTheImageAndGiveItsColourBack) {
  Button* button = ui::CreateButton("Play", canvas, {}, {300.0f, 300.0f}, "", {}, {1.0f, 0.5f, 0.2f, 1.0f});
  auto* image = button->gameObject()->GetComponent<engine::Image>();
  Frames();
  const engine::Color base{1.0f, 0.5f, 0.2f, 1.0f};
  EXPECT_EQ(image->color, base);

  Press({540.0f, 960.0f});
  EXPECT_TRUE(button->isPressed());
  EXPECT_LT(image->color.r, base.r);
  EXPECT_LT(image->color.g, base.g);
  Release({540.0f, 960.0f});
  // Exact equality: the tint has to be undone from a remembered colour, not by scaling back, which
  // could leave rounding errors.
  EXPECT_EQ(image->color, base);

  button->interactable = false;
  Frames();
  EXPECT_LT(image->color.r, base.r);
  EXPECT_LT(image->color.a, 1.0f);

  // Recolouring a greyed button keeps the new colour under the grey.
  const engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
  // Written while the grey tint is showing. Enabling the button must then reveal green and not the
  // base colour remembered earlier.
  image->color = green;
  button->interactable = true;
  Frames();
  EXPECT_EQ(image->color, green);
}

TEST_F(UIButtons, PointerOverUITellsWhetherAPressLandedOnTheUI) {
  MakeButton("Play", {0.0f, 0.0f}, {300.0f, 300.0f}, nullptr);
  Frames();
  EXPECT_FALSE(UIEventSystem::IsPointerOverUI());

  Press({540.0f, 960.0f});
  EXPECT_TRUE(UIEventSystem::IsPointerOverUI());
  Release({540.0f, 960.0f});
  EXPECT_TRUE(UIEventSystem::IsPointerOverUI()) << "the release frame still belongs to the UI";
  // One more frame without pointer events ends the UI's claim on the pointer.
  Frames();
  EXPECT_FALSE(UIEventSystem::IsPointerOverUI());

  Press({50.0f, 50.0f});
  EXPECT_FALSE(UIEventSystem::IsPointerOverUI());
  Release({50.0f, 50.0f});
}

}  // namespace
}  // namespace ui_test
