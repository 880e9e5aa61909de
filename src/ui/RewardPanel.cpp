/*
 * Offers one item and hands it over, free the first time and after a rewarded ad from then on.
 * Both Show overloads build an Offer for Present, which marks the item in the record, starts the
 * pop-in and binds the claim button. The pop-in is a chain of tweens and timers: pack, claim
 * button, then no-thanks button unless the offer is free. Claiming runs through Claim,
 * HandOverLater and HandOver to the unlock popup, while declining runs through SkipHide. A new
 * offer first stops the chain of the one before.
 */
#include "ui/RewardPanel.h"

#include <string>
#include <utility>

#include "data/DataManager.h"
#include "data/ItemUnlocking.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/UITweens.h"
#include "foundation/SoundController.h"
#include "services/AdsController.h"
#include "ui/ItemUI.h"
#include "ui/SkinPanel.h"
#include "ui/TransitionPanel.h"
#include "ui/UIController.h"
#include "ui/UnlockItemPopup.h"

namespace {

using Status = SaveDataItem::ItemStatus;

void PlaySound(std::string_view clip) {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(clip);
}

PlayerData& Record() { return DataManager::Instance()->playerData; }

// An offered item waits in the collection to be taken; one already owned stays owned.
void MarkUnlocked(PlayerData& record, const ItemData& item) {
  if (SaveDataItem* entry = ItemUnlocking::FindEntry(record, item.id)) {
    if (entry->status != Status::HasClaim && entry->status != Status::HasUsed) entry->status = Status::HasUnlocked;
    return;
  }
  // With no entry yet, one is added, so that HandOver's lookup by id finds it.
  record.collections.push_back(ItemUnlocking::EntryFor(item, Status::HasUnlocked));
}

bool Visible(const engine::Ref<engine::Button>& button) {
  // A button at zero scale counts as hidden even when its object is active, as at the very start
  // of its pop-in.
  return button && button->gameObject()->activeInHierarchy() && button->transform().localScale().x > 0.0f;
}

}  // namespace

void RewardPanel::Awake() {
  // The claim button is not bound here: its listener carries the offer, so BindClaim sets it on
  // each show.
  if (noThanksBtn) noThanksBtn->onClick.AddListener([this] { SkipHide(); });
}

// ---------------------------------------------------------------- showing an offer

void RewardPanel::Show(const ItemData& itemData) {
  engine::Log::Debug("Show 1");
  Offer offer;
  offer.item = itemData;
  Present(std::move(offer), engine::Sprite::Load("IconShop/" + itemData.name));
}

void RewardPanel::Show(ItemUI* itemUI) {
  engine::Log::Debug("Show 2");
  if (!itemUI) {
    engine::Log::Error("The reward panel was asked to offer no shop cell");
    return;
  }
  Offer offer;
  offer.item = itemUI->data;
  offer.cell = itemUI;
  // Kept apart from the cell reference, which may be empty by the time of the hand-over; HandOver
  // then falls back to the copied item data.
  offer.fromCell = true;
  engine::Sprite icon = itemUI->icon ? itemUI->icon->sprite : engine::Sprite();
  Present(std::move(offer), icon);
}

void RewardPanel::Present(Offer offer, const engine::Sprite& icon) {
  PlayerData& record = Record();
  // Has to be set before ShowAction: without a pack that call reaches ShowClaimButton at once,
  // which reads it.
  offeredFree_ = record.isFirstTimeOpenGift;
  BasePanel::Show();
  ShowAction();
  // An earlier claim leaves the button disabled.
  if (claimBtn) claimBtn->interactable = true;
  ShowAdMark(!offeredFree_);
  // The way out comes with the no-thanks button; the first gift has none.
  backButton = nullptr;
  ShowIcon(icon, offer.item->displayname);
  // Done when the item is offered, not when it is claimed, so a declined item stays in the
  // collection as HasUnlocked.
  MarkUnlocked(record, *offer.item);
  // The move must precede BindClaim, which copies the offer from offer_.
  offer_ = std::move(offer);
  BindClaim();
}

void RewardPanel::ShowAdMark(bool shown) {
  // The ad mark is the claim button's second child; with fewer children there is nothing to
  // switch.
  if (!claimBtn || claimBtn->gameObject()->childCount() < 2) return;
  claimBtn->gameObject()->GetChild(1)->SetActive(shown);
}

void RewardPanel::ShowIcon(const engine::Sprite& icon, const std::string& displayName) {
  if (rewardIcon) {
    rewardIcon->sprite = icon;
    // A missing picture leaves the place empty rather than a plain box.
    rewardIcon->SetEnabled(icon.loaded());
    if (icon.loaded()) {
      // The box takes the picture's own size, so a 256 by 128 picture is not stretched to the
      // shape of the previous one.
      rewardIcon->transform().rect.sizeDelta = {static_cast<float>(icon.width()), static_cast<float>(icon.height())};
    }
  }
  if (nameTxt) nameTxt->text = displayName;
}

