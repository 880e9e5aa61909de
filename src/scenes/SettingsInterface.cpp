/*
 * Builds the settings, rating, share and age popups, and returns each one's component to the
 * caller instead of storing it. The first three start from kit::Popup, which supplies the panel
 * and a corner close button; the age panel makes its own holder, dim and full-screen backdrop.
 * Each builder adds the component to the panel and then fills the pointers it works through. Where
 * a close button is kept, it also serves as the back button, so both ways out do the same thing.
 */
#include "scenes/SettingsInterface.h"

#include <string>

#include "data/PlayerData.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "scenes/InterfaceKit.h"
#include "ui/AgePanel.h"
#include "ui/RateUsPopup.h"
#include "ui/SafeArea.h"
#include "ui/SettingPopup.h"
#include "ui/SharePopup.h"
#include "ui/ToggleBtn.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::kInk;
using kit::Label;
using kit::MenuButton;
using kit::RoundBox;

constexpr Color kGreenTop{0.55f, 0.9f, 0.35f, 1.0f};
constexpr Color kGreenBottom{0.2f, 0.65f, 0.2f, 1.0f};
constexpr Color kGreyTop{0.82f, 0.8f, 0.78f, 1.0f};
constexpr Color kGreyBottom{0.6f, 0.57f, 0.55f, 1.0f};
constexpr Color kOrangeTop{1.0f, 0.62f, 0.35f, 1.0f};
constexpr Color kOrangeBottom{0.9f, 0.42f, 0.2f, 1.0f};

engine::Sprite Gradient(const std::string& name, Color top, Color bottom) {
  // The colour depends on the row alone, so four columns are enough and the image stretches them.
  // Dividing by 255 makes the ends exact: row 0 is the first colour and row 255 the second.
  return engine::Sprite::Paint(
      name, 4, 256, [top, bottom](int, int y) { return engine::Lerp(top, bottom, static_cast<float>(y) / 255.0f); });
}

// ---------------------------------------------------------------- settings

// One side of a switch: its painted pill and its word.
GameObject* SwitchSide(const std::string& name, GameObject* parent, const std::string& word, Color top, Color bottom) {
  GameObject* side = ui::CreateStretched(name, parent);
  // The corner radius of 48 is half the height of 96, which makes the ends half circles.
  ui::AddImage(side, Color::White(), RoundBox("switch " + name, top, bottom, 200, 96, 48.0f));
  Label(side, "Word", {0.0f, 2.0f}, {200.0f, 90.0f}, word, 46.0f, Color::White());
  return side;
}

// A named row: what it switches on the left, the on/off switch on the right.
ToggleBtn* SwitchRow(GameObject* frame, const std::string& name, const std::string& caption, float y) {
  GameObject* row = ui::CreateUIObject(name + "Row", frame, ui::kCenter, ui::kCenter, {0.0f, y}, {620.0f, 130.0f});
  ui::AddImage(row, Color::White(),
               RoundBox("setting row", {1.0f, 1.0f, 1.0f, 0.7f}, {0.97f, 0.9f, 0.8f, 0.7f}, 310, 65, 30.0f));
  // The caption spans x from -290 to 70 and the switch from 85 to 285, inside a row reaching 310
  // either way. A caption wider than 360 would run towards the switch.
  engine::Text* label = Label(row, "Caption", {-110.0f, 0.0f}, {360.0f, 100.0f}, caption, 50.0f, kInk);
  label->alignment = engine::TextAlignment::Left;
  GameObject* object = ui::CreateUIObject(name, row, ui::kCenter, ui::kCenter, {185.0f, 0.0f}, {200.0f, 96.0f});
  engine::Button* button = ui::AddButton(object);
  // The button's own image is made fully transparent because the visible pills are its children.
  // It stays as the target graphic and covers the full 200 x 96 of the switch. Both lines count on
  // AddButton having put an Image on the object.
  object->GetComponent<engine::Image>()->color = {1.0f, 1.0f, 1.0f, 0.0f};
  button->targetGraphic = object->GetComponent<engine::Image>();
  auto* toggle = object->AddComponent<ToggleBtn>();
  // The two sides lie on top of each other and both are left active here; ToggleBtn receives them
  // as lists, one object in each.
  toggle->ons.emplace_back(SwitchSide("On", object, "ON", kGreenTop, kGreenBottom));
  toggle->offs.emplace_back(SwitchSide("Off", object, "OFF", kGreyTop, kGreyBottom));
  return toggle;
}

// ---------------------------------------------------------------- share card

constexpr Vec2 kShareFrameSize{880.0f, 1280.0f};
constexpr Vec2 kCardSize{740.0f, 860.0f};

std::vector<engine::Sprite> CardBackgrounds() {
  return {
      Gradient("card sunrise", {1.0f, 0.86f, 0.6f, 1.0f}, {0.98f, 0.6f, 0.45f, 1.0f}),
      Gradient("card meadow", {0.82f, 0.96f, 0.7f, 1.0f}, {0.45f, 0.78f, 0.45f, 1.0f}),
      Gradient("card sky", {0.78f, 0.9f, 1.0f, 1.0f}, {0.45f, 0.62f, 0.95f, 1.0f}),
  };
}

