/*
 * Runs the store's two offers, a random skin for gold and a gold gift for a watched ad. Opening it
 * starts a chain in which the character runs in, the machine plays its start animation, and its
 * completion sets machineReady_, which together with enough gold enables the trade button. A trade
 * clears that flag until the trade animation completes and the item has been handed out. The ad
 * offer has its own path: a coroutine counts down from the time stored in the player record and
 * then enables the button. Changes to gold come back through OnGoldChange, which redraws the
 * price, the gift and the balance.
 */
#include "modes/StorePanel.h"

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/ItemUnlocking.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/WallClock.h"
#include "foundation/SoundController.h"
#include "foundation/Ultils.h"
#include "services/AdsController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/UIController.h"
#include "ui/UnlockItemPopup.h"

namespace {

using Status = SaveDataItem::ItemStatus;

// The completion listener compares against these names, so they must match the animations in the
// machine's and the character's skeletons.
constexpr const char* kMachineNoStart = "no_start";
constexpr const char* kMachineStart = "start";
constexpr const char* kMachineIdle = "idle";
constexpr const char* kMachineTrade = "trade";
constexpr const char* kCharacterRun = "run";
constexpr const char* kCharacterIdle = "idle";

void PlaySound(std::string_view clip) {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(clip);
}

// Looked up on each call and possibly null, so callers check the result.
UIController* CurrentUI() { return engine::Engine::Current().FindObjectOfType<UIController>(true); }

// False when the figure is missing or lacks the animation: then no completion will come.
bool Play(engine::SkeletonGraphic* figure, const std::string& name, bool loop) {
  if (!figure) return false;
  return figure->state().SetAnimation(0, name, loop) != nullptr;
}

// An entry in the player's record rules an item out whatever its status. The pointers lead into
// data.itemDatas and hold only while that list is unchanged.
std::vector<const ItemData*> TradeCandidates(DataManager& data) {
  std::vector<const ItemData*> candidates;
  for (const ItemData& item : data.itemDatas) {
    if (item.unlocktype == ItemUnlockType::Shop && !ItemUnlocking::FindEntry(data.playerData, item.id)) {
      candidates.push_back(&item);
    }
  }
  return candidates;
}

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void StorePanel::Awake() {
  if (tradeBtn) tradeBtn->onClick.AddListener([this] { OnBtnTradeClicked(); });
  if (backBtn) backBtn->onClick.AddListener([this] { OnBtnBackClicked(); });
  if (watchAdsBtn) watchAdsBtn->onClick.AddListener([this] { OnBtnWatchAdsClicked(); });
  if (anim) {
    engine::Ref<StorePanel> self(this);
    // One listener hears the completion of whatever the machine plays, and only the start and
    // trade animations lead to a next step. The id it returns is kept for OnDestroy.
    machineListener_ = anim->AddCompleteListener([self](const std::string& name) {
      if (!self) return;
      if (name == kMachineStart) self->OnMachineStartComplete();
      if (name == kMachineTrade) self->OnMachineTradeComplete();
    });
  }
}

void StorePanel::OnDestroy() {
  // The data manager outlives the scene; it must not keep calling a store that is gone.
  LeaveGoldNotification();
  if (anim && machineListener_ != 0) anim->RemoveCompleteListener(machineListener_);
}

std::optional<ShopData> StorePanel::CurrentStep() const {
  return ItemUnlocking::CurrentShopStep(DataManager::Instance()->playerData, DataManager::Instance()->shopDatas);
}

// ---------------------------------------------------------------- opening and closing

void StorePanel::Show() {
  BasePanel::Show();
  // Cleared before OnGoldChange, so the trade button starts off disabled however much gold there
  // is.
  machineReady_ = false;
  OnGoldChange();
  // The check keeps a second Show without a Hide from listening twice.
  if (!goldListener_) goldListener_ = DataManager::Instance()->onGoldChange.Listen([this] { OnGoldChange(); });
  if (!CurrentStep())
    engine::Log::Error("The store's price ladder (ShopData) is empty: trading and the ad gift are off");
  CdBtnWatchAds();
  RunInCharacter();
}

void StorePanel::Hide() {
  // Read before the base class hides the panel, so the capy house canvas comes back only if the
  // store was really open.
  bool wasShowing = IsShowing();
  BasePanel::Hide();
  PlaySound(SoundController::BTN_TAP);
  // Stopping the countdown loses nothing: the next Show works out the remaining time again from
  // the stored time of the last ad.
  StopAllCoroutines();
  cooldown_ = 0;
  StopCharacter();
  LeaveGoldNotification();
  UIController* ui = CurrentUI();
  if (!ui) return;
  if (ui->homeScreenPanel) {
    ui->homeScreenPanel->CheckNotifiEventBtn();
    // The cool-down may have ended or restarted while the store was open.
    if (ui->homeScreenPanel->shopBtn)
      ui->homeScreenPanel->shopBtn->SetNotifi(CooldownRemaining() <= 0 && CurrentStep());
  }
  if (wasShowing && fromCapyHouse && ui->capyHouseCanvas) ui->capyHouseCanvas->SetActive(true);
}

void StorePanel::OnBtnBackClicked() { Hide(); }

void StorePanel::LeaveGoldNotification() { goldListener_.Reset(); }

// Gold that arrives while the machine is starting or trading (an ad's coins) must not open
// the trade early: the machine's next animation would swallow the trade.
void StorePanel::OnGoldChange() {
  DataManager* data = DataManager::Instance();
  // Both conditions are needed: enough gold alone doesn't open the trade while the machine is
  // busy.
  if (tradeBtn) tradeBtn->interactable = machineReady_ && data->CheckHaveEnoughGoldToBuyShop();
  ShowLadderStep();
  if (goldTxt) goldTxt->text = std::to_string(data->Gold());
}

// An empty price ladder shows "-" for both the price and the gift.
void StorePanel::ShowLadderStep() {
  std::optional<ShopData> step = CurrentStep();
  if (priceTxt) priceTxt->text = step ? std::to_string(step->price) : "-";
  if (amountAdsTxt) amountAdsTxt->text = step ? std::to_string(step->ad) : "-";
}

// ---------------------------------------------------------------- the machine

void StorePanel::RunInCharacter() {
  // A run left over from an earlier opening would go on moving the figure against the new one.
  StopCharacter();
  Play(anim.get(), kMachineNoStart, false);
  if (!character) {
    // With no character to wait for, the machine starts at once.
    OnCharacterArrived();
    return;
  }
  Play(character.get(), kCharacterRun, true);
  engine::Transform& t = character->transform();
  t.rect.anchoredPosition = {kCharacterStartX, kCharacterY};
  engine::Ref<StorePanel> self(this);
  // The figure covers 550 units, from -350 to 200, in 2 seconds at an even speed. The machine
  // waits for this completion.
  engine::tween::AnchorPosX(t, kCharacterEndX, kCharacterRunSeconds).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (self) self->OnCharacterArrived();
  });
}

