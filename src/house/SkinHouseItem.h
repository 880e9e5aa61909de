#pragma once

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
class SkinHousePanel;

// One item of the outfit editor: owned items dress the resident, items waiting to be taken
// go to the reward panel, locked ones say how they are obtained.
class SkinHouseItem : public engine::Component {
  ENGINE_COMPONENT(SkinHouseItem, engine::Component)

 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> lockedIcon;
  engine::Ref<engine::GameObject> adsIcon;
  engine::Ref<engine::GameObject> notiIcon;
  engine::Sprite baseSprite;
  engine::Sprite selectedSprite;
  ItemData data;
  SaveDataItem saveData;
  engine::Ref<engine::Button> selfButton;
  engine::Ref<SkinHousePanel> parent;

  void Init(const ItemData& item, SkinHousePanel* panel, engine::GameObject* noti);
  void OnClick();
  bool selected() const;

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  SaveDataItem* RecordEntry() const;
  bool WornByEditedResident() const;
  void ShowStatus(const SaveDataItem& entry);
  void Dress();
  void SetBackground(const engine::Sprite& sprite);
  bool listening_ = false;
  bool selected_ = false;
};
