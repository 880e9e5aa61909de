/*
 * Draws one outfit item from the player's saved record and acts on clicks according to that
 * record's status. Init copies the catalogue data, finds the picture, sets a locked look and lets
 * ShowStatus adjust it if a record exists. OnClick looks the record up again and either shows the
 * unlock hint, opens the reward panel or dresses the resident through SkinHousePanel. The panel
 * then calls Init again on its items, so Init must be fit to run many times on the same view.
 */
#include "house/SkinHouseItem.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "foundation/SoundController.h"
#include "house/CapyIndoor.h"
#include "house/HouseUIController.h"
#include "house/SkinHousePanel.h"
#include "ui/RewardPanel.h"
#include "ui/SkinPanel.h"
#include "ui/UIController.h"

using ItemStatus = SaveDataItem::ItemStatus;

namespace {

// A picture is named by its path in the resources; the folder's items go by the file name.
bool NamedAs(const engine::Sprite& picture, const std::string& name) {
  const std::string& path = picture.name();
  // The whole part after the last slash must match: "skins/RedHat" answers to "RedHat" but not to
  // "Hat". A path without a slash is compared as it is.
  std::size_t slash = path.rfind('/');
  return (slash == std::string::npos ? path : path.substr(slash + 1)) == name;
}

}  // namespace

void SkinHouseItem::Awake() {
  if (listening_) return;
  listening_ = true;
  if (selfButton) selfButton->onClick.AddListener([this] { OnClick(); });
}

// The result points into the player's own collection, so writing through it changes the live
// record, and it must not be kept while entries are added or removed. Null means there is no data
// manager or no record; OnClick treats that as locked.
SaveDataItem* SkinHouseItem::RecordEntry() const {
  DataManager* manager = DataManager::Instance();
  if (!manager) return nullptr;
  std::vector<SaveDataItem>& collection = manager->playerData.collections;
  auto found = std::find_if(collection.begin(), collection.end(),
                            [this](const SaveDataItem& entry) { return entry.id == data.id; });
  return found == collection.end() ? nullptr : &*found;
}

void SkinHouseItem::SetBackground(const engine::Sprite& sprite) {
  // Compares addresses, not pictures. Callers must pass the selectedSprite member itself, since a
  // copy of it would count as not selected.
  selected_ = &sprite == &selectedSprite;
  if (!selfButton) return;
  if (auto* image = selfButton->gameObject()->GetComponent<engine::Image>()) image->sprite = sprite;
}

bool SkinHouseItem::WornByEditedResident() const {
  CapyIndoor* capy = parent ? parent->edittingCapy.get() : nullptr;
  if (!capy) return false;
  const IndoorCapyData& worn = capy->capyData;
  return std::to_string(data.id) == worn.accName || data.name == worn.skinName || data.name == worn.toolName;
}

// The item argument may be this view's own data, because SkinHousePanel::ResetButtonState passes
// it back in; nothing here may clear data before item has been read.
void SkinHouseItem::Init(const ItemData& item, SkinHousePanel* panel, engine::GameObject* noti) {
  Awake();
  data = item;
  parent = panel;
  // These catalogue values stand only while the player has no record of the item; a record found
  // below replaces them whole.
  saveData = SaveDataItem{};
  saveData.id = item.id;
  saveData.name = item.name;
  saveData.type = item.type;
  saveData.unlockType = item.unlocktype;
  DataManager* manager = DataManager::Instance();
  const engine::Sprite* picture = nullptr;
  if (manager) {
    auto found = std::find_if(manager->itemsImg.begin(), manager->itemsImg.end(), [&](const engine::Sprite& sprite) {
      return sprite.loaded() && NamedAs(sprite, item.name);
    });
    if (found != manager->itemsImg.end()) picture = &*found;
  }
  if (picture && icon) {
    icon->sprite = *picture;
  } else if (!picture) {
    engine::Log::Errorf("Item {} does not have displaying icon.", item.name);
  }
  // The locked look comes first because ShowStatus changes only what differs: it does nothing for
  // Locked, and for HasUsed it leaves the notification mark alone. Without this reset a view would
  // keep marks from its previous state.
  if (notiIcon) notiIcon->SetActive(false);
  if (lockedIcon) lockedIcon->SetActive(true);
  if (adsIcon) adsIcon->SetActive(false);
  SetBackground(baseSprite);
  if (SaveDataItem* entry = RecordEntry()) {
    saveData = *entry;
    ShowStatus(*entry);
  }
  // The tab's mark is only ever switched on here, so one waiting item is enough to light it.
  // Clearing it is left to ResetButtonState, before it goes through the items.
  if (noti && notiIcon && notiIcon->activeSelf() && !noti->activeSelf()) noti->SetActive(true);
}

