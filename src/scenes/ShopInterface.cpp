/*
 * Builds the skin shop popup and hands its parts to a SkinPanel as object pointers, prefabs and
 * callbacks. BuildSkinShop makes the frame, then two views over the same area: the grid with its
 * tabs, pages, dots and arrows, and the hint with one large item, which starts hidden. Cells,
 * pages and dots are described as build functions inside prefabs, not built on the spot. The
 * callbacks look up the capybara and the controllers when they are called, so the shop keeps no
 * pointer into a run.
 */
#include "scenes/ShopInterface.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Prefab.h"
#include "engine/ScrollRect.h"
#include "engine/Scrollbar.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "modes/StorePanel.h"
#include "run/Character.h"
#include "run/GameController.h"
#include "scenes/InterfaceKit.h"
#include "ui/ItemUI.h"
#include "ui/SafeArea.h"
#include "ui/SkinPanel.h"
#include "ui/TabBtn.h"
#include "ui/TabGroup.h"
#include "ui/UIController.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::kInk;

// The panel fills the bottom of the screen and leaves the top free for the capybara,
// which the camera brings down into that gap (150 canvas units to a world unit).
constexpr Vec2 kPanelSize{1000.0f, 1310.0f};
constexpr float kPanelBottomGap = 20.0f;
constexpr float kCapybaraGapDrop = 4.8f;

// Measured from the panel's centre, like the rows below. An active tab reaches down to 425 - 70 =
// 355, which leaves 20 units above the page view, whose top is at -100 + 435 = 335.
constexpr float kTabRowY = 425.0f;
constexpr Vec2 kTabIdleSize{170.0f, 124.0f};
constexpr Vec2 kTabActiveSize{184.0f, 140.0f};
// An active tab beside an idle one still leaves 190 - 92 - 85 = 13 units between them.
constexpr float kTabSpacing = 190.0f;

constexpr float kGridY = -100.0f;
// Follows from the cells and must change with them: 4 * 200 + 3 * 20 = 860 across and 4 * 200 + 3
// * 18 = 854 down, and the page's padding of 10 and 8 on each side makes that 880 by 870.
constexpr Vec2 kPageSize{880.0f, 870.0f};
constexpr Vec2 kCellSize{200.0f, 200.0f};
constexpr Vec2 kCellSpacing{20.0f, 18.0f};
constexpr Vec2 kIconBox{150.0f, 150.0f};

constexpr float kDotRowY = -590.0f;
constexpr float kDotSize = 32.0f;

struct TabLook {
  ItemType type;
  const char* caption;
  const char* icon;
};
// In order from left to right. BuildTabs starts two spacings left of the middle, which centres
// exactly five entries, so a sixth needs a new start there.
constexpr TabLook kTabs[] = {{ItemType::PlayerSkin, "Skins", "cat_2"},
                             {ItemType::TofuSkin, "Tofu", "tofu_5"},
                             {ItemType::AccessorySkin, "Hats", "303"},
                             {ItemType::Theme, "Themes", "501"},
                             {ItemType::Item, "Tools", "1003"}};

const char* TypeName(ItemType type) {
  switch (type) {
    case ItemType::PlayerSkin:
      return "PlayerSkin";
    case ItemType::TofuSkin:
      return "TofuSkin";
    case ItemType::AccessorySkin:
      return "AccessorySkin";
    case ItemType::Theme:
      return "Theme";
    default:
      return "Item";
  }
}

// ---------------------------------------------------------------- pictures

// A generated "UI" picture, or a painted stand-in while the build has none.
engine::Sprite Picture(const std::string& name, const std::function<engine::Sprite()>& standIn) {
  engine::Sprite picture = engine::Sprite::Load("UI/" + name);
  return picture.loaded() ? picture : standIn();
}

engine::Sprite CellBase() {
  return Picture("cell_base", [] {
    return kit::RoundBox("cell base", kit::kCream, {0.96f, 0.87f, 0.72f, 1.0f}, 200, 200, 40.0f);
  });
}

engine::Sprite CellSelected() {
  return Picture("cell_selected", [] {
    return kit::RoundBox("cell selected", {1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.72f, 0.2f, 1.0f}, 200, 200, 40.0f);
  });
}

