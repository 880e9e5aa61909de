/*
 * Turns the furniture data of the house into shop buttons and carries a click on one through to an
 * owned piece. Init builds the buttons once and files their parts in five parallel lists, indexed
 * by furniture entry and then by piece id; Show slides the sheet up and leaves just the chosen
 * floor's buttons active. A click reaches BuyPiece, which asks for a rewarded ad or gold, and
 * AddPiece then writes the record, updates the floor and calls ResetButtonState. Button states are
 * derived from the house record each time, so the record has to change before they are refreshed.
 */
#include "house/FurniturePanel.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/RectLayout.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "house/CapyHouseController.h"
#include "house/Floor.h"
#include "house/HouseUIController.h"
#include "house/NotAvailablePanel.h"
#include "services/AdsController.h"

namespace {

// Gives null when the object is null or has too few children, so a template lacking a part leaves
// a null entry that later code skips.
template <typename T>
T* ChildComponent(engine::GameObject* object, std::size_t index) {
  return object && object->childCount() > index ? object->GetChild(index)->GetComponent<T>() : nullptr;
}

engine::GameObject* Child(engine::GameObject* object, std::size_t index) {
  return object && object->childCount() > index ? object->GetChild(index) : nullptr;
}

}  // namespace

void FurniturePanel::Awake() {
  // Show calls Awake directly as well, so this flag keeps the close handler from being added
  // twice, which would run OnCloseClicked twice for one click.
  if (listening_) return;
  listening_ = true;
  backButton = closeButton;
  if (closeButton) closeButton->onClick.AddListener([this] { OnCloseClicked(); });
}

void FurniturePanel::Init() {
  CapyHouseController* house = CapyHouseController::Instance.get();
  // The flag is set only after these checks pass, so a call made before the house exists builds
  // nothing and a later call can still do the work.
  if (initialized_ || !house || !buttonTemplate || !content) return;
  initialized_ = true;
  // Entries follow the order of furnitureData, while each button carries core.floor. Show and the
  // ad callback look buttons up by floor number, so both numbers have to agree.
  for (std::size_t entry = 0; entry < house->furnitureData.size(); ++entry) {
    buttonDictionary.emplace_back();
    priceTextDictionary.emplace_back();
    priceHolderDictionary.emplace_back();
    adsIconDictionary.emplace_back();
    ownedIconDictionary.emplace_back();
    FurnitureData& core = house->furnitureData[entry];
    const std::vector<int>& ids = core.furnitureIds();
    const std::vector<int>& prices = core.furniturePrices();
    // Ids and prices are parallel lists: prices must hold at least as many values as ids.
    for (std::size_t piece = 0; piece < ids.size(); ++piece) {
      AddButton(static_cast<int>(entry), ids[piece], prices[piece], core.floor);
    }
  }
}

void FurniturePanel::AddButton(int entry, int id, int price, int floor) {
  engine::GameObject* object = engine::Instantiate(*buttonTemplate, content.get());
  object->SetName("Furniture" + std::to_string(id));
  auto* button = object->GetComponent<engine::Button>();
  if (auto* image = object->GetComponent<engine::Image>()) {
    // An empty sprite leaves the template's own picture in place.
    if (engine::Sprite icon = CapyHouseController::Instance->FurnitureSprite(id); !icon.empty()) image->sprite = icon;
  }
  if (button) button->onClick.AddListener([this, id, price, floor] { BuyPiece(id, price, floor); });
  // The child positions used here are the layout described at buttonTemplate; reordering the
  // template's children breaks these lookups.
  engine::GameObject* holder = Child(object, 0);
  buttonDictionary[entry][id] = button;
  priceHolderDictionary[entry][id] = holder ? holder->GetComponent<engine::Image>() : nullptr;
  priceTextDictionary[entry][id] = ChildComponent<engine::Text>(holder, 0);
  adsIconDictionary[entry][id] = Child(holder, 1);
  ownedIconDictionary[entry][id] = Child(object, 1);
}

// Refuses a floor outside the record and a piece already owned before any ad or payment starts.
// AddPiece does no range check of its own and relies on this one.
void FurniturePanel::BuyPiece(int id, int price, int floor) {
  CapyHouseController* house = CapyHouseController::Instance.get();
  if (!house || floor < 0 || floor >= static_cast<int>(house->capyHouseData.floorsData.size())) return;
  const std::vector<int>& owned = house->capyHouseData.floorsData[floor].unlockedFurnitures;
  if (std::find(owned.begin(), owned.end(), id) != owned.end()) return;
  // Prices 0 and 1 mean an ad, and 2 is the lowest price paid in gold. ResetButtonState uses the
  // same limit for the button's look, so the two must change together.
  if (price < 2) {
    // The callback runs after the ad, when the panel may be gone, so it holds a Ref and tests it
    // before touching any member.
    engine::Ref<FurniturePanel> self(this);
    AdsController::Instance()->ShowRewarded([self, id, floor](bool watched) {
      if (!self || !watched) return;
      HouseUIController* ui = HouseUIController::Instance.get();
      engine::Ref<engine::Button> button;
      if (floor < static_cast<int>(self->buttonDictionary.size())) button = self->buttonDictionary[floor][id];
      // The piece is in the record before the ice cream's notification saves it.
      self->AddPiece(id, floor);
      // The ad also earns one ice cream, shown as a single icon flying from the button to the
      // counter. With a null button nothing flies and the counter starts counting at once.
      if (ui) {
        ui->IceCreamChangeEffect(button ? button->gameObject() : nullptr, ui->iceCreamIcon.get(), 1.0f, 1,
                                 ui->iceCreamText.get(), nullptr, 1);
      }
    });
    return;
  }
  DataManager* player = DataManager::Instance();
  // Gold equal to the price is enough: 300 gold buys a piece at 300 and leaves 0.
  if (!player || player->Gold() < price) {
    HouseUIController* ui = HouseUIController::Instance.get();
    if (ui && ui->notAvailablePanel) ui->notAvailablePanel->Show(NotAvailablePanel::kOutOfGold);
    return;
  }
  AddPiece(id, floor);
  player->SetGold(player->Gold() - price);
}

