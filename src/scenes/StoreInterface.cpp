/*
 * Builds the store screen: a floor with the trading machine and the capybara on it, two offer
 * buttons below and a header on top. BuildStore creates the StorePanel before calling the
 * builders, because they store in its fields the objects it works with. The order of the builders
 * is also the drawing order, from the stage at the back to the header in front. The screen starts
 * hidden and is reached through the controller's storePanel, which the skin shop uses too.
 */
#include "scenes/StoreInterface.h"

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
#include "modes/StorePanel.h"
#include "scenes/InterfaceKit.h"
#include "ui/NotifiBtn.h"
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

// The stage, in canvas units from the bottom of the screen area above the banner: the
// capybara and the machine stand on the floor line, the two offers sit below it.
constexpr float kFloorY = StorePanel::kCharacterY;
constexpr Vec2 kMachineSize{640.0f, 896.0f};
constexpr float kMachineX = -210.0f;
constexpr Vec2 kCharacterSize{300.0f, 250.0f};
constexpr Vec2 kOfferSize{440.0f, 230.0f};
constexpr float kOfferY = 180.0f;
// Offers 440 wide at 250 to either side run from 30 to 470 units off the middle, with 60 units
// between them. Centred at 180, they reach from 65 to 295 above the bottom.
constexpr float kOfferX = 250.0f;

// A generated picture, or a painted stand-in until the picture exists.
engine::Sprite Picture(const std::string& name, const engine::Sprite& standIn) {
  engine::Sprite picture = engine::Sprite::Load("UI/" + name);
  return picture.empty() ? standIn : picture;
}

engine::Sprite Coin() { return Picture("coin", kit::Circle("coin stand-in", kGold, 96)); }

engine::Sprite Backdrop() {
  static constexpr Color kTop{0.99f, 0.86f, 0.74f, 1.0f};
  static constexpr Color kBottom{0.93f, 0.66f, 0.55f, 1.0f};
  // The colour depends on the row alone, so 4 columns are enough for a picture stretched over the
  // screen. Dividing by 255 makes the last row exactly kBottom.
  return engine::Sprite::Paint("store backdrop", 4, 256,
                               [](int, int y) { return engine::Lerp(kTop, kBottom, static_cast<float>(y) / 255.0f); });
}

GameObject* Anchored(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  // One anchor for both corners ties the object to a point and makes size its real size. The pivot
  // chooses which part of it lands on position: {0.5, 0} stands it on its lower edge.
  GameObject* object = ui::CreateUIObject(name, parent, anchor, anchor, position, size);
  object->transform().rect.pivot = pivot;
  return object;
}

void PlaceAt(engine::Component* component, Vec2 anchor, Vec2 position) {
  engine::Transform& t = component->transform();
  // Moves a button that was built at the origin to another anchor and leaves its size alone.
  t.rect.anchorMin = t.rect.anchorMax = anchor;
  t.rect.anchoredPosition = position;
}

void BuildHeader(StorePanel& store, GameObject* area) {
  engine::Button* back =
      kit::MenuButton("backBtn", area, {0.0f, 0.0f}, {220.0f, 120.0f},
                      RoundBox("store back", {1.0f, 0.62f, 0.35f, 1.0f}, {0.9f, 0.42f, 0.2f, 1.0f}, 220, 130, 50.0f),
                      "BACK", {}, 48.0f);
  PlaceAt(back, ui::kTopLeft, {150.0f, -110.0f});
  store.backBtn = back;
  store.backButton = back;

  GameObject* title = Anchored("Title", area, ui::kTop, {0.5f, 0.5f}, {0.0f, -110.0f}, {360.0f, 120.0f});
  Label(title, "Text", {0.0f, 0.0f}, {360.0f, 120.0f}, "STORE", 76.0f, Color::White());

  // The coin comes first: the ad's coins fly to the first child of the gold label's parent.
  GameObject* gold = Anchored("Gold", area, ui::kTopRight, {0.5f, 0.5f}, {-190.0f, -110.0f}, {320.0f, 110.0f});
  // The pill is a component of Gold itself, not a child, so the icon stays the first child. The
  // label must remain a direct child of Gold for the coins to find that icon.
  ui::AddImage(gold, Color::White(),
               RoundBox("store gold pill", {0.36f, 0.24f, 0.15f, 0.85f}, {0.25f, 0.16f, 0.1f, 0.85f}, 320, 110, 50.0f));
  ui::CreateImage("GoldIcon", gold, {-118.0f, 0.0f}, {90.0f, 90.0f}, Color::White(), Coin());
  store.goldTxt = Label(gold, "goldTxt", {38.0f, 0.0f}, {210.0f, 90.0f}, "0", 58.0f, kGold);

  GameObject* hint = Anchored("Hint", area, ui::kTop, {0.5f, 0.5f}, {0.0f, -270.0f}, {900.0f, 80.0f});
  Label(hint, "Text", {0.0f, 0.0f}, {900.0f, 80.0f}, "Trade gold for a surprise skin!", 46.0f, kInk);
}

