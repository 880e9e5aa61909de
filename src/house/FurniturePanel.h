#pragma once

#include <map>
#include <vector>

#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

// The furniture sheet that rises from the bottom: one button per piece of the chosen
// floor, bought with gold or, for the cheapest pieces, with a watched rewarded ad.
class FurniturePanel : public BasePanel {
  ENGINE_COMPONENT(FurniturePanel, BasePanel)

 public:
  static constexpr float kRiseSeconds = 0.2f;

  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::ScrollRect> menu;
  // A button whose child 0 is the price holder (its child 0 the price label, child 1 the
  // ad icon) and child 1 the owned mark.
  engine::PrefabPtr buttonTemplate;
  engine::Sprite goldButton;
  engine::Sprite adsButton;
  std::vector<std::map<int, engine::Ref<engine::Button>>> buttonDictionary;
  std::vector<std::map<int, engine::Ref<engine::Text>>> priceTextDictionary;
  std::vector<std::map<int, engine::Ref<engine::Image>>> priceHolderDictionary;
  std::vector<std::map<int, engine::Ref<engine::GameObject>>> adsIconDictionary;
  std::vector<std::map<int, engine::Ref<engine::GameObject>>> ownedIconDictionary;

  void Init();
  void Show(int floor, engine::GameObject* floorRect);
  void ResetButtonState();
  void BuyPiece(int id, int price, int floor);
  void OnCloseClicked();
  int shownFloor() const { return floor_; }

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void AddPiece(int id, int floor);
  void AddButton(int entry, int id, int price, int floor);
  bool initialized_ = false;
  bool listening_ = false;
  int floor_ = -1;
};
