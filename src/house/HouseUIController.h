#pragma once

#include <functional>
#include <random>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Subscription.h"
#include "engine/Tween.h"

namespace engine {
class Camera;
class GameObject;
class ScrollRect;
class Text;
class VerticalLayoutGroup;
}  // namespace engine
class CollectRentPanel;
class FurniturePanel;
class MainHousePanel;
class NotAvailablePanel;
class SkinHousePanel;
class UnlockCapybaraPanel;

// The house's screen layer: the gold and ice-cream counters, the flying-currency effects
// with their count-ups, and moving the floor view for the furniture sheet.
class HouseUIController : public engine::Component {
  ENGINE_COMPONENT(HouseUIController, engine::Component)

 public:
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kCounterShownSeconds = 3.0f;
  static constexpr float kScatterSeconds = 0.5f;
  static constexpr float kResubscribeSeconds = 0.5f;
  // How far (canvas units) a flying icon scatters before it heads for the counter.
  static constexpr float kScatterDistance = 100.0f;

  static inline engine::Ref<HouseUIController> Instance;

  engine::Ref<MainHousePanel> mainHousePanel;
  engine::Ref<SkinHousePanel> skinHousePanel;
  engine::Ref<FurniturePanel> furniturePanel;
  engine::Ref<NotAvailablePanel> notAvailablePanel;
  engine::Ref<UnlockCapybaraPanel> unlockCapybaraPanel;
  engine::Ref<CollectRentPanel> collectRentPanel;
  engine::Ref<engine::GameObject> goldIcon;
  engine::Ref<engine::GameObject> iceCreamIcon;
  engine::Ref<engine::Text> goldText;
  engine::Ref<engine::Text> iceCreamText;
  engine::Ref<engine::GameObject> goldHolder;
  engine::Ref<engine::GameObject> iceCreamHolder;
  engine::Ref<engine::GameObject> iceCreamOrigin;
  engine::Ref<engine::GameObject> iceCreamHidden;
  engine::PrefabPtr goldIconTemplate;
  engine::PrefabPtr iceCreamIconTemplate;
  engine::Ref<engine::ScrollRect> houseRect;
  engine::Ref<engine::VerticalLayoutGroup> layout;
  float floorSize = 338.0f;
  float previousHouseView = 0.0f;
  engine::Tween hiding;

  bool showingHouse() const { return showingHouse_; }
  void SetShowingHouse(bool showing);
  void UpdateCurrency();
  void CoinChangeEffect(engine::GameObject* startPos, engine::GameObject* endPos, float duration, int amount,
                        engine::Text* targetText, std::function<void()> callback, int spawnAmount);
  void IceCreamChangeEffect(engine::GameObject* startPos, engine::GameObject* endPos, float duration, int amount,
                            engine::Text* targetText, std::function<void()> callback, int spawnAmount);
  void MoveFloorView(int floor, engine::GameObject* floorRect, float panelHeight);
  void ResetFloorView();
  // The house layer covers the whole screen: while it is up the world behind it is not drawn.
  void HideWorld(bool hidden);
  // Leaves the house for the home screen.
  void CloseHouse();
  bool countingUp() const { return countingUp_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void Listen();
  void SlideIceCreamCounterIn();
  void FlyIcons(const engine::PrefabPtr& icon, engine::GameObject* startPos, engine::GameObject* endPos, float duration,
                engine::Text* targetText, std::function<void()> callback, int spawnAmount);
  engine::Routine CountUp(engine::Ref<engine::Text> targetText, int target, float duration,
                          std::function<void()> callback);

  engine::Subscription currencyListener_;
  bool showingHouse_ = false;
  bool countingUp_ = false;
  // Which balance a running count-up ends on.
  bool countingGold_ = false;
  bool viewPlaced_ = false;
  engine::Ref<engine::Camera> worldCamera_;
  // The icons' scatter is drawn apart from the game's generator, so an ice cream earned in
  // a run leaves the run's own draws as they were.
  std::minstd_rand scatter_{20261223};
};
