/*
 * Runs the daily gift's hand-over as one coroutine: Show stores the gift and resets the view, then
 * HandOut fills the bar, swaps process for info and branches on the kind of gift. A skin goes to
 * the reward panel and the popup hides at once. Gold goes through PayGold, which the first landing
 * coin, the path without coins and the final wait can each reach. They share one Payout, whose
 * paid flag lets just one of them add the gold.
 */
#include "ui/StartUnlockDailyPopup.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/RectLayout.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/SoundController.h"
#include "ui/DailyReward.h"
#include "ui/RewardPanel.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

// The screen manager of this scene, without making one where there is none.
UIController* CurrentUI() { return engine::Engine::Current().FindObjectOfType<UIController>(true); }

}  // namespace

// A day 3 gift starts at (3 - 1 + 0) / 3 = 0.67 and is full after kFillSeconds. Days below 1 count
// as 1, so the bar runs from 0 to 1 and nothing divides by zero.
float StartUnlockDailyPopup::FillAt(int day, float seconds) {
  float days = static_cast<float>(std::max(day, 1));
  float filled = std::clamp(seconds / kFillSeconds, 0.0f, 1.0f);
  return std::clamp((days - 1.0f + filled) / days, 0.0f, 1.0f);
}

void StartUnlockDailyPopup::Show(const ItemData& itemData) {
  gift = itemData;
  // Lets go of the former gift's payout. Coins still in the air hold their own pointer and can pay
  // it, but its close callback no longer matches payout_ and leaves the popup open.
  payout_.reset();
  BasePanel::Show();
  SetShown(process.get(), true);
  SetShown(info.get(), false);
  if (nameTxt) nameTxt->text = itemData.displayname;
  DailyReward::ShowItemIcon(icon.get(), itemData.name);
  if (progessTxt)
    progessTxt->text = DailyReward::DayText(DataManager::Instance()->playerData.dayLoginCount, itemData.day);
  if (processBar) processBar->fillAmount = FillAt(itemData.day, 0.0f);
  // A second Show restarts the sequence; two running at once would both drive the bar and hand out
  // a gift.
  StopCoroutine(handOut_);
  handOut_ = StartCoroutine(HandOut());
}

engine::Routine StartUnlockDailyPopup::HandOut() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::FILL_BAR);
  const int day = gift->day;
  float elapsed = 0.0f;
  // The loop outlasts the fill: FillAt reaches 1 at 1.0 s, then the bar stands full until
  // kBarSeconds, 1.5 s.
  while (elapsed < kBarSeconds) {
    if (processBar) processBar->fillAmount = FillAt(day, elapsed);
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  if (progessTxt) progessTxt->text = DailyReward::DayText(day, day);
  co_await engine::WaitForSeconds{kInfoDelaySeconds};
  SetShown(process.get(), false);
  SetShown(info.get(), true);
  co_await engine::WaitForSeconds{kHandOverDelaySeconds};
  if (!DailyReward::IsGoldGift(*gift)) {
    OfferSkin();
    co_return;
  }
  FlyGold();
  // Should the first coin never land, the gold comes all the same once every coin would have.
  co_await engine::WaitForSeconds{kLatestCoinSeconds};
  // Does nothing when the first coin has already paid this payout.
  PayGold(payout_);
}

void StartUnlockDailyPopup::FlyGold() {
  payout_ = std::make_shared<Payout>();
  payout_->amount = gift->count;
  UIController* ui = CurrentUI();
  engine::Text* goldTxt = ui && ui->topbarPanel ? ui->topbarPanel->GetGoldTxt() : nullptr;
  if (!ui || !ui->goldPrefab || !goldTxt) {
    // With no coin to fly or no counter to fly to, the gold is paid at once.
    PayGold(payout_);
    return;
  }
  // The flight can outlast the popup, so the callback tests a Ref and keeps its own share of the
  // payout.
  engine::Ref<StartUnlockDailyPopup> self(this);
  std::shared_ptr<Payout> payout = payout_;
  engine::GameObject* from = icon ? icon->gameObject() : gameObject();
  ui->SpawnGold(from, CoinDestination(goldTxt->gameObject()), kCoinFlightSeconds, kFlyingCoins, [self, payout] {
    if (self) self->PayGold(payout);
  });
}

engine::GameObject* StartUnlockDailyPopup::CoinDestination(engine::GameObject* goldTxt) {
  if (!goldLanding) return goldTxt;
  engine::RectLayout::CentreOver(*goldLanding, *goldTxt);
  return goldLanding.get();
}

// The gold lands with the first coin; the popup closes once the top bar has counted it up.
void StartUnlockDailyPopup::PayGold(const std::shared_ptr<Payout>& payout) {
  if (!payout || payout->paid) return;
  // Set before the gold is added, so a later call with the same payout stops at the check above.
  payout->paid = true;
  DataManager* data = DataManager::Instance();
  data->SetGold(data->Gold() + payout->amount);
  data->playerData.curDailyCointClaim = payout->amount;
  engine::Ref<StartUnlockDailyPopup> self(this);
  // A newer gift shown meanwhile keeps the popup up for itself.
  auto close = [self, payout] {
    if (self && self->payout_ == payout) self->Hide();
  };
  UIController* ui = CurrentUI();
  engine::Text* goldTxt = ui && ui->topbarPanel ? ui->topbarPanel->GetGoldTxt() : nullptr;
  if (ui && goldTxt) {
    // The count-up runs close when it ends; without a counter the popup closes directly.
    ui->PlayChangeGoldEffect(goldTxt, close);
  } else {
    close();
  }
}

// The skin's entry was made by the daily-gift check; the reward panel offers it.
void StartUnlockDailyPopup::OfferSkin() {
  UIController* ui = CurrentUI();
  if (ui && ui->rewardPanel) {
    ui->rewardPanel->Show(*gift);
  } else {
    engine::Log::Errorf("No reward panel to offer the daily gift {}; it waits in the daily list", gift->name);
  }
  Hide();
}

void StartUnlockDailyPopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("gift", gift ? gift->name : std::string());
  inspector.Field("giftDay", gift ? gift->day : 0);
  inspector.Field("fill", processBar ? processBar->fillAmount : 0.0f);
  inspector.Field("progessTxt", progessTxt ? progessTxt->text : std::string());
  inspector.Field("nameTxt", nameTxt ? nameTxt->text : std::string());
  inspector.Field("processShown", Shown(process));
  inspector.Field("infoShown", Shown(info));
  inspector.Field("paid", payout_ && payout_->paid);
}