// The picture that is shared: the nickname, the capybara in its items, the best score and
// the challenge, on one of the backgrounds.
void BuildShareCard(SharePopup& share, GameObject* frame) {
  GameObject* card = ui::CreateUIObject("ShareCard", frame, ui::kCenter, ui::kCenter, {0.0f, 50.0f}, kCardSize);
  // Filled before the next line takes the front element, which needs a list that is not empty.
  share.bgs = CardBackgrounds();
  // The background is the card's first child, so the texts and the figure draw over it.
  share.bgShare = ui::AddImage(ui::CreateStretched("bgShare", card), Color::White(), share.bgs.front());
  Label(card, "Game", {0.0f, 370.0f}, {700.0f, 80.0f}, "Capybara Tofu Tower", 52.0f, Color::White());
  share.txtNicknameShare = Label(card, "txtNicknameShare", {0.0f, 280.0f}, {700.0f, 90.0f}, "", 64.0f, kInk);
  // The card has its own figure, apart from the one in the popup's visible content, and the call
  // fills in the avatar, accessory and tool members passed to it.
  kit::CapybaraFigures(card, "Avatar", {0.0f, 40.0f}, {420.0f, 350.0f}, share.skeAvatar, share.acc, share.tool);
  share.txtHighScoreShare = Label(card, "txtHighScoreShare", {0.0f, -230.0f}, {700.0f, 200.0f}, "", 72.0f, kInk);
  // The wording comes from SharePopup, so the picture follows any change to that constant.
  Label(card, "Challenge", {0.0f, -380.0f}, {700.0f, 80.0f}, SharePopup::kShareText, 52.0f, Color::White());
  // The card is built over the popup's content and spans y from -380 to 480 of the frame, so left
  // on it would hide the nickname, the score and the figure.
  card->SetActive(false);
}

// Fills the part of the popup the player looks at. Nickname, score and figure exist twice, here
// and on the share card, as separate objects, so a change to one does not reach the other.
void BuildShareContent(SharePopup& share, GameObject* frame) {
  share.txtNickname = Label(frame, "txtNickname", {0.0f, 380.0f}, {760.0f, 90.0f}, "", 60.0f, kInk);
  Label(frame, "BestLabel", {0.0f, 270.0f}, {760.0f, 70.0f}, "BEST SCORE", 48.0f, {0.85f, 0.45f, 0.2f, 1.0f});
  share.txtHighScore = Label(frame, "txtHighScore", {0.0f, 150.0f}, {760.0f, 160.0f}, "0", 140.0f, kInk);
  kit::CapybaraFigures(frame, "Figure", {0.0f, -140.0f}, {360.0f, 300.0f}, share.popupAvatar, share.popupAcc,
                       share.popupTool);
  Label(frame, "Hint", {0.0f, -335.0f}, {760.0f, 70.0f}, "Show your friends your best!", 44.0f,
        {kInk.r, kInk.g, kInk.b, 0.7f});
  share.btnShare = MenuButton("btnShare", frame, {0.0f, -480.0f}, {440.0f, 150.0f},
                              RoundBox("share button", kGreenTop, kGreenBottom, 440, 150, 70.0f), "SHARE", {}, 66.0f);
}

// ---------------------------------------------------------------- age gate

void BuildAgeChooser(AgePanel& gate, GameObject* area) {
  // The box reaches 150 to either side and the buttons start at 190, which leaves a gap of 40 on
  // both sides; their outer edges at 370 stay within the chooser's half width of 380.
  GameObject* chooser = ui::CreateUIObject("Chooser", area, ui::kCenter, ui::kCenter, {0.0f, 230.0f}, {760.0f, 240.0f});
  GameObject* box = ui::CreateUIObject("AgeBox", chooser, ui::kCenter, ui::kCenter, {0.0f, 0.0f}, {300.0f, 220.0f});
  ui::AddImage(box, Color::White(), RoundBox("age box", kit::kCream, {0.98f, 0.88f, 0.72f, 1.0f}, 150, 110, 40.0f));
  // The first text is made from kStartAge, so changing that constant changes what the box shows at
  // first.
  gate.ageText =
      Label(box, "ageText", {0.0f, 0.0f}, {300.0f, 200.0f}, std::to_string(AgePanel::kStartAge), 140.0f, kInk);
  // A 180 x 180 box with a radius of 90 is a circle.
  gate.decreaseBtn = MenuButton("decreaseBtn", chooser, {-280.0f, 0.0f}, {180.0f, 180.0f},
                                RoundBox("age minus", kOrangeTop, kOrangeBottom, 180, 180, 90.0f), "-", {}, 120.0f);
  gate.increaseBtn = MenuButton("increaseBtn", chooser, {280.0f, 0.0f}, {180.0f, 180.0f},
                                RoundBox("age plus", kGreenTop, kGreenBottom, 180, 180, 90.0f), "+", {}, 110.0f);
}

}  // namespace

