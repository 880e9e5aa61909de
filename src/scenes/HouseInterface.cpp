/*
 * Builds the house screen from code: scrolling floors, rent bar, popups, furniture sheet, outfit
 * editor and currency counters. BuildHouse is the entry point; it creates the two controllers on
 * inactive objects, and the builders below it create widgets and store pointers to them in the
 * controllers and panels. The furniture catalogue decides how many floors there are and which
 * pieces stand on each. Repeated elements such as residents, shop cells and outfit pages are
 * handed over as prefabs whose build functions run later. The controllers are activated last,
 * after every reference and the UIController hooks are in place.
 */
#include "scenes/HouseInterface.h"

#include <memory>
#include <string>
#include <vector>

#include "data/PlayerData.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Prefab.h"
#include "engine/ScrollRect.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "engine/VerticalLayoutGroup.h"
#include "house/CapyHouseController.h"
#include "house/CapyIndoor.h"
#include "house/CollectRentPanel.h"
#include "house/Floor.h"
#include "house/FurniturePanel.h"
#include "house/HouseUIController.h"
#include "house/MainHousePanel.h"
#include "house/NotAvailablePanel.h"
#include "house/SkinHouseItem.h"
#include "house/SkinHousePanel.h"
#include "house/UnlockCapybaraPanel.h"
#include "scenes/InterfaceKit.h"
#include "ui/SafeArea.h"
#include "ui/UIController.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::kGold;
using kit::kInk;
using kit::Label;
using kit::RoundBox;

// Sorting order of the separate canvas made in BuildCounters. It has to stay above the house's
// popups, because the outfit editor is shifted down on the assumption that the counters draw over
// it.
constexpr int kCurrencyOrder = 7;
constexpr Vec2 kFloorSize{1000.0f, 620.0f};
// Area over which BuildFurniture spreads the pieces. It has to fit inside kFloorSize, since the
// playground is centred on the floor and lowered by 60.
constexpr Vec2 kPlaygroundSize{760.0f, 200.0f};
constexpr Vec2 kResidentSize{190.0f, 160.0f};
constexpr Vec2 kPieceSize{170.0f, 170.0f};
// Height kept free above the scrolling floors for the main panel's header. The lowest header items
// are centred 400 below the top and are 120 high, so they end at 460, leaving 40 units before the
// floors begin.
constexpr float kHouseTop = 500.0f;
constexpr float kSheetHeight = 620.0f;
// Sizes both tab name arrays and the tab loop in BuildOutfitEditor. Raising it without adding a
// string to each array would leave null entries, and the tab positions there are laid out for
// three.
constexpr int kOutfitTabs = 3;

engine::Sprite Picture(const std::string& name, const engine::Sprite& standIn) {
  engine::Sprite picture = engine::Sprite::Load(name);
  return picture.empty() ? standIn : picture;
}

// This and CoinPicture take no arguments so that they can also be passed as plain function
// pointers to FlyingIcon.
engine::Sprite IceCreamPicture() {
  return Picture("UI/ice_cream", kit::Circle("ice cream stand-in", {1.0f, 0.7f, 0.8f, 1.0f}, 96));
}
engine::Sprite CoinPicture() { return Picture("UI/coin", kit::Circle("coin stand-in", kGold, 96)); }
engine::Sprite GreenBox(const std::string& name, int w, int h) {
  return RoundBox(name, {0.55f, 0.9f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.2f, 1.0f}, w, h, 50.0f);
}
engine::Sprite OrangeBox(const std::string& name, int w, int h) {
  return RoundBox(name, {1.0f, 0.62f, 0.35f, 1.0f}, {0.9f, 0.42f, 0.2f, 1.0f}, w, h, 50.0f);
}

// Uses one point for both anchors, so size is the real size and position is an offset from that
// point. With kTopRight, {-190, -110} lies 190 left of the corner and 110 below it.
GameObject* Anchored(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  return ui::CreateUIObject(name, parent, anchor, anchor, position, size);
}

// The picture function is called when the prefab is built, not here. The lambda captures the
// pointer by value, so nothing refers to this call's arguments once it has returned.
engine::PrefabPtr FlyingIcon(const std::string& name, engine::Sprite (*picture)()) {
  return std::make_shared<engine::Prefab>(
      engine::Prefab{name, [picture](GameObject& root) {
                       root.transform().isRect = true;
                       root.transform().rect.sizeDelta = {80.0f, 80.0f};
                       // The icon flies across the interface, so it must not catch taps meant for
                       // the buttons beneath it.
                       ui::AddImage(&root, Color::White(), picture())->raycastTarget = false;
                     }});
}

// ---------------------------------------------------------------- residents and floors

engine::PrefabPtr ResidentPreset() {
  // A resident is three stretched figures on one root: body, accessory and tool. They share the
  // root's size and start on the same animation name, so the layers line up as one animal.
  return std::make_shared<engine::Prefab>(engine::Prefab{
      "Capy", [](GameObject& root) {
        engine::Transform& t = root.transform();
        t.isRect = true;
        t.rect.sizeDelta = kResidentSize;
        auto* capy = root.AddComponent<CapyIndoor>();
        // Fully transparent, but still a raycast target: it gives the button a tap area covering
        // the whole resident. Turning its raycast off would make the resident impossible to tap.
        engine::Image* hit = ui::AddImage(&root, {1.0f, 1.0f, 1.0f, 0.0f});
        auto* button = root.AddComponent<engine::Button>();
        button->targetGraphic = hit;
        capy->selfButton = button;
        capy->body =
            kit::AddFigure(ui::CreateStretched("Body", &root), "capybara", PlayerData::kStartingSkin, "start_idle");
        capy->acc = kit::AddFigure(ui::CreateStretched("Accessory", &root), "accessory", PlayerData::kStartingAccessory,
                                   "start_idle");
        capy->tool =
            kit::AddFigure(ui::CreateStretched("Tool", &root), "tool", PlayerData::kStartingTool, "start_idle");
      }});
}

