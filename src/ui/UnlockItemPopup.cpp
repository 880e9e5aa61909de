/*
 * Runs the popup that hands an item over: both Show overloads that take an item end in Present,
 * which records ownership first and then starts one coroutine for the timed part. That coroutine
 * waits, swaps the gift for the icon and name, waits again and calls Hide. The id in presentation_
 * ties these together: Present stops an earlier run through it, and Hide cancels whatever is left.
 * Hide then picks the way out from fromCapyHouse and the store panel's state.
 */
#include "ui/UnlockItemPopup.h"

#include <string>
#include <utility>

#include "data/DataManager.h"
#include "data/ItemUnlocking.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/UIParticle.h"
#include "foundation/SoundController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/ItemUI.h"
#include "ui/UIController.h"

namespace {

using Status = SaveDataItem::ItemStatus;

// The item is the player's now. Statuses only move forward: an item already worn stays
// worn, and one the collection does not hold yet (a store trade) joins it as owned.
void MarkClaimed(PlayerData& record, const ItemData& item) {
  if (SaveDataItem* entry = ItemUnlocking::FindEntry(record, item.id)) {
    if (entry->status != Status::HasUsed) entry->status = Status::HasClaim;
    return;
  }
  record.collections.push_back(ItemUnlocking::EntryFor(item, Status::HasClaim));
}

}  // namespace

void UnlockItemPopup::Show(ItemUI* itemUI, bool fromCapyHouse) {
  // Returns before anything opens, so a null cell claims no item.
  if (!itemUI) {
    engine::Log::Error("The unlock popup was asked to present no shop cell");
    return;
  }
  BasePanel::Show();
  this->fromCapyHouse = fromCapyHouse;
  Present(itemUI->data, engine::Ref<ItemUI>(itemUI));
}

void UnlockItemPopup::Show(const ItemData& data, bool fromCapyHouse) {
  BasePanel::Show();
  this->fromCapyHouse = fromCapyHouse;
  // The empty reference means there is no cell: Presentation then plays no sound and puts nothing
  // on.
  Present(data, engine::Ref<ItemUI>());
}

void UnlockItemPopup::Present(const ItemData& item, engine::Ref<ItemUI> cell) {
  item_ = item;
  // Recorded before any waiting, so closing the popup early does not lose the item.
  MarkClaimed(DataManager::Instance()->playerData, item);
  StartOpening();
  StopCoroutine(presentation_);
  // Item and cell go in by value because the coroutine outlives this call, and a reference could
  // dangle across its waits.
  presentation_ = StartCoroutine(Presentation(item, std::move(cell)));
}

// Waits in real time: a presentation that a paused game could freeze would leave the
// player behind a popup with no way out.
engine::Routine UnlockItemPopup::Presentation(ItemData item, engine::Ref<ItemUI> cell) {
  const bool fromCell = static_cast<bool>(cell);
  co_await engine::WaitForSecondsRealtime{kOpeningSeconds};
  if (fromCell) {
    if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::GET_ITEM);
  }
  RevealItem(item);
  co_await engine::WaitForSecondsRealtime{kShowItemSeconds};
  // Cleared first so that Hide does not ask to stop the very coroutine that is calling it.
  presentation_ = 0;
  // The entry is owned now, so the cell's tap puts the item on.
  if (cell) cell->OnBtnItemClicked();
  Hide();
}

void UnlockItemPopup::StartOpening() {
  if (iconGo) iconGo->SetActive(false);
  if (nameItemTxt) nameItemTxt->text.clear();
  if (giftPack) giftPack->SetActive(true);
  ShakePack(true);
  if (vfxOpenGift) vfxOpenGift->Play();
}

void UnlockItemPopup::RevealItem(const ItemData& item) {
  ShakePack(false);
  if (giftPack) giftPack->SetActive(false);
  if (iconCanvas) iconCanvas->SetAsLastSibling();
  if (itemIcon) {
    engine::Sprite icon = engine::Sprite::Load("IconShop/" + item.name);
    itemIcon->sprite = icon;
    // Without a loaded sprite the image is switched off; with one it takes the sprite's own size,
    // so 200 by 120 gives a sizeDelta of {200, 120}.
    itemIcon->SetEnabled(icon.loaded());
    if (icon.loaded()) {
      itemIcon->transform().rect.sizeDelta = {static_cast<float>(icon.width()), static_cast<float>(icon.height())};
    }
  }
  if (nameItemTxt) nameItemTxt->text = item.displayname;
  if (iconGo) iconGo->SetActive(true);
}

void UnlockItemPopup::ShakePack(bool shaking) {
  if (!giftPack) return;
  // The pulse loops without end, so it has to be killed here; the scale is then reset because the
  // kill may land mid-pulse, say at 1.05.
  engine::Engine::Current().tweens().KillTweensOf(giftPack.get());
  giftPack->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (!shaking) return;
  engine::tween::Scale(giftPack.get(), kPackPulseScale, kPackPulseSeconds)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(true);
}

void UnlockItemPopup::Hide() {
  StopCoroutine(presentation_);
  presentation_ = 0;
  BasePanel::Hide();
  UIController* ui = UIController::Instance();
  bool storeShowing = ui->storePanel && ui->storePanel->IsShowing();
  // The scene reloads only when neither the store is showing nor the house flag is set; otherwise
  // the player stays in the current scene.
  if (!storeShowing && !fromCapyHouse) {
    UIController::ReloadGameplayBehindCover();
    return;
  }
  if (ui && ui->homeScreenPanel) ui->homeScreenPanel->CapyHouseButtonCheck();
  if (fromCapyHouse && ui && ui->capyHouseCanvas) {
    ui->capyHouseCanvas->SetActive(true);
    if (ui->house.refreshOutfits) ui->house.refreshOutfits();
  }
}

void UnlockItemPopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("item", item_ ? item_->name : std::string());
  PlayerData& record = DataManager::Instance()->playerData;
  const SaveDataItem* entry = item_ ? ItemUnlocking::FindEntry(record, item_->id) : nullptr;
  // Locked also stands for no item yet, or no entry in the record.
  inspector.Field("itemStatus", static_cast<int>(entry ? entry->status : Status::Locked));
  inspector.Field("itemWorn", item_ && ItemUnlocking::IsWorn(record, *item_));
  inspector.Field("presenting", presenting());
  inspector.Field("iconShown", iconGo && iconGo->activeInHierarchy());
  inspector.Field("nameItemTxt", nameItemTxt ? nameItemTxt->text : std::string());
  inspector.Field("vfxPlaying", vfxOpenGift && vfxOpenGift->isPlaying());
}