// ---------------------------------------------------------------- the pop-in

void RewardPanel::ShowAction() {
  // Leftover tweens go first. One still growing a button would work against the zero scale set
  // below, and an old timer could bring the no-thanks button into a free offer.
  StopButtonTweens();
  for (engine::Button* button : {claimBtn.get(), noThanksBtn.get()}) {
    if (!button) continue;
    button->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    // Captions draw at their own size whatever the scale, so a button not grown yet is off.
    button->gameObject()->SetActive(false);
  }
  DropPack();
}

void RewardPanel::StopButtonTweens() {
  engine::TweenManager& tweens = engine::Engine::Current().tweens();
  if (pack) {
    // Tweens are found by their target, so the pack is cleared under both its game object and its
    // image component.
    tweens.KillTweensOf(pack->gameObject());
    tweens.KillTweensOf(static_cast<const engine::Object*>(pack.get()));
  }
  if (claimBtn) tweens.KillTweensOf(claimBtn->gameObject());
  if (noThanksBtn) tweens.KillTweensOf(noThanksBtn->gameObject());
}

void RewardPanel::DropPack() {
  // With no pack to wait for, the claim button comes at once.
  if (!pack) {
    ShowClaimButton();
    return;
  }
  engine::Transform& t = pack->transform();
  // The rest place and size are read once, before the first drop changes them. Reading them on
  // each show could pick up values from the middle of a drop that was cut short.
  if (!packRestKnown_) {
    packRestY_ = t.rect.anchoredPosition.y;
    packRestSize_ = t.rect.sizeDelta;
    packRestKnown_ = true;
  }
  const engine::Vec2 size = packRestSize_;
  pack->color.a = 0.0f;
  t.rect.sizeDelta = size;
  t.rect.anchoredPosition = {0.0f, packRestY_ + kPackRise};
  engine::tween::FadeImage(pack.get(), 1.0f, kPackFadeSeconds).SetEase(engine::Ease::Linear);
  // Only the height changes, over the same time as the drop; the completion callback below then
  // brings back the full size.
  engine::tween::SizeDelta(t, {size.x, size.y * kPackSquash}, kPackSquashSeconds).SetEase(engine::Ease::Linear);
  engine::Ref<RewardPanel> self(this);
  // The size is captured by value because the callback runs after this method has returned. The
  // panel and the pack are tested again for the same reason.
  engine::tween::AnchorPosY(t, packRestY_, kPackSquashSeconds).SetEase(engine::Ease::Linear).OnComplete([self, size] {
    if (!self || !self->pack) return;
    engine::tween::SizeDelta(self->pack->transform(), size, kPackSquashSeconds).SetEase(engine::Ease::Linear);
    engine::tween::DelayedCall(kClaimDelaySeconds,
                               [self] {
                                 if (self) self->ShowClaimButton();
                               })
        .SetUpdate(true)
        .SetTarget(self->TweenKey());
  });
}

void RewardPanel::ShowClaimButton() {
  engine::Ref<RewardPanel> self(this);
  if (claimBtn) {
    claimBtn->gameObject()->SetActive(true);
    engine::Transform* claim = &claimBtn->transform();
    engine::tween::Scale(*claim, kClaimOvershoot, kClaimGrowSeconds).OnComplete([claim] {
      engine::tween::Scale(*claim, 1.0f, kClaimSettleSeconds);
    });
  }
  // A free offer stops here, so the no-thanks button stays off and backButton stays null.
  if (offeredFree_ || !noThanksBtn) return;
  engine::tween::DelayedCall(kNoThanksDelaySeconds,
                             [self] {
                               if (self) self->ShowNoThanksButton();
                             })
      .SetUpdate(true)
      .SetTarget(noThanksBtn->gameObject());
}

void RewardPanel::ShowNoThanksButton() {
  if (!noThanksBtn) return;
  noThanksBtn->gameObject()->SetActive(true);
  backButton = noThanksBtn;
  engine::tween::Scale(noThanksBtn->transform(), 1.0f, kNoThanksGrowSeconds);
}

// Tweens that belong to the current offer die with the next show.
engine::GameObject* RewardPanel::TweenKey() const { return claimBtn ? claimBtn->gameObject() : gameObject(); }

// ---------------------------------------------------------------- claiming

void RewardPanel::BindClaim() {
  if (!claimBtn) return;
  // The old listener still holds the previous offer; if it stayed, one tap would claim both items.
  claimBtn->onClick.RemoveAllListeners();
  // The listener owns a copy, so a later change of offer_ does not alter which item a running ad
  // pays for.
  Offer offer = offer_;
  claimBtn->onClick.AddListener([this, offer] { Claim(offer); });
}

