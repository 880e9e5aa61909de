/*
 * Builds the object trees of two popups, stores their parts in the popup components' fields, and
 * hands each finished component to the controller. The list starts with no rows: its popup
 * receives a prefab for one row and the scroll content to put rows under. Texts that depend on the
 * gift start empty, and bars and marks start empty or hidden. Pictures come from the "UI" folder
 * where they exist and are otherwise painted pixel by pixel.
 */
#include "scenes/DailyInterface.h"

#include <algorithm>
#include <cmath>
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
#include "scenes/InterfaceKit.h"
#include "ui/DailyReward.h"
#include "ui/DailyRewardPopup.h"
#include "ui/StartUnlockDailyPopup.h"
#include "ui/UIController.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::kInk;
using kit::Label;
using kit::RoundBox;

// Item pictures are 256 × 256; each place shows them at its own scale.
constexpr float kIconPicture = 256.0f;

// The list sits a little above the middle: clear of the top bar, and its button clear of
// the ad banner on wide screens too.
constexpr Vec2 kListPanelSize{960.0f, 1480.0f};
constexpr float kListPanelY = 50.0f;
constexpr float kListHintY = 550.0f;
constexpr Vec2 kScrollPosition{0.0f, -30.0f};
constexpr Vec2 kScrollSize{880.0f, 1060.0f};
// With centred boxes the button covers -695 to -565, just below the scroll area, which ends at -30
// - 530 = -560. Moving or growing either one by more than 5 makes them overlap.
constexpr float kConfirmY = -630.0f;
constexpr Vec2 kConfirmSize{420.0f, 130.0f};

// One cell of the list.
constexpr Vec2 kCellSize{860.0f, 190.0f};
constexpr float kCellSpacing = 16.0f;
// The row splits into three columns around its centre: the icon from -410 to -250, the name from
// -210 to 230, and the widest mark from 275 to 395. The cell itself ends at 430 on either side.
constexpr float kCellIconX = -330.0f;
constexpr float kCellIconBox = 160.0f;
constexpr float kCellMiddleX = 10.0f;
constexpr float kCellMarkX = 335.0f;
constexpr Vec2 kCellBarSize{400.0f, 48.0f};

// The daily-unlock popup.
constexpr Vec2 kUnlockPanelSize{880.0f, 1000.0f};
constexpr float kUnlockIconY = 110.0f;
constexpr float kUnlockIconBox = 320.0f;
// The stage reaches up to -250 + 120 = -130 and the icon down to 110 - 160 = -50, which leaves a
// gap of 80.
constexpr float kUnlockStageY = -250.0f;
constexpr Vec2 kUnlockStageSize{760.0f, 240.0f};
constexpr Vec2 kUnlockBarSize{600.0f, 60.0f};

// ---------------------------------------------------------------- pictures

// A generated picture of the "UI" folder, or a painted stand-in while it is missing.
engine::Sprite Picture(const std::string& name, const engine::Sprite& standIn) {
  engine::Sprite picture = engine::Sprite::Load("UI/" + name);
  return picture.loaded() ? picture : standIn;
}

engine::Sprite BarBack() {
  return Picture("bar_back",
                 RoundBox("bar back", {0.8f, 0.72f, 0.64f, 1.0f}, {0.7f, 0.6f, 0.52f, 1.0f}, 400, 48, 22.0f));
}

engine::Sprite BarFill() {
  return Picture("bar_fill", RoundBox("bar fill", {0.6f, 0.9f, 0.4f, 1.0f}, {0.3f, 0.7f, 0.25f, 1.0f}, 400, 48, 22.0f));
}

// An orange badge with a white play triangle.
engine::Sprite AdMark() {
  return Picture("ad_mark", engine::Sprite::Paint("daily ad mark", 120, 80, [](int x, int y) {
                   // The triangle starts at x = 48 and is mirrored about y = 38, so one test
                   // covers both halves. Its half height shrinks from 18 at the left edge to 18 -
                   // 30 * 0.6 = 0 at the tip.
                   float px = static_cast<float>(x) - 48.0f;
                   float py = std::fabs(static_cast<float>(y) - 38.0f);
                   if (px >= 0.0f && px <= 30.0f && py <= 18.0f - px * 0.6f) return Color::White();
                   // These are the distances outside an inner rectangle of half size 36 × 14, and
                   // zero within it. A radius of 24 around that rectangle gives a badge with round
                   // corners, 120 wide and 76 high.
                   float qx = std::max(std::fabs(static_cast<float>(x) - 60.0f) - 36.0f, 0.0f);
                   float qy = std::max(std::fabs(static_cast<float>(y) - 38.0f) - 14.0f, 0.0f);
                   Color orange{0.98f, 0.55f, 0.12f, 1.0f};
                   // Alpha falls from 1 to 0 over the last pixel to smooth the edge: a distance of
                   // 23.5 gives 0.5.
                   orange.a = std::clamp(24.0f - std::sqrt(qx * qx + qy * qy), 0.0f, 1.0f);
                   return orange;
                 }));
}