void FurniturePanel::AddPiece(int id, int floor) {
  CapyHouseController* house = CapyHouseController::Instance.get();
  if (!house) return;
  // The record comes first because ResetButtonState reads it to decide which pieces are bought.
  house->capyHouseData.floorsData[floor].unlockedFurnitures.push_back(id);
  // The record may cover a floor that has no Floor object in the scene; the piece is then just
  // recorded.
  if (floor < house->FloorCount() && house->floors[floor]) house->floors[floor]->UnlockFurniture(id);
  ResetButtonState();
}

void FurniturePanel::Show(int floor, engine::GameObject* floorRect) {
  // Makes sure the close handler is attached even if the panel is shown before the engine has
  // woken it.
  Awake();
  BasePanel::Show();
  floor_ = floor;
  // The close button stays hidden until the rise ends, so the sheet cannot be closed through it
  // halfway up.
  if (closeButton) closeButton->gameObject()->SetActive(false);
  float height = panel ? panel->transform().rect.sizeDelta.y : 0.0f;
  if (panel) {
    // Starts the sheet lower by its own height: with a height of 600 it moves from -600 to 0 in
    // kRiseSeconds.
    panel->transform().rect.anchoredPosition = {0.0f, -height};
    engine::Ref<engine::Button> close = closeButton;
    engine::tween::AnchorPosY(panel.get(), 0.0f, kRiseSeconds).OnComplete([close] {
      if (close) close->gameObject()->SetActive(true);
    });
  }
  // The sheet's height is passed along so that the house view can place the floor above the area
  // the sheet covers.
  if (HouseUIController* ui = HouseUIController::Instance.get()) ui->MoveFloorView(floor, floorRect, height);
  for (std::size_t entry = 0; entry < buttonDictionary.size(); ++entry) {
    for (auto& [id, button] : buttonDictionary[entry]) {
      if (button) button->gameObject()->SetActive(static_cast<int>(entry) == floor);
    }
  }
  ResetButtonState();
  if (menu) menu->SetVerticalNormalizedPosition(1.0f);
}

void FurniturePanel::ResetButtonState() {
  CapyHouseController* house = CapyHouseController::Instance.get();
  if (!house) return;
  // The record and the built buttons can differ in length, so only entries present in both are
  // visited. Before Init there are no buttons and the loop does nothing.
  std::size_t entries = std::min(buttonDictionary.size(), house->capyHouseData.floorsData.size());
  for (std::size_t entry = 0; entry < entries; ++entry) {
    FurnitureData& core = house->furnitureData[entry];
    const std::vector<int>& owned = house->capyHouseData.floorsData[entry].unlockedFurnitures;
    const std::vector<int>& ids = core.furnitureIds();
    const std::vector<int>& prices = core.furniturePrices();
    for (std::size_t piece = 0; piece < ids.size(); ++piece) {
      int id = ids[piece];
      int price = prices[piece];
      bool bought = std::find(owned.begin(), owned.end(), id) != owned.end();
      // Looking up an unknown id in the map adds a null entry, which the test then skips.
      if (auto& button = buttonDictionary[entry][id]) button->interactable = !bought;
      if (auto& holder = priceHolderDictionary[entry][id]) {
        // The holder is the parent of the price label and ad icon, so hiding it for a bought piece
        // hides both, whatever their own state is set to below.
        holder->gameObject()->SetActive(!bought);
        holder->sprite = price > 1 ? goldButton : adsButton;
      }
      if (auto& label = priceTextDictionary[entry][id]) {
        label->text = std::to_string(price);
        label->gameObject()->SetActive(price > 1);
      }
      if (auto& ad = adsIconDictionary[entry][id]) ad->SetActive(price < 2);
      if (auto& mark = ownedIconDictionary[entry][id]) mark->SetActive(bought);
    }
  }
}

// ResetFloorView undoes the padding and scrolling that Show requested through MoveFloorView.
void FurniturePanel::OnCloseClicked() {
  Hide();
  if (HouseUIController* ui = HouseUIController::Instance.get()) ui->ResetFloorView();
}

void FurniturePanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("floor", floor_);
  inspector.Field("closeShown", closeButton && closeButton->gameObject()->activeSelf());
  int shown = 0;
  int owned = 0;
  // Before the first Show floor_ is -1, and both counts are reported as 0.
  if (floor_ >= 0 && floor_ < static_cast<int>(ownedIconDictionary.size())) {
    for (auto& [id, mark] : ownedIconDictionary[floor_]) {
      ++shown;
      if (mark && mark->activeSelf()) ++owned;
    }
  }
  inspector.Field("buttons", shown);
  inspector.Field("owned", owned);
}