void RewardPanel::Claim(const Offer& offer) {
  PlayerData& record = Record();
  if (record.isFirstTimeOpenGift) {
    // Cleared at the claim, not at the show, so a free offer that was never claimed is free again
    // next time.
    record.isFirstTimeOpenGift = false;
    // Stops a second tap during the hand-over delay from handing the item over twice.
    if (claimBtn) claimBtn->interactable = false;
    HandOverLater(offer);
    return;
  }
  engine::Ref<RewardPanel> self(this);
  AdsController::Instance()->ShowRewarded([self, offer](bool done) {
    // When done is false the button stays enabled, and the player can try again.
    if (!done || !self) return;
    if (self->claimBtn) self->claimBtn->interactable = false;
    self->HandOverLater(offer);
  });
}

void RewardPanel::HandOverLater(const Offer& offer) {
  engine::Ref<RewardPanel> self(this);
  // The offer is copied into the timer, since BindClaim may drop the listener's copy before the
  // delay ends.
  engine::tween::DelayedCall(kHandOverDelaySeconds,
                             [self, offer] {
                               if (self) self->HandOver(offer);
                             })
      .SetUpdate(true)
      .SetTarget(TweenKey());
}

void RewardPanel::HandOver(const Offer& offer) {
  PlaySound(SoundController::UNLOCK_CASE);
  UIController* ui = UIController::Instance();
  UnlockItemPopup* popup = ui ? ui->unlockItemPopup.get() : nullptr;
  if (!popup) {
    // Nothing can present the item: it is the player's all the same, and the way on is
    // the one a declined gift takes.
    engine::Log::Error("The scene has no unlock popup; the item is handed over without it");
    if (SaveDataItem* entry = ItemUnlocking::FindEntry(Record(), offer.item->id)) {
      // Only HasUnlocked moves on to HasClaim; an item already in use keeps HasUsed.
      if (entry->status == Status::HasUnlocked) entry->status = Status::HasClaim;
    }
    SkipHide();
    return;
  }
  if (offer.fromCell && offer.cell) {
    popup->Show(offer.cell.get(), fromCapyHouse);
  } else {
    popup->Show(*offer.item, fromCapyHouse);
  }
  // Hide and not SkipHide, because the unlock popup has just opened and SkipHide could reload the
  // gameplay scene under it.
  Hide();
}

// ---------------------------------------------------------------- leaving

void RewardPanel::Hide() {
  BasePanel::Hide();
  PlaySound(SoundController::BTN_TAP);
}

void RewardPanel::SkipHide() {
  Hide();
  UIController* ui = UIController::Instance();
  // The ways on are tried in order: back to the capy house, stay in the shop if it is showing,
  // else reload gameplay. The house wins even while the shop is showing.
  if (fromCapyHouse) {
    if (ui && ui->capyHouseCanvas) ui->capyHouseCanvas->SetActive(true);
    return;
  }
  if (ui && ui->skinPanel && ui->skinPanel->IsShowing()) return;
  LeaveToGameplay();
}

void RewardPanel::LeaveToGameplay() {
  // Comes before the transition starts, because it would also end any tween the transition sets
  // up.
  engine::Engine::Current().tweens().KillAll();
  // Captures nothing, so the transition can call it later whatever has become of this panel.
  auto reload = [] {
    AdsController::Instance()->ShowInterstitial();
    engine::SceneManager::LoadScene("Gameplay");
  };
  UIController* ui = UIController::Instance();
  if (ui && ui->transitionPanel) {
    ui->transitionPanel->Show(reload);
  } else {
    reload();
  }
}

void RewardPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("item", offer_.item ? offer_.item->name : std::string());
  // Looked up afresh each time, so a status changed by the unlock popup shows here; an item
  // without an entry reads as Locked.
  const SaveDataItem* entry = offer_.item ? ItemUnlocking::FindEntry(Record(), offer_.item->id) : nullptr;
  inspector.Field("itemStatus", static_cast<int>(entry ? entry->status : Status::Locked));
  inspector.Field("fromCell", offer_.fromCell);
  inspector.Field("freeGift", offeredFree_);
  inspector.Field("isFirstTimeOpenGift", Record().isFirstTimeOpenGift);
  inspector.Field("adMarkShown", claimBtn && claimBtn->gameObject()->childCount() > 1 &&
                                     claimBtn->gameObject()->GetChild(1)->activeSelf());
  inspector.Field("claimShown", Visible(claimBtn));
  inspector.Field("claimInteractable", claimBtn && claimBtn->IsInteractable());
  inspector.Field("noThanksShown", Visible(noThanksBtn));
  inspector.Field("nameTxt", nameTxt ? nameTxt->text : std::string());
  inspector.Field("packAlpha", pack ? pack->color.a : 0.0f);
  inspector.Operation("SkipHide", [this] { SkipHide(); });
}
