#pragma once

#include <string>

#include "data/CatalogueTypes.h"
#include "data/PlayerData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

// One cell of the skin shop: the item's icon and whether it is locked, waiting to be taken,
// owned or worn. A tap shows the hint, offers the item or puts it on.
class ItemUI : public engine::Component {
  ENGINE_COMPONENT(ItemUI, engine::Component)

 public:
  int id = 0;
  std::string displayName;
  ItemType type = ItemType::None;
  ItemUnlockType unlockType = ItemUnlockType::None;
  int count = 0;
  ItemData data;

  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> lockIcon;
  engine::Ref<engine::GameObject> adsIcon;
  engine::Ref<engine::GameObject> notifiIcon;
  engine::Sprite baseImg;
  engine::Sprite selectedImg;

  void SetData(const ItemData& item);
  void OnBtnItemClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