engine::Sprite LockPicture() {
  return Picture("lock", [] {
    return engine::Sprite::Paint("lock", 96, 96, [](int x, int y) {
      // Columns run from 0 to 95, so 47.5 is the middle. Rows count downwards: the ring is centred
      // on row 44, the top of the body, and keeps its upper half plus row 45, so no gap shows
      // where the two meet.
      float dx = static_cast<float>(x) - 47.5f;
      bool body = y >= 44 && y <= 88 && x >= 18 && x <= 77;
      float ring = std::sqrt(dx * dx + (static_cast<float>(y) - 44.0f) * (static_cast<float>(y) - 44.0f));
      bool shackle = y < 46 && ring >= 18.0f && ring <= 27.0f;
      if (body) return Color{0.45f, 0.38f, 0.33f, 1.0f};
      return shackle ? Color{0.62f, 0.58f, 0.55f, 1.0f} : Color::Clear();
    });
  });
}

engine::Sprite AdMark() {
  return Picture("ad_mark", [] {
    return engine::Sprite::Paint("ad mark", 120, 80, [](int x, int y) {
      bool inside = x >= 4 && x <= 115 && y >= 4 && y <= 75;
      float fx = static_cast<float>(x - 44);
      float fy = std::fabs(static_cast<float>(y) - 39.5f);
      // A triangle pointing right, whose half height shrinks from 22 at column 44 to nothing 36
      // columns on. At column 62 the limit is 22 * (1 - 18 / 36) = 11, which fills rows 29 to 50.
      bool triangle = fx >= 0.0f && fx <= 36.0f && fy <= 22.0f * (1.0f - fx / 36.0f);
      if (!inside) return Color::Clear();
      return triangle ? Color::White() : Color{0.98f, 0.55f, 0.12f, 1.0f};
    });
  });
}

engine::Sprite DotBase() {
  return Picture("dot_base", [] { return kit::Circle("dot base", {0.7f, 0.66f, 0.62f, 1.0f}, 32); });
}

engine::Sprite DotSelected() {
  return Picture("dot_selected", [] { return kit::Circle("dot selected", {0.98f, 0.55f, 0.12f, 1.0f}, 32); });
}

engine::Sprite BarBack() {
  return Picture("bar_back", [] {
    return kit::RoundBox("bar back", {0.8f, 0.72f, 0.64f, 1.0f}, {0.7f, 0.6f, 0.52f, 1.0f}, 400, 48, 22.0f);
  });
}

engine::Sprite BarFill() {
  return Picture("bar_fill", [] {
    return kit::RoundBox("bar fill", {0.6f, 0.9f, 0.4f, 1.0f}, {0.3f, 0.7f, 0.25f, 1.0f}, 400, 48, 22.0f);
  });
}

// ---------------------------------------------------------------- templates

engine::PrefabPtr MakePrefab(const std::string& name, std::function<void(GameObject&)> build) {
  return std::make_shared<engine::Prefab>(engine::Prefab{name, std::move(build)});
}

void SizeRoot(GameObject& root, Vec2 size) {
  engine::Transform& t = root.transform();
  t.isRect = true;
  t.rect.sizeDelta = size;
}

// One cell: its background is the button's picture; icon, lock, ad mark and badge on top.
engine::PrefabPtr CellPrefab() {
  // Fetched once, when the prefab is made, and captured by value, so the cells reuse these
  // pictures instead of loading or painting them again.
  engine::Sprite base = CellBase();
  engine::Sprite selected = CellSelected();
  engine::Sprite lock = LockPicture();
  engine::Sprite ad = AdMark();
  return MakePrefab("Item", [base, selected, lock, ad](GameObject& root) {
    SizeRoot(root, kCellSize);
    // The one picture of the cell that still takes presses; the code at the end switches that off
    // for the parts lying on top.
    engine::Image* background = ui::AddImage(&root, Color::White(), base);
    auto* button = root.AddComponent<engine::Button>();
    button->targetGraphic = background;
    auto* cell = root.AddComponent<ItemUI>();
    cell->baseImg = base;
    cell->selectedImg = selected;
    cell->icon = ui::CreateImage("Icon", &root, {0.0f, 6.0f}, kIconBox);
    cell->lockIcon =
        ui::CreateImage("Lock", &root, {62.0f, -62.0f}, {72.0f, 72.0f}, Color::White(), lock)->gameObject();
    cell->adsIcon =
        ui::CreateImage("AdMark", &root, {-52.0f, -66.0f}, {84.0f, 56.0f}, Color::White(), ad)->gameObject();
    cell->adsIcon->SetActive(false);
    cell->notifiIcon = kit::Badge(&root, {72.0f, 72.0f}, 50.0f);
    cell->notifiIcon->SetActive(false);
    // Find goes by object name and its result is used unchecked, so these names must match those
    // given above and the one kit::Badge uses. Only the Image may be missing.
    for (const char* part : {"Lock", "AdMark", "Badge"}) {
      if (auto* image = root.Find(part)->GetComponent<engine::Image>()) image->raycastTarget = false;
    }
    cell->icon->raycastTarget = false;
  });
}

