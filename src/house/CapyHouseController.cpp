/*
 * Keeps the house's stored record and furniture catalogue in memory and lends both to the floors.
 * Awake publishes the instance and loads the data; Start then pairs each floor with its catalogue
 * entry and record by index and begins listening for gold changes, which write the house record
 * when its text has changed. Rent is not kept as an amount: it is worked out from each floor's
 * start time and the clock, so collecting it means updating those times.
 */
#include "house/CapyHouseController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "data/DataManager.h"
#include "data/KeptRecord.h"
#include "engine/Inspector.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "house/CollectRentPanel.h"
#include "house/Floor.h"
#include "house/HouseUIController.h"
#include "house/MainHousePanel.h"

namespace {

// Must run before the fresh house is saved, because that save overwrites the same key and the old
// text would be lost.
void KeepUnreadableHouse(const std::string& text, const std::string& reason) {
  if (std::optional<std::filesystem::path> copy = KeepRecordText(CapyHouseController::kCapyHouseDataKey, text)) {
    engine::Log::Errorf("Stored house record {}; kept it as {} and started a fresh house", reason, copy->string());
  } else {
    engine::Log::Errorf("Stored house record {}; could not keep a copy of it, started a fresh house", reason);
  }
}

// A picture is named by its path in the resources; the folder's items go by the file name.
bool NamedAs(const engine::Sprite& picture, const std::string& name) {
  // Compares the whole last part of the path: "a/b/12" matches "12", while "a/b/112" does not. A
  // path without a slash is compared as it is.
  const std::string& path = picture.name();
  std::size_t slash = path.rfind('/');
  return (slash == std::string::npos ? path : path.substr(slash + 1)) == name;
}

// Null while there is no house UI or it has no main panel, so callers test the result before using
// it.
MainHousePanel* TheMainHousePanel() {
  HouseUIController* ui = HouseUIController::Instance.get();
  return ui ? ui->mainHousePanel.get() : nullptr;
}

}  // namespace

// Any failure gives an empty list. Start then sets up no floors and GetRent adds up to 0, but the
// stored record is left alone.
std::vector<FurnitureData> CapyHouseController::LoadFurnitureCatalogue() {
  std::optional<std::string> text = engine::Resources::LoadText(kFurnitureCatalogue);
  if (!text) {
    engine::Log::Errorf("Catalogue {} is missing; the house has no floors", kFurnitureCatalogue);
    return {};
  }
  FurnitureCatalogueResult read = ParseFurnitureCatalogue(*text);
  if (!read.error.empty()) {
    engine::Log::Errorf("Catalogue {} {}; the house has no floors", kFurnitureCatalogue, read.error);
    return {};
  }
  for (const std::string& skipped : read.skipped) {
    engine::Log::Errorf("Catalogue {}: furniture {} is not ID_PRICE; skipped", kFurnitureCatalogue, skipped);
  }
  // The entries are a member of a local, which a plain return would copy; the move avoids that.
  return std::move(read.entries);
}

void CapyHouseController::Awake() {
  Instance = this;
  LoadData();
}

void CapyHouseController::OnDestroy() {
  // The listener captures this, so it must be dropped before the controller goes away.
  currencyListener_.Reset();
  // Another controller may have taken over Instance in its own Awake; only the current holder
  // clears it.
  if (Instance == this) Instance = nullptr;
}

void CapyHouseController::LoadData() {
  ReadRecord();
  furnitureData = LoadFurnitureCatalogue();
  LoadIcons();
}