void BuildStage(StorePanel& store, GameObject* area) {
  GameObject* floor = Anchored("Floor", area, ui::kBottom, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, kFloorY + 20.0f});
  // Stretching the anchors along the lower edge turns the width of 0 into the full width of the
  // area. The height goes 20 units past the floor line, so the figures stand slightly inside the
  // floor and not on its rim.
  floor->transform().rect.anchorMin = {0.0f, 0.0f};
  floor->transform().rect.anchorMax = {1.0f, 0.0f};
  ui::AddImage(floor, {0.62f, 0.4f, 0.27f, 1.0f});

  GameObject* machine = Anchored("Machine", area, ui::kBottom, {0.5f, 0.0f}, {kMachineX, kFloorY}, kMachineSize);
  store.anim = kit::AddFigure(machine, "machine", "default", "no_start", false);

  // Created after the machine, so it draws in front. Its start and the floor line come from
  // StorePanel's constants, which keeps the layout in step with the panel.
  GameObject* capybara =
      Anchored("Character", area, ui::kBottom, {0.5f, 0.0f}, {StorePanel::kCharacterStartX, kFloorY}, kCharacterSize);
  store.character = kit::AddFigure(capybara, "capybara", PlayerData::kStartingSkin, "run");
}

// The trade: its caption over the price with a coin.
void BuildTradeButton(StorePanel& store, GameObject* area) {
  engine::Sprite look = RoundBox("store trade", {0.55f, 0.9f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.2f, 1.0f}, 440, 230, 70.0f);
  engine::Button* trade = kit::MenuButton("tradeBtn", area, {0.0f, 0.0f}, kOfferSize, look, "");
  PlaceAt(trade, ui::kBottom, {-kOfferX, kOfferY});
  Label(trade->gameObject(), "Caption", {0.0f, 45.0f}, {420.0f, 80.0f}, "TRADE", 66.0f, Color::White());
  GameObject* price =
      ui::CreateUIObject("Price", trade->gameObject(), ui::kCenter, ui::kCenter, {0.0f, -50.0f}, {300.0f, 80.0f});
  // The coin covers -130 to -60 and the label -60 to 130, so the pair is centred as a whole.
  ui::CreateImage("Coin", price, {-95.0f, 0.0f}, {70.0f, 70.0f}, Color::White(), Coin());
  store.priceTxt = Label(price, "priceTxt", {35.0f, 0.0f}, {190.0f, 80.0f}, "0", 58.0f, Color::White());
  store.tradeBtn = trade;
}

// The ad gift: its badge first, then the amount with the ad mark, or the cool-down in its place.
void BuildWatchAdsButton(StorePanel& store, GameObject* area) {
  GameObject* object = Anchored("watchAdsBtn", area, ui::kBottom, {0.5f, 0.5f}, {kOfferX, kOfferY}, kOfferSize);
  engine::Image* image =
      ui::AddImage(object, Color::White(),
                   RoundBox("store ads", {0.45f, 0.75f, 1.0f, 1.0f}, {0.2f, 0.45f, 0.85f, 1.0f}, 440, 230, 70.0f));
  kit::Badge(object, {kOfferSize.x * 0.5f - 20.0f, kOfferSize.y * 0.5f - 20.0f}, 64.0f);
  Label(object, "Caption", {0.0f, 45.0f}, {420.0f, 80.0f}, "FREE GOLD", 56.0f, Color::White());

  // Groups the ad mark, coin and amount so that one switch hides all three; the cool-down label
  // sits at the same height and starts hidden.
  GameObject* info =
      ui::CreateUIObject("infoHolder", object, ui::kCenter, ui::kCenter, {0.0f, -50.0f}, {360.0f, 80.0f});
  engine::Sprite adMark = Picture(
      "ad_mark", RoundBox("ad mark stand-in", {1.0f, 0.85f, 0.3f, 1.0f}, {0.95f, 0.6f, 0.1f, 1.0f}, 120, 80, 24.0f));
  ui::CreateImage("AdMark", info, {-130.0f, 0.0f}, {96.0f, 64.0f}, Color::White(), adMark);
  ui::CreateImage("Coin", info, {-40.0f, 0.0f}, {70.0f, 70.0f}, Color::White(), Coin());
  store.amountAdsTxt = Label(info, "amountAdsTxt", {80.0f, 0.0f}, {170.0f, 80.0f}, "0", 58.0f, Color::White());
  store.infoHolder = info;

  store.cdTxt = Label(object, "cdTxt", {0.0f, -50.0f}, {400.0f, 80.0f}, "", 58.0f, Color::White());
  store.cdTxt->gameObject()->SetActive(false);

  // The button is put together by hand because it has to be a NotifiBtn, so its target picture
  // must be linked here.
  auto* button = object->AddComponent<NotifiBtn>();
  button->targetGraphic = image;
  store.watchAdsBtn = button;
}

}  // namespace

void BuildStore(UIController& controller, GameObject* popupLayer) {
  GameObject* holder = ui::CreateStretched("StorePanelHolder", popupLayer);
  // The dim is a sibling of the screen, so the two are switched separately. Both start off while
  // their holder stays on.
  ui::CreateDim(holder, 0.5f)->gameObject()->SetActive(false);
  GameObject* screen = ui::CreateStretched("StorePanel", holder);
  ui::AddImage(screen, Color::White(), Backdrop());
  // Everything stands above the banner once it shows.
  GameObject* area = ui::CreateStretched("StoreArea", screen);
  area->AddComponent<SafeArea>();
  auto* store = screen->AddComponent<StorePanel>();
  BuildStage(*store, area);
  BuildTradeButton(*store, area);
  BuildWatchAdsButton(*store, area);
  // Last, so the ad's coins, which fly under the gold icon, draw above everything else.
  BuildHeader(*store, area);
  screen->SetActive(false);
  controller.storePanel = store;
}