// A green circle with a white tick.
engine::Sprite TakenMark() {
  return Picture("taken_mark", engine::Sprite::Paint("daily taken mark", 96, 96, [](int x, int y) {
                   // The half pixel moves the sample to the pixel's middle, so the circle is
                   // centred in the 96 × 96 picture.
                   float fx = static_cast<float>(x) + 0.5f - 48.0f;
                   float fy = static_cast<float>(y) + 0.5f - 48.0f;
                   // The circle has a radius of 46 with a one-pixel soft edge, so a distance of
                   // 45.5 gives an alpha of 0.5.
                   float inside = std::clamp(46.0f - std::sqrt(fx * fx + fy * fy), 0.0f, 1.0f);
                   if (inside <= 0.0f) return Color::Clear();
                   // The tick: a short stroke down to the right, a long one up to the right.
                   auto near = [&](float ax, float ay, float bx, float by) {
                     float dx = bx - ax, dy = by - ay;
                     // Finds the closest point of the stroke from a to b, as a share of its
                     // length. The clamp stops at the ends, which makes them round. For the first
                     // stroke the point (-14, 10) gives (128 + 128) / 512 = 0.5 and lies right on
                     // the line. Both strokes must have some length, or this divides by zero.
                     float t = std::clamp(((fx - ax) * dx + (fy - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                     float ex = fx - (ax + dx * t), ey = fy - (ay + dy * t);
                     return std::sqrt(ex * ex + ey * ey) < 6.0f;
                   };
                   // Both strokes share the point (-6, 18), so they join without a gap. Y grows
                   // downwards here.
                   if (near(-22.0f, 2.0f, -6.0f, 18.0f) || near(-6.0f, 18.0f, 24.0f, -16.0f)) return Color::White();
                   return Color{0.3f, 0.72f, 0.3f, inside};
                 }));
}

// ---------------------------------------------------------------- shared pieces

// The item's picture inside a box of the given side: the picture keeps its own size and the
// box scales it down.
engine::Image* IconInBox(GameObject* parent, Vec2 position, float side) {
  GameObject* box = ui::CreateUIObject("IconBox", parent, ui::kCenter, ui::kCenter, position, {side, side});
  float scale = side / kIconPicture;
  // The icon stays 256 units wide and the scale does the fitting: a side of 160 gives 0.625, and a
  // side of 320 gives 1.25. The caller receives the inner image, so it can change the picture
  // without touching the scale.
  box->transform().SetLocalScale({scale, scale, 1.0f});
  engine::Image* icon = ui::CreateImage("Icon", box, {}, {kIconPicture, kIconPicture});
  icon->raycastTarget = false;
  return icon;
}

// A bar background whose child "Fill" fills from the left; the background is the bar's group.
engine::Image* Bar(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
  // The returned image is the fill, whose amount the popups set. Whoever needs the background, for
  // a label or to hide the whole bar, reaches it as the fill's parent.
  engine::Image* back = ui::CreateImage(name, parent, position, size, Color::White(), BarBack());
  back->raycastTarget = false;
  engine::Image* fill = ui::AddImage(ui::CreateStretched("Fill", back->gameObject()), Color::White(), BarFill());
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0.0f;
  fill->raycastTarget = false;
  return fill;
}

// A mark starts hidden and is returned as an object rather than an image, since its user switches
// it on and off as a whole. It takes no raycasts, so a press on it can reach the row's button.
engine::GameObject* Mark(GameObject* parent, const std::string& name, Vec2 position, Vec2 size,
                         const engine::Sprite& look) {
  engine::Image* mark = ui::CreateImage(name, parent, position, size, Color::White(), look);
  mark->raycastTarget = false;
  mark->gameObject()->SetActive(false);
  return mark->gameObject();
}

// The frame's own close button: these popups leave by their own means.
void DropCloseButton(const kit::PopupFrame& frame) {
  if (frame.close) engine::Destroy(frame.close->gameObject());
}

// ---------------------------------------------------------------- the list

engine::PrefabPtr CellPrefab() {
  // The row background and the two marks are made once here and captured by value, so building
  // another row doesn't paint them again.
  engine::Sprite look = RoundBox("daily cell", kit::kCream, {0.96f, 0.87f, 0.72f, 1.0f}, 430, 95, 36.0f);
  engine::Sprite adMark = AdMark();
  engine::Sprite takenMark = TakenMark();
  return std::make_shared<engine::Prefab>(engine::Prefab{
      "DailyReward", [=](GameObject& root) {
        engine::Transform& t = root.transform();
        // The root comes from the prefab and not from a ui helper, so it has to be made a rect of
        // the cell's size by hand.
        t.isRect = true;
        t.rect.sizeDelta = kCellSize;
        ui::AddImage(&root, Color::White(), look);
        root.AddComponent<engine::Button>();
        auto* cell = root.AddComponent<DailyReward>();
        cell->rewardImg = IconInBox(&root, {kCellIconX, 0.0f}, kCellIconBox);
        cell->itemNameTxt = Label(&root, "itemNameTxt", {kCellMiddleX, 38.0f}, {440.0f, 64.0f}, "", 46.0f, kInk);
        cell->processImg = Bar(&root, "Progress", {kCellMiddleX, -40.0f}, kCellBarSize);
        // The label hangs from the bar's background beside the fill, so it belongs to the whole
        // bar and not to the filled part. It is added after the fill.
        cell->dayTxt = Label(cell->processImg->gameObject()->parent(), "dayTxt", {}, kCellBarSize, "", 34.0f, kInk);
        // Both marks sit at the same spot, so at most one of them should be shown at a time.
        cell->adsIcon = Mark(&root, "adsIcon", {kCellMarkX, 0.0f}, {120.0f, 80.0f}, adMark);
        cell->checkedIcon = Mark(&root, "checkedIcon", {kCellMarkX, 0.0f}, {96.0f, 96.0f}, takenMark);
      }});
}

void BuildDailyList(UIController& controller, GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "DailyRewardPopup", "Daily gifts", kListPanelSize);
  frame.panel->transform().rect.anchoredPosition = {0.0f, kListPanelY};
  DropCloseButton(frame);
  Label(frame.panel, "Hint", {0.0f, kListHintY}, {860.0f, 60.0f}, "Log in every day for a gift!", 40.0f,
        {kInk.r, kInk.g, kInk.b, 0.7f});
  ui::ScrollView list = ui::CreateScrollView("RewardList", frame.panel, kScrollPosition, kScrollSize);
  // The column layout places the rows, so they carry no positions of their own. Two rows lie 190 +
  // 16 = 206 apart from centre to centre.
  auto* column = list.content->AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = kCellSpacing;
  column->padding = {0.0f, 0.0f, 8.0f, 8.0f};
  column->childAlignment = engine::TextAnchor::UpperCenter;
  engine::Button* confirm = kit::MenuButton(
      "confirmBtn", frame.panel, {0.0f, kConfirmY}, kConfirmSize,
      RoundBox("daily confirm", {0.55f, 0.9f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.2f, 1.0f}, 420, 140, 60.0f), "OK");
  auto* popup = frame.panel->AddComponent<DailyRewardPopup>();
  popup->rewardPrefab = CellPrefab();
  popup->rewardParent = list.content;
  popup->confirmBtn = confirm;
  // One button serves as both confirm and back, because the frame's own close button has been
  // removed above.
  popup->backButton = confirm;
  controller.dailyRewardPopup = popup;
}

// ---------------------------------------------------------------- the daily-unlock popup

GameObject* Stage(GameObject* panel, const std::string& name) {
  // Both stages take the same place under the icon, so they are meant to be shown in turn and
  // never together.
  return ui::CreateUIObject(name, panel, ui::kCenter, ui::kCenter, {0.0f, kUnlockStageY}, kUnlockStageSize);
}

void BuildDailyUnlock(UIController& controller, GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "StartUnlockDailyPopup", "Daily gift", kUnlockPanelSize);
  DropCloseButton(frame);
  auto* popup = frame.panel->AddComponent<StartUnlockDailyPopup>();
  popup->icon = IconInBox(frame.panel, {0.0f, kUnlockIconY}, kUnlockIconBox);
  GameObject* process = Stage(frame.panel, "process");
  // The bar and its text hang from the process stage, not the panel, so hiding that one object
  // hides both.
  popup->processBar = Bar(process, "Progress", {0.0f, 40.0f}, kUnlockBarSize);
  popup->progessTxt = Label(process, "progessTxt", {0.0f, -50.0f}, {700.0f, 80.0f}, "", 56.0f, kInk);
  GameObject* info = Stage(frame.panel, "info");
  Label(info, "Caption", {0.0f, 55.0f}, {700.0f, 60.0f}, "Today's gift", 44.0f, {kInk.r, kInk.g, kInk.b, 0.7f});
  popup->nameTxt = Label(info, "nameTxt", {0.0f, -30.0f}, {740.0f, 100.0f}, "", 76.0f, {0.9f, 0.45f, 0.15f, 1.0f});
  // The popup opens on its progress stage; the gift's name stays hidden until the stages are
  // switched.
  info->SetActive(false);
  popup->goldLanding = ui::CreateUIObject("GoldLanding", frame.holder, ui::kCenter, ui::kCenter, {}, {96.0f, 96.0f});
  popup->process = process;
  popup->info = info;
  controller.startUnlockDailyPopup = popup;
}

}  // namespace

void BuildDailyPopups(UIController& controller, engine::GameObject* popupLayer) {
  BuildDailyList(controller, popupLayer);
  BuildDailyUnlock(controller, popupLayer);
}