void CapyHouseController::ReadRecord() {
  // One moment serves the whole read, so all floors created or repaired here start their rent at
  // the same time.
  house_time::Moment now = house_time::Now();
  if (!engine::KeyValueStore::HasKey(kCapyHouseDataKey)) {
    capyHouseData = NewCapyHouseData(FloorCount(), now);
    SaveData();
    return;
  }
  std::string text = engine::KeyValueStore::GetString(kCapyHouseDataKey);
  CapyHouseReadResult read = ReadCapyHouseData(text, now);
  if (!read.readable) {
    KeepUnreadableHouse(text, read.reason);
    capyHouseData = NewCapyHouseData(FloorCount(), now);
    SaveData();
    return;
  }
  for (const std::string& bad : read.badTimes) {
    engine::Log::Errorf("Stored house record: {} is not a date and time; its rent starts now", bad);
  }
  capyHouseData = std::move(read.data);
  // The house may have grown since the record was written.
  if (ExtendToFloors(capyHouseData, FloorCount(), now)) SaveData();
}

void CapyHouseController::LoadIcons() {
  // Without this a second load would add every icon again.
  furnitureSprites.clear();
  for (const std::string& name :
       engine::Resources::ListFolder(kFurnitureIconFolder, engine::Resources::kImageExtensions)) {
    furnitureSprites.push_back(engine::Sprite::Load(std::string(kFurnitureIconFolder) + "/" + name));
  }
}

// Gives an empty sprite when no loaded icon carries the id as its file name.
engine::Sprite CapyHouseController::FurnitureSprite(int id) const {
  std::string name = std::to_string(id);
  for (const engine::Sprite& sprite : furnitureSprites) {
    if (sprite.loaded() && NamedAs(sprite, name)) return sprite;
  }
  return {};
}

void CapyHouseController::Start() {
  // The shortest list decides: 5 floors, 4 catalogue entries and 5 records set up floors 0 to 3.
  int count = std::min(
      {FloorCount(), static_cast<int>(furnitureData.size()), static_cast<int>(capyHouseData.floorsData.size())});
  bool available = false;
  for (int i = 0; i < count; ++i) {
    if (!floors[i]) continue;
    // The floor receives addresses inside both vectors, so neither may be resized or replaced
    // while floors use them.
    floors[i]->InitFloor(&furnitureData[i], &capyHouseData.floorsData[i], capyPreset);
    floors[i]->TogglePhase(PhaseOf(i));
    available = available || capyHouseData.floorsData[i].unlocked;
  }
  if (MainHousePanel* panel = TheMainHousePanel()) panel->UpdateUI(available);
  if (DataManager* data = DataManager::Instance()) {
    currencyListener_ = data->onGoldChange.Listen([this] { SaveBothRecords(); });
  }
}

// With floors 0 and 1 unlocked, floor 2 is buyable and floor 3 is locked away. Floor 0 is tested
// first, which keeps the index from reaching -1. The floor must have a record.
int CapyHouseController::PhaseOf(int floor) const {
  const std::vector<FloorData>& stored = capyHouseData.floorsData;
  if (stored[floor].unlocked) return Floor::kUnlocked;
  if (floor == 0 || stored[floor - 1].unlocked) return Floor::kBuyable;
  return Floor::kLockedAway;
}

void CapyHouseController::SetIceCream(int iceCream) {
  capyHouseData.iceCream = iceCream;
  // Fires the gold event though gold is unchanged: after Start, SaveBothRecords listens to it,
  // finds the house text different and writes it.
  if (DataManager* data = DataManager::Instance(); data && !data->onGoldChange.empty()) data->onGoldChange.Fire();
}

void CapyHouseController::SaveData() {
  engine::KeyValueStore::SetString(kCapyHouseDataKey, WriteCapyHouseData(capyHouseData));
  engine::KeyValueStore::Save();
}

// A purchase changes a balance of one record and the contents of the other: both go to
// the disk in the same transaction, so a kill can never keep the one without the other.
// Gold that a run pays changes the player record alone, which is saved at its own times;
// the house then has nothing new, and a landing costs no write.
void CapyHouseController::SaveBothRecords() {
  std::string house = WriteCapyHouseData(capyHouseData);
  if (house == engine::KeyValueStore::GetString(kCapyHouseDataKey)) return;
  if (DataManager* data = DataManager::Instance()) {
    engine::KeyValueStore::SetString(DataManager::kPlayerDataKey, WritePlayerData(data->playerData));
  }
  engine::KeyValueStore::SetString(kCapyHouseDataKey, house);
  engine::KeyValueStore::Save();
}