engine::Sprite FloorPicture(int floor, bool bought) {
  static constexpr Color kWalls[] = {{0.98f, 0.85f, 0.7f, 1.0f},  {0.8f, 0.9f, 0.98f, 1.0f},
                                     {0.88f, 0.95f, 0.8f, 1.0f},  {0.96f, 0.82f, 0.9f, 1.0f},
                                     {0.95f, 0.92f, 0.75f, 1.0f}, {0.85f, 0.82f, 0.96f, 1.0f}};
  // Wall colours repeat after six floors: floor 7 gives 7 % 6 = 1, the second colour. The index
  // must not be negative, which holds because BuildFloors stops at 0.
  Color wall = kWalls[floor % 6];
  // A bought floor has a picture of its own, while all locked floors share one.
  std::string name = bought ? "House/floor_" + std::to_string(floor) : "House/floor_locked";
  Color top = bought ? wall : Color{0.62f, 0.58f, 0.55f, 1.0f};
  Color bottom = bought ? Color{0.72f, 0.5f, 0.32f, 1.0f} : Color{0.45f, 0.42f, 0.4f, 1.0f};
  return Picture(name, RoundBox(name + " stand-in", top, bottom, 250, 155, 30.0f));
}

// Creates one hidden image per furniture id and appends it to floor.furnitures, so index i there
// matches index i in ids. An empty list creates nothing, and the division by its size is never
// reached.
void BuildFurniture(Floor& floor, GameObject* playground, const std::vector<int>& ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Splits the width into equal slots and centres a piece in each. Four ids give slots of 190,
    // so x is -285, -95, 95 and 285. From five ids on, the slots are narrower than the 170 wide
    // pieces and neighbours overlap sideways.
    float x =
        -kPlaygroundSize.x * 0.5f + kPlaygroundSize.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(ids.size());
    // Alternating heights set neighbouring pieces 70 units apart vertically, which keeps them
    // distinguishable when their slots are narrow.
    float y = i % 2 == 0 ? 40.0f : 110.0f;
    engine::Sprite icon = Picture(std::string(CapyHouseController::kFurnitureIconFolder) + "/" + std::to_string(ids[i]),
                                  RoundBox("piece stand-in", {0.85f, 0.6f, 0.4f, 1.0f}, {0.6f, 0.4f, 0.25f, 1.0f}));
    engine::Image* piece =
        ui::CreateImage(std::to_string(ids[i]), playground, {x, y}, kPieceSize, Color::White(), icon);
    piece->raycastTarget = false;
    // Pieces start hidden; the Floor gets them through furnitures and can show them one by one.
    piece->gameObject()->SetActive(false);
    floor.furnitures.emplace_back(piece->gameObject());
  }
}

void BuildLockedFace(Floor& floor, GameObject* root, int index) {
  GameObject* locked = ui::CreateStretched("lockedPhase", root);
  ui::AddImage(locked, Color::White(), FloorPicture(index, false));
  // Floors are counted from 0 in code but from 1 on screen, so index 0 reads "Floor 1". The object
  // names of the buttons keep the index counted from 0.
  Label(locked, "Title", {0.0f, 150.0f}, {800.0f, 100.0f}, "Floor " + std::to_string(index + 1), 64.0f, Color::White());
  engine::Button* buy = kit::MenuButton("unlockButton" + std::to_string(index), locked, {0.0f, -60.0f},
                                        {460.0f, 190.0f}, GreenBox("floor buy", 460, 190), "");
  Label(buy->gameObject(), "Caption", {0.0f, 45.0f}, {420.0f, 80.0f}, "BUY", 60.0f, Color::White());
  ui::CreateImage("IceCream", buy->gameObject(), {-110.0f, -40.0f}, {76.0f, 76.0f}, Color::White(), IceCreamPicture());
  floor.priceText = Label(buy->gameObject(), "priceText", {50.0f, -40.0f}, {260.0f, 80.0f}, "0/0", 54.0f);
  floor.unlockButton = buy;
  // Neither this face nor the unlocked one is switched off by its builder. Both are stored in the
  // Floor, which needs the two pointers to choose between them.
  floor.lockedPhase = locked;
}