void SkinHouseItem::ShowStatus(const SaveDataItem& entry) {
  switch (entry.status) {
    case ItemStatus::HasUsed:
      if (lockedIcon) lockedIcon->SetActive(false);
      if (adsIcon) adsIcon->SetActive(false);
      SetBackground(WornByEditedResident() ? selectedSprite : baseSprite);
      break;
    case ItemStatus::HasClaim:
    case ItemStatus::HasUnlocked:
      if (lockedIcon) lockedIcon->SetActive(false);
      // Both states carry the notification mark, but only HasUnlocked, whose click leads to the
      // reward panel, shows adsIcon.
      if (adsIcon) adsIcon->SetActive(entry.status == ItemStatus::HasUnlocked);
      if (notiIcon) notiIcon->SetActive(true);
      SetBackground(baseSprite);
      break;
    case ItemStatus::Locked:
      break;
  }
}

void SkinHouseItem::OnClick() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  SkinHousePanel* panel = parent.get();
  if (!panel) return;
  // The status is read from the live record, as the saveData copy dates from the last Init.
  SaveDataItem* entry = RecordEntry();
  ItemStatus status = entry ? entry->status : ItemStatus::Locked;
  switch (status) {
    case ItemStatus::Locked:
      panel->ShowInfoItem(data);
      panel->ResetButtonState();
      break;
    case ItemStatus::HasUnlocked: {
      UIController* ui = UIController::Instance();
      if (ui && ui->rewardPanel) ui->rewardPanel->Show(data);
      if (ui && ui->capyHouseCanvas) ui->capyHouseCanvas->SetActive(false);
      panel->ResetButtonState();
      break;
    }
    case ItemStatus::HasClaim:
      SetBackground(selectedSprite);
      if (adsIcon) adsIcon->SetActive(false);
      // The entry can't be null here, since a missing one counts as Locked. The status must change
      // before Dress, which ends by running Init again: still at HasClaim, the item would get its
      // notification mark back.
      entry->status = ItemStatus::HasUsed;
      if (notiIcon) notiIcon->SetActive(false);
      Dress();
      break;
    case ItemStatus::HasUsed:
      SetBackground(selectedSprite);
      Dress();
      break;
  }
}

// Fills just one of the three names; SkinHousePanel::ChangeOutfit leaves the preview layers with
// empty names as they are. The parent is used unchecked, so callers must have tested it as OnClick
// does.
void SkinHouseItem::Dress() {
  std::string skin;
  std::string accessory;
  std::string tool;
  if (data.type == ItemType::PlayerSkin) {
    skin = data.name;
  } else if (data.type == ItemType::AccessorySkin) {
    accessory = data.name;
  } else {
    tool = data.name;
  }
  parent->ChangeOutfit(skin, accessory, tool, false);
  UIController* ui = UIController::Instance();
  if (ui && ui->skinPanel) ui->skinPanel->SetNotifiTabBtn();
  // Comes after the outfit change because Init compares each item with what the resident wears to
  // choose its background.
  parent->ResetButtonState();
}

bool SkinHouseItem::selected() const { return selected_; }

void SkinHouseItem::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("itemName", data.name);
  inspector.Field("status", saveData.status);
  inspector.Field("selected", selected_);
  inspector.Field("locked", lockedIcon && lockedIcon->activeSelf());
  inspector.Field("noti", notiIcon && notiIcon->activeSelf());
}
