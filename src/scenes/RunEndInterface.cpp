/*
 * Builds three overlays on the main canvas as object trees and connects their widgets to the
 * components that drive them. The fail popup and the win panel each hang under a holder that stays
 * active and carries the dim, while the panel itself starts off; both are stored in the
 * UIController. The pause countdown is built last and is not handed to the controller. Inside the
 * fail popup two cards share one root: the continue offer, which starts on, and the result card,
 * which starts off.
 */
#include "scenes/RunEndInterface.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ShapePainter.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/UIBuild.h"
#include "run/FailPopup.h"
#include "run/PauseGame.h"
#include "run/RunGoldCounter.h"
#include "run/WinPanel.h"
#include "scenes/InterfaceKit.h"
#include "ui/TransitionPanel.h"
#include "ui/UIController.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kCream{1.0f, 0.97f, 0.9f, 1.0f};
constexpr Color kBrown{0.42f, 0.26f, 0.14f, 1.0f};
constexpr Color kOrange{1.0f, 0.62f, 0.2f, 1.0f};
constexpr Color kGreen{0.35f, 0.75f, 0.3f, 1.0f};
constexpr Color kCaption{0.65f, 0.5f, 0.35f, 1.0f};
constexpr Color kRingBack{0.88f, 0.82f, 0.72f, 1.0f};

// A white box with rounded corners, painted at a quarter of its canvas size.
engine::Sprite RoundedBox(int width, int height, int radius) {
  return engine::ShapePainter::WhiteRoundBox("rounded " + std::to_string(width) + "x" + std::to_string(height), width,
                                             height, radius);
}

engine::Sprite Ring() { return engine::ShapePainter::WhiteRing("countdown ring", 160, 0.74f); }

GameObject* Box(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, Color color) {
  GameObject* object = ui::CreateUIObject(name, parent, ui::kCenter, ui::kCenter, position, size);
  // The sprite is white and takes its colour from the image's tint. Quarter sizes are cut to whole
  // pixels: a 110 x 70 box is painted at 27 x 17, and the image stretches it back. The radius of
  // 12 shows as about 48 canvas units.
  ui::AddImage(object, color, RoundedBox(static_cast<int>(size.x / 4.0f), static_cast<int>(size.y / 4.0f), 12));
  return object;
}

engine::Text* Label(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, const std::string& text,
                    float fontSize, Color color) {
  engine::Text* label = ui::CreateText(name, parent, position, size, text, fontSize, color);
  label->bold = true;
  return label;
}

engine::Button* RoundButton(const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                            const std::string& text, float fontSize, Color background, Color textColor) {
  // Created with an empty caption, because the bold label is added separately below.
  engine::Button* button = ui::CreateButton(name, parent, position, size, "", {}, background);
  // The radius is half the painted height, which gives the button fully round ends: 600 x 160 is
  // painted at 150 x 40 with a radius of 20. This relies on CreateButton having put an Image on
  // the object.
  button->gameObject()->GetComponent<engine::Image>()->sprite =
      RoundedBox(static_cast<int>(size.x / 4.0f), static_cast<int>(size.y / 4.0f), static_cast<int>(size.y / 8.0f));
  // The label covers the whole button, so it must not catch the taps meant for it.
  Label("Label", button->gameObject(), {}, size, text, fontSize, textColor)->raycastTarget = false;
  return button;
}

void BuildPauseGame(GameObject* canvas) {
  GameObject* root = ui::CreateStretched("PauseGame", canvas);
  // The component sits on the root, which stays active, and only the overlay below it is switched
  // off. Putting it on the overlay would switch it off together with what it shows.
  auto* pause = root->AddComponent<PauseGame>();
  GameObject* overlay = ui::CreateDim(root, 0.55f, "Overlay")->gameObject();
  pause->txtCount = Label("Count", overlay, {0.0f, 80.0f}, {1000.0f, 600.0f}, "", 80.0f, Color::White());
  overlay->SetActive(false);
  pause->bg = overlay;
}

void BuildContinueOffer(FailPopup& popup, GameObject* window) {
  GameObject* area = ui::CreateStretched("ButtonArea", window);
  Label("ContinueTitle", area, {0.0f, 450.0f}, {760.0f, 140.0f}, "CONTINUE?", 96.0f, kBrown);
  GameObject* ring = ui::CreateUIObject("Countdown", area, ui::kCenter, ui::kCenter, {0.0f, -140.0f}, {260.0f, 260.0f});
  ui::AddImage(ring, kRingBack, Ring())->raycastTarget = false;
  // The same ring is stretched exactly over the pale one, so as the radial fill shrinks the pale
  // ring shows through as the time already spent.
  engine::Image* fill = ui::AddImage(ui::CreateStretched("cdTimeImg", ring), kOrange, Ring());
  fill->fillMethod = engine::FillMethod::Radial360;
  fill->fillOrigin = 2;
  fill->raycastTarget = false;
  popup.cdTimeImg = fill;
  // Added after the fill, so the digits draw over both rings.
  popup.txtCountdown = Label("Seconds", ring, {}, {240.0f, 240.0f}, "5", 110.0f, kBrown);

  popup.continueBtn =
      RoundButton("continueBtn", area, {0.0f, -380.0f}, {600.0f, 160.0f}, "CONTINUE", 68.0f, kGreen, Color::White());
  GameObject* adMark = Box("AdMark", popup.continueBtn->gameObject(), {-230.0f, 40.0f}, {110.0f, 70.0f}, kOrange);
  Label("Label", adMark, {}, {110.0f, 70.0f}, "AD", 40.0f, Color::White());
  // The clear background leaves just the words visible, which keeps this choice quieter than the
  // green button above it.
  popup.closeBtn = RoundButton("closeBtn", area, {0.0f, -520.0f}, {420.0f, 100.0f}, "No, thanks", 52.0f, Color::Clear(),
                               {0.55f, 0.45f, 0.35f, 1.0f});
  // The back key gives up as the close button does, once that button is offered.
  popup.backButton = popup.closeBtn;
}