void BuildUnlockedFace(Floor& floor, GameObject* root, int index, const std::vector<int>& ids) {
  GameObject* bought = ui::CreateStretched("unlockedPhase", root);
  ui::AddImage(bought, Color::White(), FloorPicture(index, true));
  GameObject* playground =
      ui::CreateUIObject("playground", bought, ui::kCenter, ui::kCenter, {0.0f, -60.0f}, kPlaygroundSize);
  floor.playground = playground;
  BuildFurniture(floor, playground, ids);
  engine::Button* addCapy = kit::MenuButton("addCapybaraButton" + std::to_string(index), bought, {-380.0f, 230.0f},
                                            {200.0f, 110.0f}, OrangeBox("add capy", 200, 110), "");
  // The plus sign sits in an object of its own, so it can be hidden without touching the amount
  // text beside it or the button around both.
  GameObject* plus = ui::CreateUIObject("addCapyIcon", addCapy->gameObject(), ui::kCenter, ui::kCenter, {-45.0f, 0.0f},
                                        {70.0f, 70.0f});
  Label(plus, "Plus", {0.0f, 0.0f}, {70.0f, 70.0f}, "+", 70.0f, Color::White());
  floor.capyAmountText =
      Label(addCapy->gameObject(), "capyAmountText", {35.0f, 0.0f}, {120.0f, 80.0f}, "0/0", 48.0f, Color::White());
  floor.addCapybaraButton = addCapy;
  floor.addCapyIcon = plus;
  engine::Button* addFurniture = kit::MenuButton(
      "addFurnitureButton" + std::to_string(index), bought, {380.0f, 230.0f}, {200.0f, 110.0f},
      RoundBox("add furniture", {0.45f, 0.75f, 1.0f, 1.0f}, {0.2f, 0.45f, 0.85f, 1.0f}, 200, 110, 50.0f), "+ SOFA", {},
      40.0f);
  floor.addFurnitureButton = addFurniture;
  floor.unlockedPhase = bought;
}

void BuildFloors(CapyHouseController& house, GameObject* content, std::vector<FurnitureData>& catalogue) {
  // Sized before the loop because the floors are created from the highest index down and written
  // by index. Appending them instead would store them in reverse, and floors[0] would be the top
  // floor.
  house.floors.assign(catalogue.size(), nullptr);
  // The layout runs from the top: the highest floor comes first, floor 0 stands at the foot.
  for (int index = static_cast<int>(catalogue.size()) - 1; index >= 0; --index) {
    GameObject* root = ui::CreateUIObject("Floor" + std::to_string(index), content, ui::kTop, ui::kTop, {}, kFloorSize);
    // Gives the vertical layout group the size to reserve for this floor. With its spacing of 30,
    // each floor starts 650 units below the one above it.
    auto* element = root->AddComponent<engine::LayoutElement>();
    element->preferredWidth = kFloorSize.x;
    element->preferredHeight = kFloorSize.y;
    auto* floor = root->AddComponent<Floor>();
    BuildLockedFace(*floor, root, index);
    BuildUnlockedFace(*floor, root, index, catalogue[index].furnitureIds());
    house.floors[index] = floor;
  }
}

// ---------------------------------------------------------------- the house screen

void BuildHouseView(HouseUIController& houseUI, CapyHouseController& house, GameObject* area,
                    std::vector<FurnitureData>& catalogue) {
  // The house view leaves kHouseTop free at the top and fills the rest of the safe area.
  GameObject* frame = ui::CreateStretched("HouseView", area, {0.0f, 0.0f, kHouseTop, 0.0f});
  // The zero size is only a starting value: the next call stretches the scroll view over its
  // frame, so it follows the screen size.
  ui::ScrollView view = ui::CreateScrollView("houseRect", frame, {0.0f, 0.0f}, {0.0f, 0.0f});
  ui::Stretch(view.scroll->gameObject());
  // Clamped stops the scrolling at the first and last floor instead of letting the content be
  // pulled past them.
  view.scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  auto* layout = view.content->AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 30.0f;
  layout->childAlignment = engine::TextAnchor::UpperCenter;
  layout->padding = {0.0f, 0.0f, 0.0f, 0.0f};
  BuildFloors(house, view.content, catalogue);
  houseUI.houseRect = view.scroll;
  houseUI.layout = layout;
}

MainHousePanel* BuildMainPanel(GameObject* area) {
  GameObject* top = ui::CreateStretched("MainHousePanel", area);
  auto* panel = top->AddComponent<MainHousePanel>();
  panel->showAnim = false;
  engine::Button* back = kit::MenuButton("houseCloseBtn", top, {0.0f, 0.0f}, {220.0f, 120.0f},
                                         OrangeBox("house back", 220, 130), "BACK", {}, 48.0f);
  // The button is created with a centre offset, then moved to the top left corner so that it stays
  // there on any screen shape. Centred 150 from the left and 220 wide, it keeps a margin of 40.
  engine::Transform& t = back->transform();
  t.rect.anchorMin = t.rect.anchorMax = ui::kTopLeft;
  t.rect.anchoredPosition = {150.0f, -110.0f};
  panel->closeButton = back;
  Label(Anchored("Title", top, ui::kTop, {0.0f, -110.0f}, {440.0f, 120.0f}), "Text", {0.0f, 0.0f}, {440.0f, 120.0f},
        "HOUSE", 76.0f, kInk);
  GameObject* rent = Anchored("RentHolder", top, ui::kTop, {-200.0f, -400.0f}, {480.0f, 120.0f});
  ui::AddImage(rent, Color::White(),
               RoundBox("rent pill", {0.36f, 0.24f, 0.15f, 0.85f}, {0.25f, 0.16f, 0.1f, 0.85f}, 480, 120, 50.0f));
  ui::CreateImage("Coin", rent, {-180.0f, 0.0f}, {84.0f, 84.0f}, Color::White(), CoinPicture());
  Label(rent, "Caption", {-50.0f, 0.0f}, {170.0f, 80.0f}, "Rent", 48.0f, Color::White());
  panel->rentAmount = Label(rent, "rentAmount", {120.0f, 0.0f}, {180.0f, 90.0f}, "0", 60.0f, kGold);
  panel->collectRentButton = kit::MenuButton("collectRentButton", top, {0.0f, 0.0f}, {300.0f, 120.0f},
                                             GreenBox("collect", 300, 120), "COLLECT", {}, 46.0f);
  // Anchored to the top like the rent pill and given the same height of -400, so the two stay side
  // by side in the free strip above the floors.
  engine::Transform& c = panel->collectRentButton->transform();
  c.rect.anchorMin = c.rect.anchorMax = ui::kTop;
  c.rect.anchoredPosition = {250.0f, -400.0f};
  // The collect button and the rent pill start hidden, and each has to be shown by itself because
  // they are siblings.
  panel->collectRentButton->gameObject()->SetActive(false);
  rent->SetActive(false);
  // A child of the rent pill, so it moves with the pill and cannot be seen while the pill is
  // hidden, even if it is switched on itself.
  engine::Image* effect = ui::CreateImage("rentVFX", rent, {0.0f, 0.0f}, {70.0f, 70.0f}, Color::White(), CoinPicture());
  effect->raycastTarget = false;
  Label(effect->gameObject(), "Text", {80.0f, 0.0f}, {110.0f, 80.0f}, "+1", 56.0f, kGold);
  panel->rentRiseY = 110.0f;
  effect->gameObject()->SetActive(false);
  panel->rentVFX = effect;
  return panel;
}