// One page of up to sixteen cells, four to a row, as wide as the view.
engine::PrefabPtr PagePrefab() {
  return MakePrefab("Page", [](GameObject& root) {
    SizeRoot(root, kPageSize);
    auto* grid = root.AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = kCellSize;
    grid->spacing = kCellSpacing;
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->padding = {10.0f, 10.0f, 8.0f, 8.0f};
    // Asks for the full page size whatever the number of cells, so a last page with three cells
    // requests the same 880 units as a full one and the steps between pages stay equal.
    auto* element = root.AddComponent<engine::LayoutElement>();
    element->preferredWidth = kPageSize.x;
    element->preferredHeight = kPageSize.y;
  });
}

engine::PrefabPtr DotPrefab(const engine::Sprite& look) {
  return MakePrefab("Dot", [look](GameObject& root) {
    SizeRoot(root, {kDotSize, kDotSize});
    ui::AddImage(&root, Color::White(), look)->raycastTarget = false;
  });
}

// ---------------------------------------------------------------- the grid view

void BuildTabs(GameObject* parent) {
  GameObject* row =
      ui::CreateUIObject("Tabs", parent, ui::kCenter, ui::kCenter, {0.0f, kTabRowY}, {kPanelSize.x, kTabActiveSize.y});
  engine::Sprite idle = kit::RoundBox("tab idle", {0.98f, 0.9f, 0.78f, 1.0f}, {0.9f, 0.78f, 0.62f, 1.0f},
                                      static_cast<int>(kTabIdleSize.x), static_cast<int>(kTabIdleSize.y), 34.0f);
  engine::Sprite active = kit::RoundBox("tab active", {1.0f, 0.78f, 0.4f, 1.0f}, {0.95f, 0.52f, 0.18f, 1.0f},
                                        static_cast<int>(kTabActiveSize.x), static_cast<int>(kTabActiveSize.y), 38.0f);
  float x = -2.0f * kTabSpacing;
  for (const TabLook& look : kTabs) {
    GameObject* object = ui::CreateUIObject(std::string(TypeName(look.type)) + "Tab", row, ui::kCenter, ui::kCenter,
                                            {x, 0.0f}, kTabIdleSize);
    ui::AddImage(object, Color::White(), idle);
    ui::CreateImage("Icon", object, {0.0f, 14.0f}, {84.0f, 84.0f}, Color::White(), kit::Icon(look.icon))
        ->raycastTarget = false;
    kit::Label(object, "Caption", {0.0f, -44.0f}, {180.0f, 40.0f}, look.caption, 30.0f);
    auto* tab = object->AddComponent<TabBtn>();
    tab->tabType = look.type;
    tab->tabIdleImg = idle;
    tab->tabActiveImg = active;
    tab->notifiIcon = kit::Badge(object, {66.0f, 46.0f}, 46.0f);
    tab->notifiIcon->SetActive(false);
    x += kTabSpacing;
  }
  row->AddComponent<TabGroup>();
}

engine::Button* ArrowButton(const std::string& name, GameObject* parent, float x, const std::string& arrow) {
  engine::Sprite look = kit::RoundBox("arrow", {1.0f, 0.78f, 0.4f, 1.0f}, {0.95f, 0.52f, 0.18f, 1.0f}, 110, 84, 36.0f);
  return kit::MenuButton(name, parent, {x, kDotRowY}, {110.0f, 84.0f}, look, arrow, {}, 52.0f);
}

