/*
 * Builds the screen shown to a player who may remove the game: one card asks whether to go on, a
 * second tells where the game can be removed. BuildUninstallScene makes the background, the
 * capybara and both cards, then stores the cards and their four buttons in an
 * UninstallSceneController. On both cards the upper, green button is the way back and the lower,
 * grey one goes on.
 */
#include "scenes/UninstallScene.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/UIBuild.h"
#include "scenes/InterfaceKit.h"
#include "scenes/LongLivedServices.h"
#include "services/UninstallSceneController.h"
#include "ui/SafeArea.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::kInk;
using kit::Label;
using kit::RoundBox;

constexpr Vec2 kPageSize{900.0f, 1000.0f};
constexpr Vec2 kTitlePosition{0.0f, 360.0f};
constexpr Vec2 kTitleSize{800.0f, 110.0f};
constexpr Vec2 kTextPosition{0.0f, 130.0f};
constexpr Vec2 kTextSize{780.0f, 360.0f};
// Measured from the area's centre, not the card's. The card ends at 80 - 500 = -420 and the
// figure's top is at -640 + 150 = -490, 70 units below it.
constexpr Vec2 kCapybaraPosition{0.0f, -640.0f};
constexpr Vec2 kCapybaraSize{360.0f, 300.0f};
constexpr Vec2 kButtonSize{620.0f, 150.0f};
constexpr float kUpperButtonY = -140.0f;
constexpr float kLowerButtonY = -310.0f;

engine::Sprite Backdrop() {
  static constexpr Color kTop{0.55f, 0.75f, 0.95f, 1.0f};
  static constexpr Color kBottom{0.98f, 0.86f, 0.7f, 1.0f};
  return engine::Sprite::Paint("uninstall backdrop", 4, 256,
                               [](int, int y) { return engine::Lerp(kTop, kBottom, static_cast<float>(y) / 255.0f); });
}

engine::Sprite WarmLook(const std::string& name) {
  // Painted at half the button's 620 by 150, in the same proportions, so the corners stay round
  // when scaled up.
  return RoundBox(name, {0.55f, 0.9f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.2f, 1.0f}, 310, 75, 36.0f);
}

engine::Sprite QuietLook(const std::string& name) {
  return RoundBox(name, {0.85f, 0.82f, 0.78f, 1.0f}, {0.65f, 0.6f, 0.56f, 1.0f}, 310, 75, 36.0f);
}

// A card with a title, a text and two buttons, the first one the friendly way back.
GameObject* Page(GameObject* canvas, const std::string& name, const std::string& title, const std::string& text) {
  // Both cards get this same place, so they cover each other unless one is inactive.
  GameObject* page = ui::CreateUIObject(name, canvas, ui::kCenter, ui::kCenter, {0.0f, 80.0f}, kPageSize);
  ui::AddImage(page, Color::White(),
               RoundBox(name + " card", kit::kCream, {0.98f, 0.88f, 0.72f, 1.0f}, 225, 250, 50.0f));
  Label(page, "Title", kTitlePosition, kTitleSize, title, 64.0f, {0.85f, 0.45f, 0.2f, 1.0f});
  Label(page, "Text", kTextPosition, kTextSize, text, 46.0f, kInk);
  return page;
}

engine::Button* PageButton(const std::string& name, GameObject* page, float y, const engine::Sprite& look,
                           const std::string& caption) {
  return kit::MenuButton(name, page, {0.0f, y}, kButtonSize, look, caption, {}, 52.0f);
}

}  // namespace

void BuildUninstallScene(engine::Scene&) {
  EnsureLongLivedServices();
  GameObject* canvas = ui::CreateCanvas("UninstallCanvas");
  // A child of the canvas and not of the safe area, so it also fills the strip behind the banner.
  ui::AddImage(ui::CreateStretched("Background", canvas), Color::White(), Backdrop());
  // The pages stand above the banner once it shows.
  GameObject* area = ui::CreateStretched("UninstallArea", canvas);
  area->AddComponent<SafeArea>();
  GameObject* capybara =
      ui::CreateUIObject("Capybara", area, ui::kCenter, ui::kCenter, kCapybaraPosition, kCapybaraSize);
  kit::AddFigure(capybara, "capybara", "default", "idle");

  // Sits on the canvas, so hiding a card does not switch the controller off. Neither card is
  // hidden here; which one shows is left to the controller.
  auto* controller = canvas->AddComponent<UninstallSceneController>();
  GameObject* question = Page(area, "question", "Leaving already?",
                              "Do you really want to\nuninstall the game?\nYour capybara will miss you!");
  controller->question = question;
  controller->btnNo = PageButton("btnNo", question, kUpperButtonY, WarmLook("uninstall no"), "No, keep playing");
  controller->btnYes = PageButton("btnYes", question, kLowerButtonY, QuietLook("uninstall yes"), "Yes");

  GameObject* reason =
      Page(area, "reason", "Before you go", "The game can be removed\nfrom its page in your\nsystem's settings.");
  controller->reason = reason;
  controller->btnCancel =
      PageButton("btnCancel", reason, kUpperButtonY, WarmLook("uninstall cancel"), "Back to the game");
  controller->btnUninstall =
      PageButton("btnUninstall", reason, kLowerButtonY, QuietLook("uninstall settings"), "Uninstall");
}