// Rounds down, so a start time ahead of the clock gives a negative count: were rentCD 60, -30
// seconds would give -1. The clamp keeps the value within int before the cast.
int CapyHouseController::ElapsedUnits(const FloorData& floor) const {
  double seconds = house_time::SecondsBetween(floor.rentStartTime, house_time::Now());
  double units = std::floor(seconds / static_cast<double>(rentCD));
  return static_cast<int>(std::clamp(units, -1e9, 1e9));
}

// Counts whole units only, up to the furniture's hold: 10 units elapsed with a hold of 8 give 8. A
// start time in the future gives 0. A negative hold counts as 0, since std::clamp needs its upper
// bound no lower than its lower one.
int CapyHouseController::RentUnits(const FloorData& floor, const FurnitureData& core) const {
  if (!floor.unlocked) return 0;
  double seconds = house_time::SecondsBetween(floor.rentStartTime, house_time::Now());
  double units = std::trunc(seconds / static_cast<double>(rentCD));
  return static_cast<int>(std::clamp(units, 0.0, static_cast<double>(std::max(core.hold, 0))));
}

// Also refreshes the collect panel's text, so even a call made just to read the amount touches the
// UI.
int CapyHouseController::GetRent() {
  int rent = 0;
  std::size_t count = std::min(capyHouseData.floorsData.size(), furnitureData.size());
  for (std::size_t i = 0; i < count; ++i) rent += RentUnits(capyHouseData.floorsData[i], furnitureData[i]);
  HouseUIController* ui = HouseUIController::Instance.get();
  if (ui && ui->collectRentPanel) ui->collectRentPanel->UpdateRentText(rent);
  return rent;
}

// The amount depends on the start times, so read GetRent before calling this.
void CapyHouseController::OnCollectRent() {
  for (const engine::Ref<Floor>& floor : floors) {
    if (floor && floor->data && floor->data->unlocked) floor->UpdateRentStartTime();
  }
  if (MainHousePanel* panel = TheMainHousePanel()) panel->UpdateRentText();
}

void CapyHouseController::UpdateFloorsPrices() {
  for (const engine::Ref<Floor>& floor : floors) {
    if (floor) floor->UpdatePriceText();
  }
}

// The flag is ignored: both pausing and resuming save, and likewise gaining and losing focus.
void CapyHouseController::OnApplicationPause(bool) { SaveData(); }
void CapyHouseController::OnApplicationFocus(bool) { SaveData(); }
void CapyHouseController::OnApplicationQuit() { SaveData(); }

void CapyHouseController::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("iceCream", capyHouseData.iceCream);
  inspector.Field("rentCD", rentCD);
  inspector.Field("rent", GetRent());
  inspector.Field("floorCount", FloorCount());
  inspector.Field("furnitureIcons", static_cast<int>(furnitureSprites.size()));
  engine::InspectValue::List floorsState;
  for (const FloorData& floor : capyHouseData.floorsData) {
    engine::InspectValue::List furniture(floor.unlockedFurnitures.begin(), floor.unlockedFurnitures.end());
    floorsState.emplace_back(engine::InspectValue::Record{
        {"id", floor.id},
        {"unlocked", floor.unlocked},
        {"capybaras", static_cast<int>(floor.unlockedCapybaras.size())},
        {"furniture", std::move(furniture)},
        {"rentStartTime", house_time::Format(floor.rentStartTime)},
    });
  }
  inspector.Field("floorsData", floorsState);
  engine::InspectValue::List phases;
  // An empty slot is listed as -1, so positions in the list still match floor indices.
  for (const engine::Ref<Floor>& floor : floors) phases.emplace_back(floor ? floor->phase() : -1);
  inspector.Field("floorPhases", phases);
  inspector.Operation("SaveData", [this] { SaveData(); });
}
