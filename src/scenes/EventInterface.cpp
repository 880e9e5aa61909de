/*
 * Builds the event popup once and leaves it dormant: a framed panel with two season backdrops and
 * two banners, a scrolling column, and a prefab from which goal rows can be made later.
 * BuildEventPanel runs the helpers in turn, hangs what they make in the fields of EventPanel, and
 * stores the panel in the controller at the end. Each row's parts go into the fields of its
 * EventUI in the same way. Texts start empty and season pieces start hidden, so the look on screen
 * depends on those two components filling them in.
 */
#include "scenes/EventInterface.h"

#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "engine/VerticalLayoutGroup.h"
#include "modes/EventPanel.h"
#include "modes/EventUI.h"
#include "scenes/InterfaceKit.h"
#include "ui/UIController.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::kInk;
using kit::Label;
using kit::RoundBox;

constexpr float kIconPicture = 256.0f;

// The panel stands a little below the middle, clear of the top bar; the list fits above the
// banner at the foot on every screen shape.
constexpr Vec2 kPanelSize{960.0f, 1420.0f};
constexpr float kPanelY = -20.0f;
constexpr float kBannerY = 520.0f;
constexpr Vec2 kBannerSize{700.0f, 110.0f};
constexpr Vec2 kScrollPosition{0.0f, -110.0f};
constexpr Vec2 kScrollSize{900.0f, 1060.0f};
constexpr float kRowSpacing = 14.0f;

// One goal row.
constexpr Vec2 kRowSize{880.0f, 190.0f};
// Measured from the row's middle, with the row running from -440 to 440: the detail text spans
// -420 to 120, the reward is centred at 200, and the button ends at 345 + 82.5 = 427.5. Widening
// one of them means moving its neighbours.
constexpr float kTextX = -150.0f;
constexpr Vec2 kDetailSize{540.0f, 70.0f};
constexpr Vec2 kBarSize{520.0f, 52.0f};
constexpr float kRewardX = 200.0f;
constexpr float kRewardIconBox = 110.0f;
constexpr float kButtonX = 345.0f;
constexpr Vec2 kButtonSize{165.0f, 100.0f};

// A generated picture of the "UI" folder, or a painted stand-in while it is missing.
engine::Sprite Picture(const std::string& name, const engine::Sprite& standIn) {
  engine::Sprite picture = engine::Sprite::Load("UI/" + name);
  return picture.loaded() ? picture : standIn;
}

// The popup's own rounded look in the season's colours, painted at a quarter of its size as
// every popup is.
engine::Sprite Backdrop(const std::string& name, Color top, Color bottom) {
  // With the panel at 960 by 1420 this paints 240 by 355 pixels; the cast drops any fraction, so
  // keep both sides divisible by four.
  return RoundBox(name, top, bottom, static_cast<int>(kPanelSize.x / 4.0f), static_cast<int>(kPanelSize.y / 4.0f),
                  50.0f);
}

// Returns the fill, not the bar behind it, because the fill is what progress changes. A caller
// that needs the whole bar has to go through the fill's parent, as RowPrefab does for the amount
// text. The fill starts at 0, so a fresh row shows an empty bar.
engine::Image* Bar(GameObject* parent, Vec2 position) {
  engine::Image* back = ui::CreateImage(
      "Progress", parent, position, kBarSize, Color::White(),
      Picture("bar_back", RoundBox("bar back", {0.8f, 0.72f, 0.64f, 1.0f}, {0.7f, 0.6f, 0.52f, 1.0f}, 400, 48, 22.0f)));
  back->raycastTarget = false;
  engine::Image* fill = ui::AddImage(
      ui::CreateStretched("Fill", back->gameObject()), Color::White(),
      Picture("bar_fill", RoundBox("bar fill", {0.6f, 0.9f, 0.4f, 1.0f}, {0.3f, 0.7f, 0.25f, 1.0f}, 400, 48, 22.0f)));
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0.0f;
  fill->raycastTarget = false;
  return fill;
}

