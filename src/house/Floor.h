#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class CapyIndoor;
struct FloorData;
struct FurnitureData;
struct IndoorCapyData;

// One floor of the house view: its locked and bought faces, its residents and furniture,
// the buy-floor, add-capybara and add-furniture buttons, and the rent-received effect.
class Floor : public engine::Component {
  ENGINE_COMPONENT(Floor, engine::Component)

 public:
  // The three faces a floor shows.
  static constexpr int kLockedAway = 0;
  static constexpr int kBuyable = 1;
  static constexpr int kUnlocked = 2;
  // Each further capybara of a floor costs this much more gold than the one before.
  static constexpr int kCapyPriceStep = 50;

  engine::Ref<engine::GameObject> lockedPhase;
  engine::Ref<engine::GameObject> unlockedPhase;
  engine::Ref<engine::Button> unlockButton;
  engine::Ref<engine::Button> addFurnitureButton;
  engine::Ref<engine::Button> addCapybaraButton;
  engine::Ref<engine::GameObject> addCapyIcon;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Text> capyAmountText;
  engine::Ref<engine::GameObject> playground;
  std::vector<engine::Ref<CapyIndoor>> capybaras;
  // Every piece the floor can hold, named by its id, hidden until bought.
  std::vector<engine::Ref<engine::GameObject>> furnitures;
  FloorData* data = nullptr;
  FurnitureData* coreData = nullptr;
  engine::PrefabPtr preset;
  int lastTriggerCount = 0;
  engine::Ref<engine::GameObject> floorRect;

  void InitFloor(FurnitureData* core, FloorData* floorData, engine::PrefabPtr capyPreset);
  void TogglePhase(int type);
  void UnlockCapybara(const IndoorCapyData& capyData);
  void UnlockFurniture(int id);
  void UpdatePriceText();
  void UpdateRentStartTime();
  void SortingThings();

  void OnUnlockClicked();
  void OnAddCapybaraClicked();
  void OnAddFurnitureClicked();
  // The gold price of the next capybara.
  int NextCapyPrice() const;
  int phase() const { return phase_; }

  void Awake() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void BuyCapybara(int price);
  void ShowCapyRoom();
  void UpdateCapyAmountText();
  void PlayRentEffect();

  int phase_ = kLockedAway;
};