// The pages sit side by side in a horizontal view; the swiper moves its bar a page at a
// time, so the view itself neither flings nor springs.
void BuildPages(SkinPanel& panel, GameObject* parent) {
  ui::ScrollView view = ui::CreateScrollView("PageView", parent, {0.0f, kGridY}, kPageSize, false, true);
  view.scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  view.scroll->inertia = false;
  // The bar only carries the position; it is neither seen nor pressed.
  for (GameObject* part : {view.scrollbar->gameObject(), view.scrollbar->handleRect.get()}) {
    auto* image = part->GetComponent<engine::Image>();
    image->color = Color::Clear();
    image->raycastTarget = false;
  }
  view.content->AddComponent<engine::HorizontalLayoutGroup>();
  // The layout group, the swiper and tabTrf share the content object, so a page parented there
  // joins the row that the swiper moves.
  auto* swiper = view.content->AddComponent<PageSwiper>();
  swiper->scrollBar = view.scrollbar;
  panel.tabTrf = view.content;

  // The panel and the swiper must get the same row, or the dots would not match the pages. At 32
  // wide and 18 apart, n dots take 50n - 18 units: 11 dots need 532 and fit in 560, 12 need 582
  // and do not.
  GameObject* dots = ui::CreateUIObject("Dots", parent, ui::kCenter, ui::kCenter, {0.0f, kDotRowY}, {560.0f, 40.0f});
  auto* dotRow = dots->AddComponent<engine::HorizontalLayoutGroup>();
  dotRow->spacing = 18.0f;
  dotRow->childAlignment = engine::TextAnchor::MiddleCenter;
  panel.tabPointsTrf = dots;
  // One picture serves both the swiper's basePoint and the dot prefab, so a freshly made dot
  // already looks unselected.
  engine::Sprite dotBase = DotBase();
  swiper->basePoint = dotBase;
  swiper->selectedPoint = DotSelected();
  swiper->pagePointTransform = dots;
  swiper->prevBtn = ArrowButton("prevBtn", parent, -370.0f, "<");
  swiper->nextBtn = ArrowButton("nextBtn", parent, 370.0f, ">");

  panel.itemPrefab = CellPrefab();
  panel.tabPrefab = PagePrefab();
  panel.tabSelectedPoint = DotPrefab(dotBase);
}

// A die: the random button.
engine::Button* RandomButton(GameObject* panel) {
  engine::Sprite look =
      kit::RoundBox("random", {0.55f, 0.85f, 1.0f, 1.0f}, {0.25f, 0.55f, 0.9f, 1.0f}, 110, 110, 30.0f);
  // The centre lies at (-460, 615) from the middle of the panel, so the button sticks out 15 units
  // past the left and upper edges. Its parent is the grid view, so it disappears when that view is
  // switched off.
  engine::Button* button = kit::MenuButton("rdBtn", panel, {-kPanelSize.x * 0.5f + 40.0f, kPanelSize.y * 0.5f - 40.0f},
                                           {110.0f, 110.0f}, look, "");
  engine::Sprite pip = kit::Circle("pip", Color::White(), 24);
  // Laid out like the five of a die around y = 4. The pips take no presses, which leaves them to
  // the button.
  for (Vec2 at :
       {Vec2{-24.0f, 24.0f}, Vec2{24.0f, 24.0f}, Vec2{0.0f, 4.0f}, Vec2{-24.0f, -16.0f}, Vec2{24.0f, -16.0f}}) {
    ui::CreateImage("Pip", button->gameObject(), at, {22.0f, 22.0f}, Color::White(), pip)->raycastTarget = false;
  }
  return button;
}

// ---------------------------------------------------------------- the hint view