// The item's picture at its own size in a box that scales it down.
engine::Image* IconInBox(GameObject* parent, Vec2 position, float side) {
  GameObject* box = ui::CreateUIObject("IconBox", parent, ui::kCenter, ui::kCenter, position, {side, side});
  // For the reward's box of 110 this is 110 / 256, about 0.43, so the 256-unit icon inside comes
  // out 110 wide. The scale sits on the box, which leaves the icon free to keep its full picture
  // size.
  float scale = side / kIconPicture;
  box->transform().SetLocalScale({scale, scale, 1.0f});
  engine::Image* icon = ui::CreateImage("rewardIcon", box, {}, {kIconPicture, kIconPicture});
  icon->raycastTarget = false;
  icon->gameObject()->SetActive(false);
  return icon;
}

engine::Button* RowButton(const std::string& name, GameObject* row, const std::string& caption, Color top,
                          Color bottom) {
  // Both row buttons and the check mark sit at the same spot, x = 345, so they would cover one
  // another if shown together. That is why all three start hidden and a row should switch on one
  // at a time.
  engine::Button* button = kit::MenuButton(name, row, {kButtonX, 0.0f}, kButtonSize,
                                           RoundBox(name + " look", top, bottom, 165, 100, 40.0f), caption, {}, 34.0f);
  button->gameObject()->SetActive(false);
  return button;
}

void BuildReward(EventUI& row, GameObject* root) {
  GameObject* holder =
      ui::CreateUIObject("RewardHolder", root, ui::kCenter, ui::kCenter, {kRewardX, 0.0f}, {140.0f, 170.0f});
  row.rewardIcon = IconInBox(holder, {0.0f, 0.0f}, kRewardIconBox);
  row.rewardName = Label(holder, "rewardName", {0.0f, -50.0f}, {140.0f, 56.0f}, "", 40.0f, kInk);
  // The coin is a child of the name label, so it shows and hides with it. Its height of 80 counts
  // from the label at -50, which puts it 30 above the holder's middle.
  ui::CreateImage("Coin", row.rewardName->gameObject(), {0.0f, 80.0f}, {80.0f, 80.0f}, Color::White(),
                  Picture("coin", kit::Circle("coin stand-in", kit::kGold, 96)))
      ->raycastTarget = false;
}

engine::PrefabPtr RowPrefab() {
  // These two sprites are made once, outside the build function, and captured by value: the
  // function outlives this call, and all rows can then use the same pair.
  engine::Sprite look = RoundBox("event row", kit::kCream, {0.96f, 0.87f, 0.72f, 1.0f}, 440, 95, 36.0f);
  engine::Sprite taken = Picture("taken_mark", kit::Circle("taken stand-in", {0.3f, 0.72f, 0.3f, 1.0f}, 96));
  return std::make_shared<engine::Prefab>(engine::Prefab{
      "EventUI", [=](GameObject& root) {
        engine::Transform& t = root.transform();
        // The root arrives as a plain object. It has to become a rectangle with a size before the
        // background and the anchored children can be laid out on it.
        t.isRect = true;
        t.rect.sizeDelta = kRowSize;
        ui::AddImage(&root, Color::White(), look)->raycastTarget = false;
        auto* row = root.AddComponent<EventUI>();
        row->detailTxt = Label(&root, "detailTxt", {kTextX, 40.0f}, kDetailSize, "", 34.0f, kInk);
        row->processBar = Bar(&root, {kTextX, -40.0f});
        // Bar returned the fill, so its parent is the bar itself. Placed there, the text comes
        // after the fill and draws over it.
        row->fillAmountTxt =
            Label(row->processBar->gameObject()->parent(), "fillAmountTxt", {}, kBarSize, "", 34.0f, kInk);
        BuildReward(*row, &root);
        row->goBtn = RowButton("goBtn", &root, "GO", {1.0f, 0.7f, 0.35f, 1.0f}, {0.92f, 0.45f, 0.18f, 1.0f});
        row->claimBtn = RowButton("claimBtn", &root, "CLAIM", {0.55f, 0.9f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.2f, 1.0f});
        engine::Image* check =
            ui::CreateImage("checkIcon", &root, {kButtonX, 0.0f}, {96.0f, 96.0f}, Color::White(), taken);
        check->raycastTarget = false;
        check->gameObject()->SetActive(false);
        row->checkIcon = check->gameObject();
      }});
}