// The panel's holder starts with the dim, so the dim fades in and out while the panel
// itself pops; a dim that belonged to the panel would shrink with it.
GameObject* DimmedHolder(const std::string& name, GameObject* canvas) {
  GameObject* holder = ui::CreateStretched(name + "Holder", canvas);
  ui::CreateDim(holder, 0.5f)->gameObject()->SetActive(false);
  // The panel is what comes back, not the holder; a caller that needs the holder goes through
  // parent(), as BuildFailPopup does for the gold counter.
  return ui::CreateStretched(name, holder);
}

// What the player sees while the run is left: no more offer, only what the run came to.
void BuildResultCard(FailPopup& popup, GameObject* root) {
  // A sibling of the offer window with the same centre, so either card can be shown without the
  // other while the popup's root stays on.
  GameObject* card = Box("ResultCard", root, {0.0f, 40.0f}, {820.0f, 760.0f}, kCream);
  popup.failTitle = Label("Title", card, {0.0f, 300.0f}, {800.0f, 140.0f}, "GAME OVER", 110.0f, kBrown)->gameObject();
  Label("ScoreCaption", card, {0.0f, 185.0f}, {600.0f, 70.0f}, "SCORE", 56.0f, kCaption);
  popup.txtResultScore = Label("Score", card, {0.0f, 80.0f}, {700.0f, 150.0f}, "0", 150.0f, kOrange);
  // The caption is a child of the mark, so switching this one object shows or hides both.
  GameObject* mark = Box("NewBest", card, {0.0f, -45.0f}, {380.0f, 76.0f}, kOrange);
  Label("Label", mark, {}, {380.0f, 76.0f}, "NEW BEST!", 48.0f, Color::White());
  popup.newBestMark = mark;
  popup.txtResultBest = Label("Best", card, {0.0f, -140.0f}, {700.0f, 80.0f}, "", 56.0f, kCaption);
  GameObject* coin = ui::CreateUIObject("Coin", card, ui::kCenter, ui::kCenter, {-50.0f, -260.0f}, {90.0f, 90.0f});
  kit::AddFigure(coin, "coin");
  popup.txtRunGold = Label("Gold", card, {80.0f, -260.0f}, {200.0f, 90.0f}, "+0", 72.0f, kBrown);
  // Left alignment fixes the start of the amount at x = -20 (centre 80 less half of 200), so a
  // longer number grows to the right, away from the coin centred at -50.
  popup.txtRunGold->alignment = engine::TextAlignment::Left;
  card->SetActive(false);
  popup.resultCard = card;
}

FailPopup* BuildFailPopup(GameObject* canvas) {
  GameObject* root = DimmedHolder("FailPopup", canvas);
  auto* popup = root->AddComponent<FailPopup>();
  GameObject* window = Box("Window", root, {0.0f, 40.0f}, {880.0f, 1180.0f}, kCream);
  Label("ScoreCaption", window, {0.0f, 320.0f}, {600.0f, 80.0f}, "SCORE", 56.0f, kCaption);
  popup->txtScore = Label("Score", window, {0.0f, 210.0f}, {700.0f, 160.0f}, "0", 150.0f, kOrange);
  popup->txtBest = Label("Best", window, {0.0f, 90.0f}, {700.0f, 80.0f}, "", 56.0f, kCaption);
  BuildContinueOffer(*popup, window);
  // The popup gets both cards as whole objects, offerCard here and resultCard in BuildResultCard,
  // so it can swap them without knowing their contents.
  popup->offerCard = window;
  BuildResultCard(*popup, root);
  // The holder stays active through the run, so it sees the run start.
  popup->runGold = root->parent()->AddComponent<RunGoldCounter>();
  root->SetActive(false);
  return popup;
}

WinPanel* BuildWinPanel(GameObject* canvas) {
  GameObject* root = DimmedHolder("WinPanel", canvas);
  // No pointers are filled in for this component: both texts are fixed and the panel has no button
  // of its own.
  auto* panel = root->AddComponent<WinPanel>();
  GameObject* window = Box("Window", root, {0.0f, 40.0f}, {880.0f, 560.0f}, kCream);
  Label("Title", window, {0.0f, 120.0f}, {820.0f, 160.0f}, "LEVEL COMPLETE!", 76.0f, kBrown);
  Label("Message", window, {0.0f, -70.0f}, {760.0f, 200.0f}, "The next level is unlocked", 52.0f, kOrange);
  root->SetActive(false);
  return panel;
}

}  // namespace

void BuildRunEndInterface(GameObject* mainCanvas, UIController& controller) {
  // Sibling order is draw order: the win panel lies over the fail popup, and the countdown built
  // last lies over both.
  controller.failPopup = BuildFailPopup(mainCanvas);
  controller.winPanel = BuildWinPanel(mainCanvas);
  BuildPauseGame(mainCanvas);
}