void StorePanel::StopCharacter() {
  if (character) engine::Engine::Current().tweens().KillTweensOf(character->transform());
}

void StorePanel::OnCharacterArrived() {
  Play(character.get(), kCharacterIdle, true);
  // When the start animation can't play, no completion will arrive, so the handler is called
  // directly. Otherwise the machine would never become ready.
  if (!Play(anim.get(), kMachineStart, false)) OnMachineStartComplete();
}

void StorePanel::OnMachineStartComplete() {
  Play(anim.get(), kMachineIdle, true);
  machineReady_ = true;
  if (tradeBtn) tradeBtn->interactable = DataManager::Instance()->CheckHaveEnoughGoldToBuyShop();
}

void StorePanel::OnBtnTradeClicked() {
  PlaySound(SoundController::BTN_TAP);
  // Taken back before the animation starts, so gold that arrives during the trade can't enable the
  // button again and a second trade can't overlap the first.
  machineReady_ = false;
  if (tradeBtn) tradeBtn->interactable = false;
  // The item is handed out on completion. If the animation can't play, the trade is settled at
  // once.
  if (!Play(anim.get(), kMachineTrade, false)) OnMachineTradeComplete();
}

// The machine is ready again before the charge, so the charge's gold change decides the
// button; with nothing given nothing changes and the button stays off.
void StorePanel::OnMachineTradeComplete() {
  PlaySound(SoundController::UNLOCK_CASE);
  machineReady_ = true;
  GiveTradedItem();
  Play(anim.get(), kMachineIdle, true);
}