// ---------------------------------------------------------------- popups

CollectRentPanel* BuildCollectRent(GameObject* layer) {
  // Shows the plain rent on the left and the doubled rent on the right with an arrow between them.
  // Both amounts start as "0" and are written through the text pointers.
  kit::PopupFrame frame = kit::Popup(layer, "CollectRentPanel", "RENT", {880.0f, 760.0f});
  auto* panel = frame.panel->AddComponent<CollectRentPanel>();
  panel->closeButton = frame.close;
  GameObject* normal =
      ui::CreateUIObject("normalRent", frame.panel, ui::kCenter, ui::kCenter, {-250.0f, 80.0f}, {260.0f, 200.0f});
  ui::CreateImage("Coin", normal, {0.0f, 40.0f}, {110.0f, 110.0f}, Color::White(), CoinPicture());
  panel->normalRentText = Label(normal, "normalRentText", {0.0f, -70.0f}, {260.0f, 80.0f}, "0", 60.0f);
  GameObject* arrow =
      ui::CreateUIObject("arrow", frame.panel, ui::kCenter, ui::kCenter, {0.0f, 80.0f}, {160.0f, 100.0f});
  Label(arrow, "Text", {0.0f, 0.0f}, {160.0f, 100.0f}, ">", 90.0f, {0.9f, 0.42f, 0.2f, 1.0f});
  GameObject* twice =
      ui::CreateUIObject("doubleRent", frame.panel, ui::kCenter, ui::kCenter, {250.0f, 80.0f}, {260.0f, 200.0f});
  ui::CreateImage("Coin", twice, {-40.0f, 40.0f}, {110.0f, 110.0f}, Color::White(), CoinPicture());
  ui::CreateImage("IceCream", twice, {60.0f, 40.0f}, {90.0f, 90.0f}, Color::White(), IceCreamPicture());
  panel->doubleRentText = Label(twice, "doubleRentText", {0.0f, -70.0f}, {260.0f, 80.0f}, "0", 60.0f);
  // The groups are stored as well as their texts, so the panel can move, scale or hide an amount
  // together with its icons.
  panel->normalRent = normal;
  panel->arrow = arrow;
  panel->doubleRent = twice;
  panel->collectNormalButton = kit::MenuButton("collectNormalButton", frame.panel, {-210.0f, -230.0f}, {340.0f, 150.0f},
                                               OrangeBox("collect normal", 340, 150), "COLLECT", {}, 46.0f);
  panel->collectDoubleButton = kit::MenuButton("collectDoubleButton", frame.panel, {210.0f, -230.0f}, {340.0f, 150.0f},
                                               GreenBox("collect double", 340, 150), "x2 AD", {}, 46.0f);
  return panel;
}

UnlockCapybaraPanel* BuildUnlockCapybara(GameObject* layer) {
  kit::PopupFrame frame = kit::Popup(layer, "UnlockCapybaraPanel", "NEW CAPYBARA", {880.0f, 700.0f});
  // The popup frame comes with a close button. It is hidden here, leaving the question to be
  // answered with YES or NO.
  frame.close->gameObject()->SetActive(false);
  auto* panel = frame.panel->AddComponent<UnlockCapybaraPanel>();
  panel->panel = frame.panel;
  Label(frame.panel, "Question", {0.0f, 130.0f}, {760.0f, 90.0f}, "Buy a capybara for", 52.0f);
  ui::CreateImage("Coin", frame.panel, {-90.0f, 20.0f}, {100.0f, 100.0f}, Color::White(), CoinPicture());
  panel->priceText = Label(frame.panel, "priceText", {60.0f, 20.0f}, {240.0f, 100.0f}, "0", 70.0f);
  panel->confirmButton = kit::MenuButton("confirmButton", frame.panel, {200.0f, -200.0f}, {300.0f, 150.0f},
                                         GreenBox("confirm", 300, 150), "YES");
  panel->denyButton = kit::MenuButton("denyButton", frame.panel, {-200.0f, -200.0f}, {300.0f, 150.0f},
                                      OrangeBox("deny", 300, 150), "NO");
  return panel;
}

