#pragma once

#include <string>

#include "data/CatalogueTypes.h"
#include "data/PlayerData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine
class SkinPanel;

// One cell of the skin shop: the item's icon and whether it is locked, waiting to be taken,
// owned or worn. A tap shows the hint, offers the item or puts it on.
class ItemUI : public engine::Component {
  ENGINE_COMPONENT(ItemUI, engine::Component)

 public:
  using ItemStatus = SaveDataItem::ItemStatus;

  int id = 0;
  std::string displayName;
  ItemType type = ItemType::None;
  ItemUnlockType unlockType = ItemUnlockType::None;
  int count = 0;
  ItemData data;
  // The item's collection entry as last read from the record; a blank Locked entry while
  // the item has none. The record's entry is the one that counts: it is read again before
  // every decision, since the reward panel and the unlock popup change it in place.
  SaveDataItem saveData;

  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> lockIcon;
  engine::Ref<engine::GameObject> adsIcon;
  engine::Ref<engine::GameObject> notifiIcon;
  engine::Sprite baseImg;
  engine::Sprite selectedImg;
  // The shop this cell belongs to; the screen manager's shop when unset.
  engine::Ref<SkinPanel> skinPanel;

  void SetData(const ItemData& item);
  void OnBtnItemClicked();

  // The item's status in the record now (Locked while it has no entry).
  ItemStatus CurrentStatus() const;
  // Unlocked or claimed but never put on: the cell and its tab show a badge.
  bool IsWaiting() const;
  // This cell shows the selected background and becomes the shop's selected cell; the
  // previous one goes back to the plain background.
  void Select();
  void ShowBackground(bool selected);
  bool ShowsSelected() const;
  // The item's "IconShop" picture; empty when there is none.
  engine::Sprite IconSprite() const;

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  SkinPanel* Shop() const;
  SaveDataItem* RecordEntry() const;
  void ShowIcon();
  void ShowLocked();
  void ShowStatus(const SaveDataItem& entry);
  void PutOn();
  bool IsWorn() const;

  // The room the icon is fitted into, taken from the cell's layout the first time.
  engine::Vec2 iconBox_{};
  bool iconBoxKnown_ = false;
  // The missing icon is reported once per cell, not on every refresh of the grid.
  std::string reportedMissingIcon_;
};
