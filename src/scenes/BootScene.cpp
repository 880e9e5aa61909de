/*
 * Builds the first screen the player sees and connects it to the controller that drives loading.
 * BuildBootScene sets up the services and the controller, then BuildScreen lays out the canvas and
 * hands the bar and the icon to that controller. Nothing here moves the bar; it is only created
 * empty.
 */
#include "scenes/BootScene.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIBuild.h"
#include "scenes/InterfaceKit.h"
#include "scenes/LongLivedServices.h"
#include "services/LoadingScenceController.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Canvas units (1080 x 1920 reference).
constexpr Vec2 kTitlePosition{0.0f, 380.0f};
constexpr Vec2 kTitleSize{960.0f, 420.0f};
constexpr float kTitleFontSize = 120.0f;
constexpr Vec2 kBarPosition{0.0f, -560.0f};
constexpr Vec2 kBarSize{760.0f, 48.0f};
constexpr float kBarBorder = 8.0f;
constexpr Vec2 kIconSize{180.0f, 180.0f};
// The capybara's feet stand on the bar.
constexpr float kIconRise = 100.0f;
constexpr Vec2 kHintPosition{0.0f, -680.0f};
constexpr Vec2 kHintSize{760.0f, 80.0f};

constexpr Color kSky{0.55f, 0.8f, 0.95f, 1.0f};
constexpr Color kTitleColour{1.0f, 0.95f, 0.7f, 1.0f};
// The bar is nested from outside in: frame, then track, then fill.
constexpr Color kBarFrame{0.35f, 0.22f, 0.12f, 1.0f};
constexpr Color kBarTrack{0.9f, 0.85f, 0.75f, 1.0f};
constexpr Color kBarFill{0.98f, 0.7f, 0.25f, 1.0f};

engine::Image* BuildBar(GameObject* canvas) {
  // The border is added on both sides, so a bar of 760 by 48 gets a frame of 776 by 64.
  GameObject* frame = ui::CreateUIObject("LoadingBarFrame", canvas, ui::kCenter, ui::kCenter, kBarPosition,
                                         {kBarSize.x + 2.0f * kBarBorder, kBarSize.y + 2.0f * kBarBorder});
  ui::AddImage(frame, kBarFrame);
  engine::Image* track = ui::CreateImage("LoadingBarTrack", frame, {}, kBarSize, kBarTrack);
  // The fill has the full size of the track; progress shows through fillAmount, not through its
  // width.
  engine::Image* bar = ui::CreateImage("loadingScenceBar", track->gameObject(), {}, kBarSize, kBarFill);
  bar->fillMethod = engine::FillMethod::Horizontal;
  bar->fillOrigin = 0;
  // Empty at the start, so no progress is shown before loading reports some.
  bar->fillAmount = 0.0f;
  return bar;
}

// Anchored and pivoted at its left edge, so it starts on the bar's start.
GameObject* BuildRidingIcon(engine::Image& bar) {
  // The icon is a child of the fill image, so its position is measured along the bar: x 0 is the
  // start, and the bar's width of 760 is the end.
  GameObject* icon =
      ui::CreateUIObject("loadingIcon", bar.gameObject(), ui::kLeft, ui::kLeft, {0.0f, kIconRise}, kIconSize);
  icon->transform().rect.pivot = ui::kLeft;
  kit::AddFigure(icon, "capybara", "", "run");  // in the figure's own skin
  return icon;
}

void BuildScreen(LoadingScenceController& controller) {
  GameObject* canvas = ui::CreateCanvas("BootCanvas");
  ui::AddImage(ui::CreateStretched("Background", canvas), kSky);
  engine::Text* title =
      ui::CreateText("Title", canvas, kTitlePosition, kTitleSize, "Capybara\nTofu Tower", kTitleFontSize, kTitleColour);
  title->bold = true;
  ui::CreateText("Hint", canvas, kHintPosition, kHintSize, "Loading...", 48.0f, Color::White());
  engine::Image* bar = BuildBar(canvas);
  // These two references are the only link between the screen and the controller.
  controller.loadingScenceBar = bar;
  controller.loadingIcon = BuildRidingIcon(*bar);
}

}  // namespace

void BuildBootScene(engine::Scene&) {
  EnsureLongLivedServices();
  // AddComponent returns before BuildScreen has set the bar and the icon, so whatever the
  // controller does with them must come later than its creation.
  auto* controller = GameObject::Create("LoadingScenceController")->AddComponent<LoadingScenceController>();
  BuildScreen(*controller);
}