NotAvailablePanel* BuildNotAvailable(GameObject* layer) {
  // The title and description start empty, and the panel receives both text pointers, so the same
  // popup can carry different messages.
  kit::PopupFrame frame = kit::Popup(layer, "NotAvailablePanel", "", {880.0f, 620.0f});
  auto* panel = frame.panel->AddComponent<NotAvailablePanel>();
  panel->header = frame.title;
  panel->closeButton = frame.close;
  panel->panel = frame.panel;
  panel->description = Label(frame.panel, "description", {0.0f, -40.0f}, {720.0f, 260.0f}, "", 50.0f);
  return panel;
}

// Cell of the furniture sheet. No component on it keeps pointers to its parts, so code that fills
// a cell has to reach them through the hierarchy. Changing the names or nesting of PriceHolder,
// Price, AdIcon or Owned can therefore break that code.
engine::PrefabPtr FurnitureButton() {
  return std::make_shared<engine::Prefab>(engine::Prefab{
      "FurnitureButton", [](GameObject& root) {
        root.transform().isRect = true;
        root.transform().rect.sizeDelta = {220.0f, 260.0f};
        ui::AddImage(&root, Color::White(),
                     RoundBox("furniture cell", {1.0f, 0.97f, 0.9f, 1.0f}, {0.95f, 0.85f, 0.7f, 1.0f}));
        ui::AddButton(&root);
        GameObject* holder =
            ui::CreateUIObject("PriceHolder", &root, ui::kBottom, ui::kBottom, {0.0f, 10.0f}, {200.0f, 70.0f});
        // With its pivot at the bottom, the holder stands 10 units above the cell's lower edge and
        // reaches up to 80.
        holder->transform().rect.pivot = {0.5f, 0.0f};
        ui::AddImage(holder, Color::White());
        Label(holder, "Price", {15.0f, 0.0f}, {150.0f, 64.0f}, "0", 42.0f, Color::White());
        // Lies over the price text in the same holder, and both start active. Whoever fills the
        // cell has to hide the one that does not apply.
        GameObject* ad = ui::CreateUIObject("AdIcon", holder, ui::kCenter, ui::kCenter, {0.0f, 0.0f}, {150.0f, 64.0f});
        Label(ad, "Text", {0.0f, 0.0f}, {150.0f, 64.0f}, "FREE AD", 36.0f, Color::White());
        // Takes the same band as the price holder: centred 85 below the middle of a 260 high cell,
        // it also runs from 10 to 80 above the lower edge. It is meant to replace the price, so it
        // starts hidden.
        GameObject* owned =
            ui::CreateUIObject("Owned", &root, ui::kCenter, ui::kCenter, {0.0f, -85.0f}, {200.0f, 70.0f});
        Label(owned, "Text", {0.0f, 0.0f}, {200.0f, 70.0f}, "OWNED", 42.0f, {0.2f, 0.6f, 0.2f, 1.0f});
        owned->SetActive(false);
      }});
}

FurniturePanel* BuildFurnitureSheet(GameObject* layer) {
  GameObject* holder = ui::CreateStretched("FurniturePanelHolder", layer);
  // Created before the screen so that it comes first among the holder's children, behind the
  // sheet.
  ui::CreateDim(holder, 0.3f)->gameObject()->SetActive(false);
  GameObject* screen = ui::CreateStretched("FurniturePanel", holder);
  auto* panel = screen->AddComponent<FurniturePanel>();
  panel->showAnim = false;
  // The sheet stands on the bottom of the screen area above the banner.
  GameObject* sheetArea = ui::CreateStretched("SheetArea", screen);
  sheetArea->AddComponent<SafeArea>();
  GameObject* sheet =
      ui::CreateUIObject("Sheet", sheetArea, ui::kBottom, ui::kBottom, {0.0f, 0.0f}, {1080.0f, kSheetHeight});
  // Replaces the fixed width of 1080 with a stretch from left to right. With the anchors apart
  // horizontally, a sizeDelta.x of 0 means exactly the parent's width, while the height stays at
  // kSheetHeight.
  sheet->transform().rect.anchorMin = {0.0f, 0.0f};
  sheet->transform().rect.anchorMax = {1.0f, 0.0f};
  sheet->transform().rect.sizeDelta = {0.0f, kSheetHeight};
  sheet->transform().rect.pivot = {0.5f, 0.0f};
  ui::AddImage(sheet, Color::White(), RoundBox("sheet", kit::kCream, {0.98f, 0.88f, 0.72f, 1.0f}, 270, 155, 30.0f));
  // Positions count from the sheet's centre: 620 * 0.5 - 70 = 240, which is 70 below its upper
  // edge. The close button uses the same height.
  Label(sheet, "Title", {0.0f, kSheetHeight * 0.5f - 70.0f}, {600.0f, 90.0f}, "FURNITURE", 60.0f);
  panel->closeButton = kit::MenuButton("closeBtn", sheet, {440.0f, kSheetHeight * 0.5f - 70.0f}, {110.0f, 110.0f},
                                       RoundBox("close", {1.0f, 0.45f, 0.4f, 1.0f}, {0.85f, 0.2f, 0.2f, 1.0f}), "X");
  ui::ScrollView view = ui::CreateScrollView("menu", sheet, {0.0f, -50.0f}, {1000.0f, 300.0f}, false);
  auto* row = view.content->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 26.0f;
  // The padding completes the height of the view: a 260 high cell plus 20 above and 20 below makes
  // 300.
  row->padding = {20.0f, 20.0f, 20.0f, 20.0f};
  panel->panel = sheet;
  panel->content = view.content;
  panel->menu = view.scroll;
  panel->buttonTemplate = FurnitureButton();
  panel->goldButton = RoundBox("price gold", {1.0f, 0.8f, 0.3f, 1.0f}, {0.9f, 0.6f, 0.1f, 1.0f}, 200, 70, 30.0f);
  panel->adsButton = RoundBox("price ads", {0.45f, 0.75f, 1.0f, 1.0f}, {0.2f, 0.45f, 0.85f, 1.0f}, 200, 70, 30.0f);
  // Only the dim and the screen are switched off. The holder stays active, so either of them can
  // be shown by itself.
  screen->SetActive(false);
  return panel;
}