GameObject* Banner(GameObject* panel, const std::string& name, const std::string& text, Color top, Color bottom) {
  GameObject* banner = ui::CreateUIObject(name, panel, ui::kCenter, ui::kCenter, {0.0f, kBannerY}, kBannerSize);
  ui::AddImage(banner, Color::White(), RoundBox(name + " look", top, bottom, 350, 55, 26.0f))->raycastTarget = false;
  Label(banner, "Text", {}, kBannerSize, text, 56.0f, Color::White());
  banner->SetActive(false);
  return banner;
}

void BuildSeasonLooks(EventPanel& panel, GameObject* frame) {
  // The popup frame must already carry an Image: it is used a few lines below without a null
  // check. The Halloween backdrop is only the starting look.
  panel.background = frame->GetComponent<engine::Image>();
  panel.halloweenEventBG = Backdrop("halloween backdrop", {1.0f, 0.9f, 0.74f, 1.0f}, {0.98f, 0.7f, 0.45f, 1.0f});
  panel.christmasEventBG = Backdrop("christmas backdrop", {0.9f, 0.96f, 1.0f, 1.0f}, {0.72f, 0.86f, 0.96f, 1.0f});
  panel.background->sprite = panel.halloweenEventBG;
  panel.halloweenBanner =
      Banner(frame, "halloweenBanner", "HALLOWEEN", {0.98f, 0.55f, 0.15f, 1.0f}, {0.55f, 0.25f, 0.45f, 1.0f});
  panel.christmasBanner =
      Banner(frame, "christmasBanner", "CHRISTMAS", {0.9f, 0.25f, 0.25f, 1.0f}, {0.2f, 0.55f, 0.3f, 1.0f});
}

}  // namespace

void BuildEventPanel(UIController& controller, GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "EventPanel", "Event", kPanelSize);
  frame.panel->transform().rect.anchoredPosition = {0.0f, kPanelY};
  auto* panel = frame.panel->AddComponent<EventPanel>();
  BuildSeasonLooks(*panel, frame.panel);
  panel->noEventTxt = Label(frame.panel, "noEventTxt", {0.0f, 0.0f}, {800.0f, 200.0f},
                            "No event right now.\nCome back in October!", 52.0f, {kInk.r, kInk.g, kInk.b, 0.7f});
  ui::ScrollView list = ui::CreateScrollView("EventList", frame.panel, kScrollPosition, kScrollSize);
  // The layout group sits on the scroll content, the same object handed to the panel below, so
  // rows parented there are stacked without positions of their own.
  auto* column = list.content->AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = kRowSpacing;
  column->padding = {0.0f, 0.0f, 8.0f, 8.0f};
  column->childAlignment = engine::TextAnchor::UpperCenter;
  panel->eventTranform = list.content;
  panel->countDownText = Label(frame.panel, "countDownText", {0.0f, 430.0f}, {800.0f, 60.0f}, "", 40.0f, kInk);
  panel->countDownText->gameObject()->SetActive(false);
  panel->eventUIPrefab = RowPrefab();
  panel->closeBtn = frame.close;
  panel->backButton = frame.close;
  // The close button draws above the banner and the list.
  if (frame.close) frame.close->gameObject()->SetAsLastSibling();
  // Hung from the holder and not the panel, so the panel's shift of -20 does not move it.
  panel->goldLanding = ui::CreateUIObject("GoldLanding", frame.holder, ui::kCenter, ui::kCenter, {}, {96.0f, 96.0f});
  controller.eventPanel = panel;
}