// Checks everything before it changes anything: with no ladder step, too little gold or no skin
// left, neither the record nor the gold is touched.
void StorePanel::GiveTradedItem() {
  DataManager* data = DataManager::Instance();
  std::optional<ShopData> step = CurrentStep();
  // Gold never goes below zero, even if it dropped while the machine was shaking.
  if (!step || data->Gold() < step->price) return;
  std::vector<const ItemData*> candidates = TradeCandidates(*data);
  if (candidates.empty()) {
    engine::Log::Debug("Every store skin is owned: the trade gives and charges nothing");
    return;
  }
  // Relies on Range leaving out its upper bound: three candidates must give an index from 0 to 2.
  // The item is copied, so it no longer depends on the candidate pointers.
  ItemData item = *candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  PlayerData& record = data->playerData;
  record.collections.push_back(ItemUnlocking::EntryFor(item, Status::HasClaim));
  UIController* ui = CurrentUI();
  if (ui && ui->unlockItemPopup) ui->unlockItemPopup->Show(item, false);
  // Counted before the charge, because the gold change redraws the price and rechecks the button,
  // which should already refer to the next trade. The charge itself uses the step read at the top:
  // with 500 gold and a price of 200, 300 remains whatever the next step costs.
  record.buyShopCount += 1;
  data->SetGold(data->Gold() - step->price);
}

// ---------------------------------------------------------------- the ad gift

void StorePanel::OnBtnWatchAdsClicked() {
  std::optional<ShopData> step = CurrentStep();
  if (!step) return;
  // The gift is fixed when the ad is requested, so the player gets the amount that was on offer at
  // that moment.
  int gift = step->ad;
  engine::Ref<StorePanel> self(this);
  AdsController::Instance()->ShowRewarded([self, gift](bool done) {
    // An ad that wasn't completed gives nothing and starts no cool-down. Nor does one that ends
    // after the store is gone.
    if (self && done) self->RewardWatchedAd(gift);
  });
}

void StorePanel::RewardWatchedAd(int gift) {
  engine::Ref<engine::Text> label = goldTxt;
  // Captures the amount and the label but not the panel, since the coins may land after the store
  // has closed. The balance is read on landing, so gold gained or spent during the flight is kept.
  auto credit = [gift, label] {
    DataManager* data = DataManager::Instance();
    data->SetGold(data->Gold() + gift);
    if (UIController* ui = CurrentUI()) ui->PlayChangeGoldEffect(label.get());
  };
  UIController* ui = CurrentUI();
  engine::GameObject* icon = GoldIcon();
  // The gold comes with the first coin; with no coin to fly it comes at once.
  if (ui && ui->goldPrefab && watchAdsBtn && icon) {
    ui->SpawnGold(watchAdsBtn->gameObject(), icon, kGoldFlightSeconds, kGoldCoins, credit);
  } else {
    credit();
  }
  PlaySound(SoundController::CLAIM_COIN);
  // Stored before the countdown restarts, because the routine reads it. The cool-down counts from
  // the end of the ad and doesn't wait for the coins.
  DataManager::Instance()->playerData.timeCdWatchAds = engine::WallClock::UnixSeconds();
  CdBtnWatchAds();
}

// Null when the label is missing, has no parent or its parent has no children. The gift is then
// credited without flying coins.
engine::GameObject* StorePanel::GoldIcon() const {
  engine::GameObject* holder = goldTxt ? goldTxt->gameObject()->parent() : nullptr;
  return holder && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
}

// ---------------------------------------------------------------- the cool-down

void StorePanel::CdBtnWatchAds() {
  // The old routine is stopped first, so two countdowns never write to the same label.
  StopCoroutine(cooldown_);
  cooldown_ = StartCoroutine(WatchAdsCooldown());
}

// Seconds until the next ad gift, never more than one cool-down: a last ad stored in the
// future (the clock was set back) counts as watched now.
std::int64_t StorePanel::CooldownRemaining() {
  // A reference into the player record: setting it below corrects the stored time itself, so later
  // calls start from the corrected value.
  std::int64_t& last = DataManager::Instance()->playerData.timeCdWatchAds;
  std::int64_t now = engine::WallClock::UnixSeconds();
  if (last > now) {
    engine::Log::Debug("The store's last ad lies in the future; its cool-down counts from now");
    last = now;
  }
  // With the last ad at 1000, a clock of 1120 leaves 1000 + 300 - 1120 = 180 seconds. At 1300
  // exactly the wait is over and the result is 0.
  if (last <= now - kWatchAdsCooldownSeconds) return 0;
  return last + kWatchAdsCooldownSeconds - now;
}