// ---------------------------------------------------------------- outfit editor

engine::PrefabPtr OutfitItem() {
  // Unlike FurnitureButton, this cell stores its parts in a SkinHouseItem, so code that uses it
  // does not depend on child names.
  return std::make_shared<engine::Prefab>(engine::Prefab{
      "OutfitItem", [](GameObject& root) {
        root.transform().isRect = true;
        root.transform().rect.sizeDelta = {170.0f, 170.0f};
        auto* item = root.AddComponent<SkinHouseItem>();
        item->baseSprite =
            RoundBox("outfit cell", {1.0f, 0.97f, 0.9f, 1.0f}, {0.95f, 0.85f, 0.7f, 1.0f}, 170, 170, 40.0f);
        item->selectedSprite =
            RoundBox("outfit cell worn", {0.7f, 0.95f, 0.55f, 1.0f}, {0.35f, 0.75f, 0.3f, 1.0f}, 170, 170, 40.0f);
        // Needs baseSprite to be set already, because the cell starts with its normal face.
        ui::AddImage(&root, Color::White(), item->baseSprite);
        item->selfButton = ui::AddButton(&root);
        item->icon = ui::CreateImage("Icon", &root, {0.0f, 0.0f}, {130.0f, 130.0f});
        item->icon->raycastTarget = false;
        // A half transparent cover over the whole cell. It ignores taps, so a locked item can
        // still be pressed through it.
        engine::Image* locked =
            ui::CreateImage("Locked", &root, {0.0f, 0.0f}, {170.0f, 170.0f}, {0.2f, 0.15f, 0.1f, 0.45f});
        locked->raycastTarget = false;
        item->lockedIcon = locked->gameObject();
        GameObject* ad = ui::CreateUIObject("Ad", &root, ui::kCenter, ui::kCenter, {0.0f, -60.0f}, {120.0f, 44.0f});
        Label(ad, "Text", {0.0f, 0.0f}, {120.0f, 44.0f}, "AD", 34.0f, {0.2f, 0.45f, 0.85f, 1.0f});
        ad->SetActive(false);
        item->adsIcon = ad;
        item->notiIcon = kit::Badge(&root, {65.0f, 65.0f}, 44.0f);
      }});
}

engine::PrefabPtr OutfitPage() {
  return std::make_shared<engine::Prefab>(engine::Prefab{"OutfitPage", [](GameObject& root) {
                                                           root.transform().isRect = true;
                                                           ui::Stretch(&root);
                                                           auto* grid = root.AddComponent<engine::GridLayoutGroup>();
                                                           grid->cellSize = {170.0f, 170.0f};
                                                           grid->spacing = {16.0f, 16.0f};
                                                           grid->constraint =
                                                               engine::GridLayoutGroup::Constraint::FixedColumnCount;
                                                           // Four columns take 4 * 170 + 3 * 16 = 728 units,
                                                           // just inside the 740 wide content area made in
                                                           // BuildOutfitEditor. Four rows take the same height,
                                                           // so sixteen cells fit on a page; larger cells or
                                                           // gaps would spill over.
                                                           grid->constraintCount = 4;
                                                           grid->childAlignment = engine::TextAnchor::UpperCenter;
                                                         }});
}

engine::PrefabPtr PageDot() {
  return std::make_shared<engine::Prefab>(
      engine::Prefab{"PageDot", [](GameObject& root) {
                       root.transform().isRect = true;
                       root.transform().rect.sizeDelta = {30.0f, 30.0f};
                       ui::AddImage(&root, Color::White(), kit::Circle("page dot", {0.9f, 0.42f, 0.2f, 1.0f}, 30));
                     }});
}

// Builds the item details as a sibling of mainPanel, at the same centre and width, so the editor
// can swap one for the other. It starts hidden and its texts start empty.
void BuildOutfitInfo(SkinHousePanel& editor, GameObject* panel) {
  GameObject* info =
      ui::CreateUIObject("infoItemPopup", panel, ui::kCenter, ui::kCenter, {0.0f, -150.0f}, {820.0f, 900.0f});
  editor.itemNameTxt = Label(info, "itemNameTxt", {0.0f, 330.0f}, {760.0f, 90.0f}, "", 60.0f);
  editor.icon = ui::CreateImage("icon", info, {0.0f, 130.0f}, {240.0f, 240.0f});
  GameObject* bar = ui::CreateUIObject("Progress", info, ui::kCenter, ui::kCenter, {0.0f, -70.0f}, {640.0f, 50.0f});
  ui::AddImage(bar, {0.8f, 0.7f, 0.6f, 1.0f});
  // Has the same size as the bar behind it, so a full fill covers the bar exactly. The horizontal
  // fill method lets progress be shown through the fill amount without resizing the image.
  editor.processImg = ui::CreateImage("processImg", bar, {0.0f, 0.0f}, {640.0f, 50.0f}, {0.35f, 0.75f, 0.3f, 1.0f});
  editor.processImg->fillMethod = engine::FillMethod::Horizontal;
  editor.descriptionTxt = Label(info, "descriptionTxt", {0.0f, -170.0f}, {760.0f, 120.0f}, "", 46.0f);
  editor.buyFromShopBtn = kit::MenuButton("buyFromShopBtn", info, {0.0f, -320.0f}, {380.0f, 140.0f},
                                          GreenBox("to store", 380, 140), "STORE");
  info->SetActive(false);
  editor.infoItemPopup = info;
}