void BuildHint(SkinPanel& panel, GameObject* parent) {
  // A sibling of the grid view over the same panel; SkinPanel receives both, so it can show one in
  // place of the other. The name and description start empty.
  GameObject* hint = ui::CreateStretched("InfoItemPopup", parent);
  panel.itemNameTxt = kit::Label(hint, "itemNameTxt", {0.0f, kTabRowY}, {900.0f, 100.0f}, "", 72.0f);
  GameObject* stage = ui::CreateUIObject("Stage", hint, ui::kCenter, ui::kCenter, {0.0f, 90.0f}, {460.0f, 460.0f});
  ui::AddImage(stage, Color::White(), CellBase())->raycastTarget = false;
  panel.icon = ui::CreateImage("icon", stage, {0.0f, 0.0f}, {380.0f, 380.0f});
  panel.icon->raycastTarget = false;
  panel.descriptionTxt = kit::Label(hint, "descriptionTxt", {0.0f, -250.0f}, {920.0f, 80.0f}, "", 46.0f);
  GameObject* bar = ui::CreateUIObject("Bar", hint, ui::kCenter, ui::kCenter, {0.0f, -370.0f}, {640.0f, 64.0f});
  ui::AddImage(bar, Color::White(), BarBack());
  engine::Image* fill = ui::CreateImage("processImg", bar, {0.0f, 0.0f}, {640.0f, 64.0f}, Color::White(), BarFill());
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  panel.processImg = fill;
  engine::Sprite green =
      kit::RoundBox("store go", {0.55f, 0.9f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.2f, 1.0f}, 480, 150, 70.0f);
  // Spans -405 to -255 and so covers the bar at -402 to -338; created later, it draws on top if
  // both are active.
  panel.buyFromShopBtn =
      kit::MenuButton("buyFromShopBtn", hint, {0.0f, -330.0f}, {480.0f, 150.0f}, green, "GO TO STORE");
  kit::Label(hint, "Back", {0.0f, -560.0f}, {900.0f, 60.0f}, "Tap X to go back", 34.0f,
             {kInk.r, kInk.g, kInk.b, 0.55f});
  hint->SetActive(false);
  panel.infoItemPopup = hint;
}

// ---------------------------------------------------------------- the run's side

Character* TheCapybara() {
  // The run's own character comes first; the search covers the case of no run, or a run without a
  // character. The result can still be null, so callers check it.
  GameController* run = GameController::Instance.get();
  if (run && run->character) return run->character.get();
  return engine::Engine::Current().FindObjectOfType<Character>(true);
}

void WearInRun(ItemType type, const std::string& name) {
  // When one of the two is missing, the cases that need it do nothing. A type without its own case
  // counts as a tool.
  Character* capybara = TheCapybara();
  GameController* run = GameController::Instance.get();
  switch (type) {
    case ItemType::PlayerSkin:
      if (capybara) capybara->SetSkin(name, true);
      break;
    case ItemType::AccessorySkin:
      if (capybara) capybara->SetAccessory(name, true);
      break;
    case ItemType::TofuSkin:
      if (run) run->SetSkinBlocks(name, true);
      break;
    case ItemType::Theme:
      if (run) run->SetTheme(name, true);
      break;
    default:
      if (capybara) capybara->SetTool(name, true);
      break;
  }
}

void ConnectToRun(SkinPanel& panel) {
  panel.putOnRun = WearInRun;
  // An empty optional means there is no capybara, which a plain 0 could not say, since 0 is also a
  // possible height.
  panel.capybaraHeight = []() -> std::optional<float> {
    Character* capybara = TheCapybara();
    if (!capybara) return std::nullopt;
    return capybara->transform().position().y;
  };
  panel.showStore = [] {
    // Looked up at the moment of the call, so the store may be built after the shop. Without a
    // store the request does nothing.
    UIController* controller = UIController::Instance();
    if (controller && controller->storePanel) controller->storePanel->Show();
  };
  panel.cameraDrop = kCapybaraGapDrop;
}

}  // namespace

void BuildSkinShop(UIController& controller, GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "SkinPanel", "Collection", kPanelSize);
  // Above the banner once there is one, like the main screen.
  frame.holder->AddComponent<SafeArea>();
  engine::Transform& placing = frame.panel->transform();
  placing.rect.anchorMin = placing.rect.anchorMax = ui::kBottom;
  // Anchored to the bottom, the centre goes to 20 + 655 = 675, which puts the lower edge at 20 and
  // the upper edge at 1330.
  placing.rect.anchoredPosition = {0.0f, kPanelBottomGap + kPanelSize.y * 0.5f};

  GameObject* grid = ui::CreateStretched("MainPanel", frame.panel);
  BuildTabs(grid);
  // Must exist before BuildPages and BuildHint, which write into its fields; the tabs need no
  // panel.
  auto* panel = frame.panel->AddComponent<SkinPanel>();
  BuildPages(*panel, grid);
  BuildHint(*panel, frame.panel);
  panel->mainPanel = grid;
  panel->rdBtn = RandomButton(grid);
  // The close button stays above both views.
  frame.close->gameObject()->SetAsLastSibling();
  panel->closeBtn = frame.close;
  panel->backButton = frame.close;
  ConnectToRun(*panel);
  controller.skinPanel = panel;
}
