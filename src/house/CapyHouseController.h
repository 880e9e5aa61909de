#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "engine/Subscription.h"
#include "house/CapyHouseData.h"

class Floor;

// The house model: the stored record, the floor catalogue, the floor objects and the rent
// rule. One per gameplay scene, reached through Instance.
class CapyHouseController : public engine::Component {
  ENGINE_COMPONENT(CapyHouseController, engine::Component)

 public:
  static constexpr const char* kCapyHouseDataKey = "CapyHouseData";
  static constexpr const char* kFurnitureCatalogue = "FurnitureData";
  static constexpr const char* kFurnitureIconFolder = "FurnitureIcons";

  static inline engine::Ref<CapyHouseController> Instance;

  CapyHouseData capyHouseData;
  std::vector<FurnitureData> furnitureData;

  // Seconds of one rent unit.
  float rentCD = 10.0f;
  // Canvas units per second of the residents' walk.
  float capyMovementSpeed = 10.0f;
  float capyRentSpeed = 10.0f;
  std::vector<engine::Ref<Floor>> floors;
  engine::PrefabPtr capyPreset;
  // Every picture of "FurnitureIcons"; a piece's icon is named by its id.
  std::vector<engine::Sprite> furnitureSprites;

  int IceCream() const { return capyHouseData.iceCream; }
  // Stores the balance, then tells the currency listeners (which save the record).
  void SetIceCream(int iceCream);

  void LoadData();
  void SaveData();
  // The rent waiting now over every bought floor; also shown in the rent popup.
  int GetRent();
  // Starts a new rent period on every bought floor; pays nothing.
  void OnCollectRent();
  void UpdateFloorsPrices();

  // Whole rent units a floor holds now, 0 to its hold.
  int RentUnits(const FloorData& floor, const FurnitureData& core) const;
  // Whole units elapsed since the floor's rent started (negative when it lies ahead).
  int ElapsedUnits(const FloorData& floor) const;
  engine::Sprite FurnitureSprite(int id) const;
  int FloorCount() const { return static_cast<int>(floors.size()); }

  // The catalogue as the scene builder needs it before the controller exists; an
  // unreadable catalogue is one error line and no floors.
  static std::vector<FurnitureData> LoadFurnitureCatalogue();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void ReadRecord();
  void LoadIcons();
  void SaveBothRecords();
  int PhaseOf(int floor) const;

  engine::Subscription currencyListener_;
};