SkinHousePanel* BuildOutfitEditor(GameObject* layer) {
  kit::PopupFrame frame = kit::Popup(layer, "SkinHousePanel", "OUTFIT", {940.0f, 1380.0f});
  // Its top stays below the currency counters, which draw above the house's popups.
  frame.panel->transform().rect.anchoredPosition = {0.0f, -150.0f};
  auto* editor = frame.panel->AddComponent<SkinHousePanel>();
  editor->closeButton = frame.close;
  GameObject* preview =
      ui::CreateUIObject("Preview", frame.panel, ui::kTop, ui::kTop, {0.0f, -250.0f}, {300.0f, 250.0f});
  // Passes the editor's own capy, acc and tool fields to be filled in, so the editor can dress the
  // preview.
  kit::CapybaraFigures(preview, "Capybara", {0.0f, 0.0f}, {300.0f, 250.0f}, editor->capy, editor->acc, editor->tool);
  GameObject* grid =
      ui::CreateUIObject("mainPanel", frame.panel, ui::kCenter, ui::kCenter, {0.0f, -150.0f}, {820.0f, 1000.0f});
  editor->mainPanel = grid;
  GameObject* tabs = ui::CreateUIObject("Tabs", grid, ui::kTop, ui::kTop, {0.0f, -50.0f}, {820.0f, 100.0f});
  editor->activeTab = OrangeBox("tab on", 250, 100);
  // Must be set before the loop below, which gives every tab this inactive look. Marking the open
  // tab is left to the editor.
  editor->inactiveTab = RoundBox("tab off", {0.85f, 0.78f, 0.7f, 1.0f}, {0.7f, 0.6f, 0.5f, 1.0f}, 250, 100, 40.0f);
  static const char* kTabNames[kOutfitTabs] = {"SKINS", "HATS", "TOOLS"};
  static const char* kTabObjects[kOutfitTabs] = {"SkinTab", "HatTab", "ToolTab"};
  for (int t = 0; t < kOutfitTabs; ++t) {
    // Tabs are placed at x -270, 0 and 270; being 250 wide, they leave gaps of 20.
    engine::Button* tab = kit::MenuButton(kTabObjects[t], tabs, {-270.0f + 270.0f * static_cast<float>(t), 0.0f},
                                          {250.0f, 100.0f}, editor->inactiveTab, kTabNames[t], {}, 40.0f);
    editor->tabButtons.emplace_back(tab);
    // Each tab adds one button and one badge in the same pass, so tabButtons and tabNotis share
    // their indices.
    GameObject* dot = kit::Badge(tab->gameObject(), {110.0f, 40.0f}, 40.0f);
    dot->SetActive(false);
    editor->tabNotis.emplace_back(dot);
  }
  GameObject* pages = ui::CreateUIObject("content", grid, ui::kCenter, ui::kCenter, {0.0f, 10.0f}, {740.0f, 740.0f});
  editor->content = pages;
  editor->itemTemplate = OutfitItem();
  editor->pageTemplate = OutfitPage();
  editor->pagePoint = PageDot();
  GameObject* dots = ui::CreateUIObject("navigator", grid, ui::kBottom, ui::kBottom, {0.0f, 50.0f}, {400.0f, 40.0f});
  // Centres the page dots in the row. Nine dots of 30 with gaps of 16 take 398 of the 400 units; a
  // tenth would run over.
  auto* row = dots->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 16.0f;
  row->childAlignment = engine::TextAnchor::MiddleCenter;
  editor->navigator = dots;
  // The page buttons count from the centre of the 1000 high grid and the navigator from its bottom
  // edge. Here -450 is 50 above that edge, so arrows and dots share one line.
  editor->previousPageButton =
      kit::MenuButton("prevPageBtn", grid, {-330.0f, -450.0f}, {120.0f, 90.0f}, OrangeBox("page prev", 120, 90), "<");
  editor->nextPageButton =
      kit::MenuButton("nextPageBtn", grid, {330.0f, -450.0f}, {120.0f, 90.0f}, OrangeBox("page next", 120, 90), ">");
  BuildOutfitInfo(*editor, frame.panel);
  return editor;
}

// ---------------------------------------------------------------- counters

