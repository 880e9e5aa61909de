/*
 * Shows one catalogue item as a clickable cell whose lock, ad mark, badge and background follow
 * the item's entry in the player's record. SetData fills the cell and must come before clicks mean
 * anything; a click then reads the entry again and shows info, opens the reward panel or puts the
 * item on, depending on its status. Cells of one shop share its curItemClicked, which Select moves
 * from the old cell to the new one.
 */
#include "ui/ItemUI.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/ItemUnlocking.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "foundation/SoundController.h"
#include "ui/RewardPanel.h"
#include "ui/SkinPanel.h"
#include "ui/UIController.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// The part of a picture's name after its folder.
std::string_view BaseName(const std::string& name) {
  // "items/hat" gives "hat", and a name without a slash comes back whole. The view points into the
  // argument, so it must not outlive that string.
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string_view(name) : std::string_view(name).substr(slash + 1);
}

// A picture's size shrunk or grown to fit the box, keeping its proportions.
engine::Vec2 FitInto(const engine::Sprite& picture, engine::Vec2 box) {
  // Sizes below 1 are raised to 1 so the divisions below can't divide by zero. A 200 by 100
  // picture in a 50 by 50 box gets the smaller of 0.25 and 0.5 and ends up 50 by 25.
  float width = static_cast<float>(std::max(picture.width(), 1));
  float height = static_cast<float>(std::max(picture.height(), 1));
  float scale = std::min(box.x / width, box.y / height);
  return {width * scale, height * scale};
}

}  // namespace

void ItemUI::Awake() {
  btn = gameObject()->GetComponent<engine::Button>();
  if (btn) btn->onClick.AddListener([this] { OnBtnItemClicked(); });
}

void ItemUI::SetData(const ItemData& item) {
  data = item;
  id = item.id;
  displayName = item.displayname;
  type = item.type;
  unlockType = item.unlocktype;
  count = item.count;
  gameObject()->SetName(item.name);
  ShowIcon();
  // Cleared before the status is applied, because ShowStatus only ever turns the badge on and a
  // refilled cell could keep the old one.
  SetShown(notifiIcon.get(), false);
  SaveDataItem* entry = RecordEntry();
  if (!entry) {
    // A local entry for this cell only; it is not added to the player's record.
    saveData = SaveDataItem{id, item.name, item.displayname, ItemStatus::Locked, item.type, item.unlocktype};
    ShowLocked();
    return;
  }
  saveData = *entry;
  ShowStatus(saveData);
}

void ItemUI::ShowIcon() {
  if (!icon) return;
  // The box is measured once, before the first picture changes it. Measuring each time would
  // shrink the icon: a wide picture turns a 100 by 100 box into 100 by 50, and the next one would
  // have to fit that.
  if (!iconBoxKnown_) {
    iconBox_ = icon->transform().rect.sizeDelta;
    iconBoxKnown_ = true;
  }
  engine::Sprite picture = IconSprite();
  icon->sprite = picture;
  icon->gameObject()->SetActive(picture.loaded());
  if (picture.loaded()) {
    icon->transform().rect.sizeDelta = FitInto(picture, iconBox_);
    return;
  }
  // One log line per item name, however often the cell is refilled with it.
  if (reportedMissingIcon_ != data.name) engine::Log::Error("dont exist item " + data.name);
  reportedMissingIcon_ = data.name;
}

engine::Sprite ItemUI::IconSprite() const {
  DataManager* dataManager = DataManager::Instance();
  // Matches on the picture name without its folder; the first loaded match wins.
  for (const engine::Sprite& picture : dataManager->itemsImg) {
    if (picture.loaded() && BaseName(picture.name()) == data.name) return picture;
  }
  return {};
}

// No entry: the item has never been unlocked, whatever the cell showed before.
void ItemUI::ShowLocked() {
  SetShown(lockIcon.get(), true);
  SetShown(adsIcon.get(), false);
  ShowBackground(false);
}

void ItemUI::ShowStatus(const SaveDataItem& entry) {
  switch (entry.status) {
    case ItemStatus::HasUsed:
      SetShown(lockIcon.get(), false);
      SetShown(adsIcon.get(), false);
      // A used item is not necessarily worn now, so only the worn one gets the selected
      // background.
      ShowBackground(IsWorn());
      break;
    case ItemStatus::HasClaim:
      SetShown(lockIcon.get(), false);
      SetShown(adsIcon.get(), false);
      SetShown(notifiIcon.get(), true);
      ShowBackground(false);
      break;
    case ItemStatus::HasUnlocked:
      SetShown(lockIcon.get(), false);
      SetShown(adsIcon.get(), true);
      SetShown(notifiIcon.get(), true);
      ShowBackground(false);
      break;
    default:
      break;
  }
}