engine::Routine StorePanel::WatchAdsCooldown() {
  // The waiting look is set even when no time remains. The loop is then skipped and
  // SetWatchAdsReady replaces that look straight away.
  coolingDown_ = true;
  ShowLadderStep();
  if (watchAdsBtn) watchAdsBtn->interactable = false;
  SetShopBadges(false);
  SetActive(cdTxt ? cdTxt->gameObject() : nullptr, true);
  SetActive(infoHolder.get(), false);
  if (watchAdsBtn) Ultils::ReadyBtn(watchAdsBtn->gameObject(), [] { return false; });
  // The clock is read once, and after that each wait takes one second off. Starting the routine
  // again brings it back in line with the clock.
  std::int64_t remaining = CooldownRemaining();
  while (remaining > 0) {
    ShowCooldown(remaining);
    co_await engine::WaitForSeconds{1.0f};
    --remaining;
  }
  SetWatchAdsReady();
}

void StorePanel::ShowCooldown(std::int64_t remaining) {
  if (!cdTxt) return;
  // 125 seconds become 2 minutes and 5 seconds. The value is at most 300, so the casts lose
  // nothing.
  int minutes = static_cast<int>(remaining / 60);
  int seconds = static_cast<int>(remaining % 60);
  cdTxt->text = Ultils::FormatNumberTime(minutes) + " : " + Ultils::FormatNumberTime(seconds);
}

// Without a price ladder there is no gift to give, so the offer stays off.
void StorePanel::SetWatchAdsReady() {
  coolingDown_ = false;
  SetActive(cdTxt ? cdTxt->gameObject() : nullptr, false);
  SetActive(infoHolder.get(), true);
  bool offered = CurrentStep().has_value();
  if (watchAdsBtn) {
    watchAdsBtn->interactable = offered;
    NotifiBtn* button = watchAdsBtn.get();
    // The function asks the button for its state when called, so it follows later changes instead
    // of keeping the value set here.
    Ultils::ReadyBtn(button->gameObject(), [button] { return button->IsInteractable(); });
  }
  SetShopBadges(offered);
}

// The store's ad button and the home screen's shop button carry the same badge, so both are set
// together. Either may be missing.
void StorePanel::SetShopBadges(bool ready) {
  if (watchAdsBtn) watchAdsBtn->SetNotifi(ready);
  UIController* ui = CurrentUI();
  if (ui && ui->homeScreenPanel && ui->homeScreenPanel->shopBtn) ui->homeScreenPanel->shopBtn->SetNotifi(ready);
}

// Reads the state without changing it, and missing widgets report empty, zero or false. The two
// operations call the same methods as normal play, so running them does change the store.
void StorePanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  const PlayerData& record = DataManager::Instance()->playerData;
  inspector.Field("tradeInteractable", tradeBtn && tradeBtn->interactable);
  inspector.Field("watchAdsInteractable", watchAdsBtn && watchAdsBtn->interactable);
  inspector.Field("watchAdsBadge", watchAdsBtn && watchAdsBtn->IsOnNotifiIcon());
  inspector.Field("priceTxt", priceTxt ? priceTxt->text : std::string());
  inspector.Field("amountAdsTxt", amountAdsTxt ? amountAdsTxt->text : std::string());
  inspector.Field("cdTxt", cdTxt ? cdTxt->text : std::string());
  inspector.Field("cdShown", cdTxt && cdTxt->gameObject()->activeSelf());
  inspector.Field("infoShown", infoHolder && infoHolder->activeSelf());
  inspector.Field("goldTxt", goldTxt ? goldTxt->text : std::string());
  inspector.Field("machineAnimation", anim ? anim->currentAnimation() : std::string());
  inspector.Field("characterAnimation", character ? character->currentAnimation() : std::string());
  inspector.Field("characterX", character ? character->transform().rect.anchoredPosition.x : 0.0f);
  inspector.Field("coolingDown", coolingDown_);
  inspector.Field("machineReady", machineReady_);
  inspector.Field("timeCdWatchAds", record.timeCdWatchAds);
  inspector.Field("buyShopCount", record.buyShopCount);
  inspector.Operation("OnBtnWatchAdsClicked", [this] { OnBtnWatchAdsClicked(); });
  inspector.Operation("CdBtnWatchAds", [this] { CdBtnWatchAds(); });
}
