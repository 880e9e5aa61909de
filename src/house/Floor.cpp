/*
 * Runs one floor of the house: its locked, buyable and bought looks, its residents and furniture,
 * and the signal that rent has grown. InitFloor ties the floor to its catalogue entry and its
 * stored record, and rebuilds the room from the record. Purchases change that same record first
 * and then the scene, so a save made during a purchase includes it. Each frame a bought floor
 * re-sorts its contents by height and compares the elapsed rent units with the last count it
 * signalled.
 */
#include "house/Floor.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "house/CapyHouseController.h"
#include "house/CapyIndoor.h"
#include "house/FurniturePanel.h"
#include "house/HouseUIController.h"
#include "house/MainHousePanel.h"
#include "house/NotAvailablePanel.h"
#include "house/UnlockCapybaraPanel.h"

namespace {

constexpr engine::Color kAffordable{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kTooDear{1.0f, 0.0f, 0.0f, 1.0f};

CapyHouseController* House() { return CapyHouseController::Instance.get(); }
HouseUIController* HouseUI() { return HouseUIController::Instance.get(); }

// Does nothing when the house UI or its panel is missing.
void ShowNotAvailable(int type) {
  if (HouseUIController* ui = HouseUI(); ui && ui->notAvailablePanel) ui->notAvailablePanel->Show(type);
}

}  // namespace

void Floor::Awake() {
  if (!floorRect) floorRect = gameObject();
  if (unlockButton) unlockButton->onClick.AddListener([this] { OnUnlockClicked(); });
  if (addCapybaraButton) addCapybaraButton->onClick.AddListener([this] { OnAddCapybaraClicked(); });
  if (addFurnitureButton) addFurnitureButton->onClick.AddListener([this] { OnAddFurnitureClicked(); });
}

// Both pointers are kept, not copied, so the catalogue and floorsData must not be resized or freed
// while the floor uses them.
void Floor::InitFloor(FurnitureData* core, FloorData* floorData, engine::PrefabPtr capyPreset) {
  coreData = core;
  data = floorData;
  preset = std::move(capyPreset);
  UpdateCapyAmountText();
  UpdatePriceText();
  // A locked floor has nothing to rebuild. The visible phase is not set here; the caller does that
  // through TogglePhase.
  if (!data->unlocked) return;
  // UnlockCapybara only builds the scene object; adding to the record there would break this loop
  // over the same list.
  for (const IndoorCapyData& capy : data->unlockedCapybaras) UnlockCapybara(capy);
  for (int id : data->unlockedFurnitures) UnlockFurniture(id);
  ShowCapyRoom();
}

// The locked root shows for every phase but kUnlocked, while its children are hidden for
// kLockedAway. A floor that is not yet on offer therefore shows the bare root, and a buyable one
// shows the root with its children.
void Floor::TogglePhase(int type) {
  phase_ = type;
  if (lockedPhase) {
    lockedPhase->SetActive(type != kUnlocked);
    for (std::size_t i = 0; i < lockedPhase->childCount(); ++i)
      lockedPhase->GetChild(i)->SetActive(type != kLockedAway);
  }
  if (unlockedPhase) unlockedPhase->SetActive(type == kUnlocked);
}

void Floor::UpdatePriceText() {
  CapyHouseController* house = House();
  if (!priceText || !coreData || !house) return;
  // The shown balance stops at the cost: with a cost of 5, a balance of 7 reads "5/5" in white and
  // a balance of 3 reads "3/5" in red. The inner max keeps the upper bound from falling below the
  // lower one, which std::clamp does not allow.
  int balance = std::clamp(house->IceCream(), 0, std::max(coreData->unlockCost, 0));
  priceText->text = std::to_string(balance) + "/" + std::to_string(coreData->unlockCost);
  priceText->color = house->IceCream() >= coreData->unlockCost ? kAffordable : kTooDear;
}

void Floor::UpdateCapyAmountText() {
  if (capyAmountText && data && coreData) {
    capyAmountText->text = std::to_string(capybaras.size()) + "/" + std::to_string(coreData->capy);
  }
}

// Counts residents in the record, not scene objects, so call it after the record has changed.
void Floor::ShowCapyRoom() {
  bool room = data && coreData && static_cast<int>(data->unlockedCapybaras.size()) < coreData->capy;
  if (addCapybaraButton) addCapybaraButton->interactable = room;
  if (addCapyIcon) addCapyIcon->SetActive(room);
}

void Floor::OnUnlockClicked() {
  CapyHouseController* house = House();
  if (!house || !data || !coreData || data->unlocked) return;
  if (house->IceCream() < coreData->unlockCost) {
    ShowNotAvailable(NotAvailablePanel::kOutOfIceCream);
    return;
  }
  if (HouseUIController* ui = HouseUI(); ui && ui->mainHousePanel) ui->mainHousePanel->UpdateUI(true);
  // Rent counts from the purchase, so the time the floor stood locked earns nothing.
  data->rentStartTime = house_time::Now();
  // The record is marked bought before the balance changes, so the save the change
  // triggers already holds the bought floor.
  data->unlocked = true;
  lastTriggerCount = 0;
  house->SetIceCream(house->IceCream() - coreData->unlockCost);
  TogglePhase(kUnlocked);
  ShowCapyRoom();
  house->UpdateFloorsPrices();
  // Buying floor 2 puts floor 3 on offer. The lookup relies on floorsData having an entry for
  // every floor object.
  int next = data->id + 1;
  if (next < house->FloorCount() && house->floors[next] && !house->capyHouseData.floorsData[next].unlocked) {
    house->floors[next]->TogglePhase(kBuyable);
  }
}

// The price rises by one step per resident: with a capyCost of 100 and two residents it is 100
// plus two steps.
int Floor::NextCapyPrice() const {
  int residents = data ? static_cast<int>(data->unlockedCapybaras.size()) : 0;
  return (coreData ? coreData->capyCost : 0) + kCapyPriceStep * residents;
}

void Floor::OnAddCapybaraClicked() {
  if (!data || !coreData || static_cast<int>(data->unlockedCapybaras.size()) >= coreData->capy) return;
  int price = NextCapyPrice();
  HouseUIController* ui = HouseUI();
  if (!ui || !ui->unlockCapybaraPanel) return;
  engine::Ref<Floor> self(this);
  // The price is captured when the popup opens, so the buyer pays what was shown. Room and gold
  // are checked again in BuyCapybara, since both may have changed by then.
  ui->unlockCapybaraPanel->Show(price, [self, price] {
    if (self) self->BuyCapybara(price);
  });
}

void Floor::BuyCapybara(int price) {
  DataManager* player = DataManager::Instance();
  if (!player || !data || static_cast<int>(data->unlockedCapybaras.size()) >= coreData->capy) return;
  if (player->Gold() < price) {
    ShowNotAvailable(NotAvailablePanel::kOutOfGold);
    return;
  }
  IndoorCapyData capy;
  // The size before the push is the new id, so residents are numbered 0, 1, 2 and so on within the
  // floor.
  capy.id = static_cast<int>(data->unlockedCapybaras.size());
  // Recorded before the object is built, so that ChangeOutfit can find the stored entry by its id.
  data->unlockedCapybaras.push_back(capy);
  UnlockCapybara(capy);
  ShowCapyRoom();
  player->SetGold(player->Gold() - price);
}

void Floor::UnlockCapybara(const IndoorCapyData& capyData) {
  if (!preset || !playground) return;
  engine::GameObject* clone = engine::Instantiate(*preset, playground.get());
  clone->SetName("Capy" + std::to_string(data ? data->id : 0) + "_" + std::to_string(capyData.id));
  clone->SetActive(true);
  clone->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  auto* capy = clone->GetComponent<CapyIndoor>();
  if (!capy) return;
  // The data and floor number must be set before ChangeOutfit, which uses both to look up the
  // record.
  capy->capyData = capyData;
  capy->floor = data ? data->id : 0;
  capy->ChangeOutfit(capyData.skinName, capyData.accName, capyData.toolName);
  capybaras.emplace_back(capy);
  UpdateCapyAmountText();
}

// Pieces are matched by object name, so piece 12 must be named "12". The id should already be in
// the record, because the add button disappears once the record holds as many pieces as the room
// has.
void Floor::UnlockFurniture(int id) {
  std::string name = std::to_string(id);
  for (const engine::Ref<engine::GameObject>& piece : furnitures) {
    if (piece && piece->name() == name) piece->SetActive(true);
  }
  if (addFurnitureButton && data) {
    addFurnitureButton->gameObject()->SetActive(data->unlockedFurnitures.size() != furnitures.size());
  }
}

void Floor::OnAddFurnitureClicked() {
  HouseUIController* ui = HouseUI();
  if (ui && ui->furniturePanel && coreData) ui->furniturePanel->Show(coreData->floor, floorRect.get());
}

// Moves the start forward by whole units and keeps the remainder: with rentCD 10 and 37 seconds
// elapsed it moves 30, and 7 still count towards the next unit. Units beyond the hold are skipped
// as well, so a full floor does not bank extra time. A start that lies ahead gives negative units
// and is moved back.
void Floor::UpdateRentStartTime() {
  CapyHouseController* house = House();
  if (!house || !data) return;
  int units = house->ElapsedUnits(*data);
  data->rentStartTime += std::chrono::duration_cast<house_time::Ticks>(
      std::chrono::duration<double>(static_cast<double>(units) * static_cast<double>(house->rentCD)));
  lastTriggerCount = 0;
}

void Floor::Update() {
  CapyHouseController* house = House();
  if (!house || !data || !coreData || !data->unlocked) return;
  SortingThings();
  int units = house->ElapsedUnits(*data);
  // Plays once per rise in the count, even if it jumps by several units. With a hold of 5, going
  // from 2 to 3 plays the effect, while 6 does not because the floor is already full.
  if (units <= coreData->hold && lastTriggerCount < units) {
    PlayRentEffect();
    lastTriggerCount = units;
  }
}

void Floor::PlayRentEffect() {
  if (HouseUIController* ui = HouseUI(); ui && ui->mainHousePanel) ui->mainHousePanel->RecieveRentVFX();
}

// Lower things stand in front: residents and furniture are drawn from the top of the
// room down.
void Floor::SortingThings() {
  std::vector<engine::GameObject*> things;
  for (const engine::Ref<CapyIndoor>& capy : capybaras) {
    if (capy) things.push_back(capy->gameObject());
  }
  for (const engine::Ref<engine::GameObject>& piece : furnitures) {
    if (piece) things.push_back(piece.get());
  }
  // A larger y comes first and is drawn behind. The stable sort keeps things at equal height in a
  // fixed order, so they do not flicker.
  std::stable_sort(things.begin(), things.end(), [](engine::GameObject* a, engine::GameObject* b) {
    return a->transform().rect.anchoredPosition.y > b->transform().rect.anchoredPosition.y;
  });
  // This runs every frame, so the siblings are reordered only when some neighbouring pair is out
  // of order.
  bool sorted = true;
  for (std::size_t i = 0; i + 1 < things.size() && sorted; ++i) {
    sorted = things[i]->siblingIndex() < things[i + 1]->siblingIndex();
  }
  if (sorted) return;
  // Moving each one to the end in turn leaves them in list order, with the lowest on top.
  for (engine::GameObject* thing : things) thing->SetAsLastSibling();
}

void Floor::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("phase", phase_);
  inspector.Field("residents", static_cast<int>(capybaras.size()));
  inspector.Field("nextCapyPrice", NextCapyPrice());
  inspector.Field("priceText", priceText ? priceText->text : std::string());
  inspector.Field("capyAmountText", capyAmountText ? capyAmountText->text : std::string());
  inspector.Field("addFurnitureShown", addFurnitureButton && addFurnitureButton->gameObject()->activeSelf());
  inspector.Field("addCapybaraInteractable", addCapybaraButton && addCapybaraButton->interactable);
  inspector.Field("lastTriggerCount", lastTriggerCount);
}