void BuildCounters(HouseUIController& houseUI) {
  GameObject* layer = ui::CreateCanvas("HouseCurrencyCanvas", kCurrencyOrder);
  GameObject* area = ui::CreateStretched("SafeArea", layer);
  area->AddComponent<SafeArea>();
  // The controller's object was created without a parent. It joins the counter canvas here while
  // still inactive, so it does not wake before BuildHouse activates it.
  houseUI.gameObject()->SetParent(area, false);
  auto pill = [](const std::string& name) {
    return RoundBox(name, {0.36f, 0.24f, 0.15f, 0.85f}, {0.25f, 0.16f, 0.1f, 0.85f}, 320, 110, 50.0f);
  };
  GameObject* gold = Anchored("goldHolder", area, ui::kTopRight, {-190.0f, -110.0f}, {320.0f, 110.0f});
  // The counters draw over the popups, so their background must let taps through.
  ui::AddImage(gold, Color::White(), pill("house gold pill"))->raycastTarget = false;
  houseUI.goldIcon =
      ui::CreateImage("GoldIcon", gold, {-118.0f, 0.0f}, {90.0f, 90.0f}, Color::White(), CoinPicture())->gameObject();
  houseUI.goldText = Label(gold, "goldText", {38.0f, 0.0f}, {210.0f, 90.0f}, "0", 58.0f, kGold);
  houseUI.goldHolder = gold;
  // Two markers for the ice cream counter: its place on screen and its place beyond the right
  // edge. The holder starts at the hidden one: centred 260 past the edge and 320 wide, its left
  // side is still 100 outside.
  houseUI.iceCreamOrigin = Anchored("iceCreamOrigin", area, ui::kTopRight, {-190.0f, -240.0f}, {10.0f, 10.0f});
  houseUI.iceCreamHidden = Anchored("iceCreamHidden", area, ui::kTopRight, {260.0f, -240.0f}, {10.0f, 10.0f});
  GameObject* iceCream = Anchored("iceCreamHolder", area, ui::kTopRight, {260.0f, -240.0f}, {320.0f, 110.0f});
  ui::AddImage(iceCream, Color::White(), pill("house ice cream pill"))->raycastTarget = false;
  houseUI.iceCreamIcon =
      ui::CreateImage("IceCreamIcon", iceCream, {-118.0f, 0.0f}, {90.0f, 90.0f}, Color::White(), IceCreamPicture())
          ->gameObject();
  houseUI.iceCreamText =
      Label(iceCream, "iceCreamText", {38.0f, 0.0f}, {210.0f, 90.0f}, "0", 58.0f, {1.0f, 0.75f, 0.85f, 1.0f});
  houseUI.iceCreamHolder = iceCream;
  // Passes the function itself, not its result, so the picture is fetched when an icon is built.
  houseUI.goldIconTemplate = FlyingIcon("FlyingHouseGold", CoinPicture);
  houseUI.iceCreamIconTemplate = FlyingIcon("FlyingIceCream", IceCreamPicture);
}

// Connects the general UI to the house without either side holding a pointer. Each hook looks up
// HouseUIController::Instance when it is called and does nothing if there is none, so the hooks
// may outlive the house. The assignment replaces the whole set of hooks at once.
void ConnectHooks(UIController& controller) {
  controller.house = {
      .setShowingHouse =
          [](bool shown) {
            if (HouseUIController* houseUI = HouseUIController::Instance.get()) houseUI->SetShowingHouse(shown);
          },
      .iceCreamGained =
          [](GameObject* from) {
            HouseUIController* houseUI = HouseUIController::Instance.get();
            if (!houseUI) return;
            houseUI->IceCreamChangeEffect(from, houseUI->iceCreamIcon.get(), 1.0f, 1, houseUI->iceCreamText.get(),
                                          nullptr, 1);
          },
      .refreshOutfits =
          [] {
            HouseUIController* houseUI = HouseUIController::Instance.get();
            // Outfit buttons are reset only after the panel has been initialized; an earlier
            // request is dropped, not queued.
            if (houseUI && houseUI->skinHousePanel && houseUI->skinHousePanel->initialized) {
              houseUI->skinHousePanel->ResetButtonState();
            }
          },
  };
}

}  // namespace

// Builds everything in a fixed order: inactive controllers, then widgets, then hooks, then
// activation. Later builders use what earlier ones stored, so new widgets belong before the
// activation at the end.
void BuildHouse(UIController& controller, GameObject* houseLayer) {
  // Local to this call and destroyed on return, so nothing built from it may keep a reference to
  // it. The floors take only the ids they need.
  std::vector<FurnitureData> catalogue = CapyHouseController::LoadFurnitureCatalogue();
  // Both controllers wake only once their references are set.
  GameObject* root = GameObject::Create("HouseControllers");
  root->SetActive(false);
  auto* house = root->AddComponent<CapyHouseController>();
  house->capyPreset = ResidentPreset();
  GameObject* uiObject = ui::CreateUIObject("HouseUIController", nullptr);
  uiObject->SetActive(false);
  auto* houseUI = uiObject->AddComponent<HouseUIController>();

  GameObject* area = ui::CreateStretched("HouseSafeArea", houseLayer);
  area->AddComponent<SafeArea>();
  BuildHouseView(*houseUI, *house, area, catalogue);
  houseUI->mainHousePanel = BuildMainPanel(area);
  // The sheet and popups are children of houseLayer rather than of the safe area, so their
  // full-screen parts can cover the whole layer. They are created after the house view and
  // therefore come later among the layer's children.
  houseUI->furniturePanel = BuildFurnitureSheet(houseLayer);
  houseUI->skinHousePanel = BuildOutfitEditor(houseLayer);
  houseUI->collectRentPanel = BuildCollectRent(houseLayer);
  houseUI->unlockCapybaraPanel = BuildUnlockCapybara(houseLayer);
  houseUI->notAvailablePanel = BuildNotAvailable(houseLayer);
  BuildCounters(*houseUI);
  ConnectHooks(controller);
  // The interface controller is activated before the house controller, so it is already awake when
  // the other wakes. Swapping the two lines would reverse that.
  uiObject->SetActive(true);
  root->SetActive(true);
}