SettingPopup* BuildSettingPopup(GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "SettingPopup", "Settings", SettingPopup::kPopupSize);
  auto* settings = frame.panel->AddComponent<SettingPopup>();
  // The rows are 175 apart and 130 high, leaving 45 between them; a fourth row at this spacing
  // would be centred at -395.
  settings->toggleBgm = SwitchRow(frame.panel, "toggleBgm", "Music", 130.0f);
  settings->toggleSfx = SwitchRow(frame.panel, "toggleSfx", "Sound", -45.0f);
  settings->toggleVib = SwitchRow(frame.panel, "toggleVib", "Vibration", -220.0f);
  settings->popup = frame.panel;
  settings->closeBtn = frame.close;
  settings->backButton = frame.close;
  return settings;
}

RateUsPopup* BuildRateUsPopup(GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "RateUsPopup", "Rate us", {880.0f, 960.0f});
  // The prompt is left by rating or by declining; the frame's corner button would let a
  // player through before the decline button is offered.
  engine::Destroy(frame.close->gameObject());
  // The frame's close button is gone by now, so unlike the settings and share builders this one
  // must not store frame.close in the component.
  auto* rate = frame.panel->AddComponent<RateUsPopup>();
  // The five stars are one line of text and not buttons, so a tap on a star chooses nothing.
  Label(frame.panel, "Stars", {0.0f, 250.0f}, {760.0f, 140.0f}, "\u2605\u2605\u2605\u2605\u2605", 120.0f, kit::kGold);
  Label(frame.panel, "Question", {0.0f, 70.0f}, {760.0f, 180.0f}, "Enjoying the game?\nTell us with a rating!", 54.0f,
        kInk);
  GameObject* holder =
      ui::CreateUIObject("RateHolder", frame.panel, ui::kCenter, ui::kCenter, {0.0f, -150.0f}, {500.0f, 160.0f});
  rate->rateUsBtn = MenuButton("rateUsBtn", holder, {0.0f, 0.0f}, {500.0f, 160.0f},
                               RoundBox("rate button", kGreenTop, kGreenBottom, 500, 160, 70.0f), "RATE US", {}, 70.0f);
  rate->noThanksBtn = MenuButton("noThanksBtn", frame.panel, {0.0f, -340.0f}, {360.0f, 110.0f},
                                 RoundBox("no thanks", kGreyTop, kGreyBottom, 360, 110, 50.0f), "No thanks", {}, 48.0f);
  // Declining is not possible at first: this button stays hidden until something switches it on,
  // and until then the rating button is the only one on the panel.
  rate->noThanksBtn->gameObject()->SetActive(false);
  return rate;
}

SharePopup* BuildSharePopup(GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "SharePopup", "Share", kShareFrameSize);
  auto* share = frame.panel->AddComponent<SharePopup>();
  // The content comes before the card, so the card draws over it whenever it is switched on.
  BuildShareContent(*share, frame.panel);
  BuildShareCard(*share, frame.panel);
  share->btnClose = frame.close;
  share->backButton = frame.close;
  return share;
}

AgePanel* BuildAgePanel(GameObject* popupLayer) {
  GameObject* holder = ui::CreateStretched("AgePanelHolder", popupLayer);
  ui::CreateDim(holder, 0.5f)->gameObject()->SetActive(false);
  GameObject* screen = ui::CreateStretched("AgePanel", holder);
  // The backdrop is on the full-screen object while everything else goes under the SafeArea child,
  // so the colour still reaches the screen's edges when the content is kept away from them.
  ui::AddImage(screen, Color::White(), Gradient("age backdrop", {0.99f, 0.9f, 0.74f, 1.0f}, {0.9f, 0.72f, 0.5f, 1.0f}));
  auto* gate = screen->AddComponent<AgePanel>();
  gate->showAnim = false;
  GameObject* area = ui::CreateStretched("SafeArea", screen);
  area->AddComponent<SafeArea>();
  Label(area, "Title", {0.0f, 620.0f}, {960.0f, 130.0f}, "How old are you?", 84.0f, kInk);
  Label(area, "Why", {0.0f, 480.0f}, {960.0f, 120.0f}, "We ask once, to show you\nthe right kind of ads.", 46.0f,
        {kInk.r, kInk.g, kInk.b, 0.75f});
  BuildAgeChooser(*gate, area);
  GameObject* capy = ui::CreateUIObject("Capy", area, ui::kCenter, ui::kCenter, {0.0f, -230.0f}, {420.0f, 350.0f});
  gate->capy = kit::AddFigure(capy, "capybara", PlayerData::kStartingSkin, "idle");
  // Neither a close button nor a back button is set on this panel, so confirming is the one way
  // out that is built here.
  gate->confirmBtn =
      MenuButton("confirmBtn", area, {0.0f, -560.0f}, {520.0f, 170.0f},
                 RoundBox("age confirm", kGreenTop, kGreenBottom, 520, 170, 80.0f), "CONFIRM", {}, 76.0f);
  // The panel and the dim both start off while their holder stays active, so each has to be
  // switched on when the question is asked.
  screen->SetActive(false);
  return gate;
}