bool ItemUI::IsWorn() const {
  const DataManager* dataManager = DataManager::Instance();
  const PlayerData& record = dataManager->playerData;
  return ItemUnlocking::IsWorn(record, data) || data.name == record.TOOL;
}

void ItemUI::OnBtnItemClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  SkinPanel* shop = Shop();
  // A click on the cell already selected only makes the sound; without this the item would be put
  // on again.
  if (shop && shop->curItemClicked.get() == this) return;
  // The record may have changed since SetData, so the cell's copy is refreshed before the status
  // decides what to do.
  if (SaveDataItem* entry = RecordEntry()) saveData = *entry;
  switch (saveData.status) {
    case ItemStatus::Locked:
      if (shop) {
        shop->ShowInfoItem(this);
        shop->ResetButtonState();
      }
      break;
    case ItemStatus::HasUnlocked: {
      UIController* ui = UIController::Instance();
      // The status is left unchanged here; the reward panel takes over from this cell.
      if (ui->rewardPanel) ui->rewardPanel->Show(this);
      if (shop) shop->ResetButtonState();
      break;
    }
    case ItemStatus::HasClaim:
      Select();
      SetShown(adsIcon.get(), false);
      // Both the cell's copy and the record move to HasUsed, before PutOn, so the shop already
      // sees the new status when it refreshes its tabs.
      saveData.status = ItemStatus::HasUsed;
      if (SaveDataItem* entry = RecordEntry()) entry->status = ItemStatus::HasUsed;
      SetShown(notifiIcon.get(), false);
      PutOn();
      break;
    case ItemStatus::HasUsed:
      Select();
      PutOn();
      break;
    default:
      if (shop) shop->ResetButtonState();
      break;
  }
}

void ItemUI::PutOn() {
  SkinPanel* shop = Shop();
  if (!shop) return;
  shop->PutOn(type, data.name);
  shop->SetNotifiTabBtn();
  shop->ResetButtonState();
}

// Keeps one selected cell per shop: the previous one loses its background and this one takes its
// place. The comparison with this avoids clearing the background just set.
void ItemUI::Select() {
  SkinPanel* shop = Shop();
  ShowBackground(true);
  if (!shop) return;
  if (shop->curItemClicked && shop->curItemClicked.get() != this) shop->curItemClicked->ShowBackground(false);
  shop->curItemClicked = this;
}

void ItemUI::ShowBackground(bool selected) {
  auto* background = gameObject()->GetComponent<engine::Image>();
  if (background) background->sprite = selected ? selectedImg : baseImg;
}

bool ItemUI::ShowsSelected() const {
  auto* background = gameObject()->GetComponent<engine::Image>();
  // An empty selectedImg never counts as selected; otherwise a cell with no pictures at all would
  // match it.
  return background && !selectedImg.empty() && background->sprite == selectedImg;
}

// Asks the record, not the cell's copy, which can be out of date. No entry means Locked.
ItemUI::ItemStatus ItemUI::CurrentStatus() const {
  const SaveDataItem* entry = RecordEntry();
  return entry ? entry->status : ItemStatus::Locked;
}

bool ItemUI::IsWaiting() const {
  ItemStatus status = CurrentStatus();
  return status == ItemStatus::HasUnlocked || status == ItemStatus::HasClaim;
}

// Points into the live record, so writing through it changes the player's data; callers use it at
// once and don't keep it. Null when there is no DataManager or the item has no entry.
SaveDataItem* ItemUI::RecordEntry() const {
  DataManager* dataManager = DataManager::Instance();
  return dataManager ? ItemUnlocking::FindEntry(dataManager->playerData, id) : nullptr;
}

// A panel set on the cell itself goes before the one on UIController. The result may be null, and
// callers check for that.
SkinPanel* ItemUI::Shop() const {
  if (skinPanel) return skinPanel.get();
  return UIController::Instance()->skinPanel.get();
}

void ItemUI::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("id", id);
  inspector.Field("name", data.name);
  inspector.Field("status", CurrentStatus());
  inspector.Field("selected", ShowsSelected());
  inspector.Field("badge", notifiIcon && notifiIcon->activeSelf());
  inspector.Field("locked", lockIcon && lockIcon->activeSelf());
  inspector.Field("adMark", adsIcon && adsIcon->activeSelf());
  inspector.Field("hasIcon", icon && icon->gameObject()->activeSelf());
  inspector.Operation("OnBtnItemClicked", [this] { OnBtnItemClicked(); });
}
