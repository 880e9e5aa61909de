/*
 * Drives one cell of the daily gift list from the player's login count and the gift's entry in the
 * player's data. Init and Refresh both end in ShowProgress, which picks one of three looks: not
 * due yet, gold already due, or a due skin whose entry status decides the marks. A tap on a
 * waiting skin runs Claim, then a rewarded ad, then OnRewardedWatched, which writes the new
 * status. The entry is looked up afresh at each step instead of being kept.
 */
#include "ui/DailyReward.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/ItemUnlocking.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "foundation/SoundController.h"
#include "services/AdsController.h"

namespace {

using Status = SaveDataItem::ItemStatus;

// Returns a reference, so what is written through it changes the player's data itself.
PlayerData& Record() { return DataManager::Instance()->playerData; }

void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

// A skin taken from the list, or waiting to be taken: its entry always speaks of the gift.
void DescribeGift(SaveDataItem& entry, const ItemData& gift) {
  entry.name = gift.name;
  entry.displayName = gift.displayname;
  entry.type = gift.type;
  entry.unlockType = ItemUnlockType::DailyLogin;
}

}  // namespace

// ---------------------------------------------------------------- shared helpers

std::string DailyReward::DayText(int loginDays, int day) {
  return std::to_string(loginDays) + " / " + std::to_string(day) + " Day";
}

float DailyReward::ProgressFill(int loginDays, int day) {
  // Keeps a day of 0 from being divided by. Otherwise 3 logins towards day 4 give 0.75, and 9
  // logins are held at 1.
  if (day <= 0 || loginDays <= 0) return 0.0f;
  return std::clamp(static_cast<float>(loginDays) / static_cast<float>(day), 0.0f, 1.0f);
}

void DailyReward::ShowItemIcon(engine::Image* image, const std::string& itemName) {
  if (!image) return;
  engine::Sprite icon = engine::Sprite::Load("IconShop/" + itemName);
  image->sprite = icon;
  // An Image without a picture is switched off, and its old size is kept.
  image->SetEnabled(icon.loaded());
  if (icon.loaded()) {
    image->transform().rect.sizeDelta = {static_cast<float>(icon.width()), static_cast<float>(icon.height())};
  }
}

// ---------------------------------------------------------------- set-up

void DailyReward::Awake() {
  if (!btn) btn = gameObject()->GetComponent<engine::Button>();
}

void DailyReward::Init(const ItemData& dailyGift) {
  // Repeats Awake's lookup, so the cell has its button even if Init runs first.
  if (!btn) btn = gameObject()->GetComponent<engine::Button>();
  gift = dailyGift;
  // Needed before ShowProgress, because a due skin without an entry leaves the marks untouched.
  ShowMarks(false, false);
  ShowItemIcon(rewardImg.get(), gift.name);
  if (itemNameTxt) itemNameTxt->text = gift.displayname;
  ShowProgress();
}

void DailyReward::Refresh() { ShowProgress(); }

void DailyReward::ShowProgress() {
  int loginDays = Record().dayLoginCount;
  // The day itself already counts as due: for day 4, 3 logins show the bar and 4 hide it.
  if (loginDays < gift.day) {
    ShowNotDue(loginDays);
    return;
  }
  SetShown(BarGroup(), false);
  if (IsGoldGift(gift)) {
    // Gold is paid on its own day by the daily-unlock popup; the list only shows it taken.
    SetInteractable(false);
    ShowMarks(false, true);
    return;
  }
  ShowDueSkin();
}

void DailyReward::ShowNotDue(int loginDays) {
  SetShown(BarGroup(), true);
  if (processImg) processImg->fillAmount = ProgressFill(loginDays, gift.day);
  if (dayTxt) dayTxt->text = DayText(loginDays, gift.day);
  SetInteractable(false);
  ShowMarks(false, false);
}

// A due skin is handed out by the daily-gift check; until then it has no entry and the cell
// has nothing to offer.
void DailyReward::ShowDueSkin() {
  SaveDataItem* entry = ItemUnlocking::FindEntry(Record(), gift.id);
  if (!entry) return;
  if (entry->status == Status::HasUnlocked) {
    // Refresh can come here many times, so the listener is added only once; a second one would
    // make a single tap call Claim twice.
    BindClaim();
    SetInteractable(true);
    ShowMarks(true, false);
    // Written into the player's own entry, so its name, type and unlock source match this gift
    // even before it is taken.
    DescribeGift(*entry, gift);
    return;
  }
  // Owned or worn, the skin shows as taken. A status other than these and HasUnlocked leaves the
  // button and marks as they were.
  if (entry->status == Status::HasClaim || entry->status == Status::HasUsed) {
    SetInteractable(false);
    ShowMarks(false, true);
  }
}

// ---------------------------------------------------------------- taking a skin

void DailyReward::BindClaim() {
  if (claimBound_ || !btn) return;
  claimBound_ = true;
  btn->onClick.AddListener([this] { Claim(); });
}

bool DailyReward::WaitsToBeTaken() {
  const SaveDataItem* entry = ItemUnlocking::FindEntry(Record(), gift.id);
  return !IsGoldGift(gift) && Record().dayLoginCount >= gift.day && entry && entry->status == Status::HasUnlocked;
}

void DailyReward::Claim() {
  // The listener stays bound after the skin is taken, and the inspector can call Claim directly,
  // so the conditions are tested here and not left to the button's state.
  if (!WaitsToBeTaken()) return;
  engine::Ref<DailyReward> self(this);
  AdsController::Instance()->ShowRewarded([self](bool done) {
    // An ad that was not completed changes nothing: the skin keeps waiting and can be tapped
    // again.
    if (done && self) self->OnRewardedWatched();
  });
}

void DailyReward::OnRewardedWatched() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  // Time has passed since the tap, so the entry is searched for again rather than carried through
  // the ad as a pointer.
  if (SaveDataItem* entry = ItemUnlocking::FindEntry(Record(), gift.id)) {
    DescribeGift(*entry, gift);
    // Statuses never move back: a skin put on meanwhile stays worn.
    if (entry->status != Status::HasUsed) entry->status = Status::HasClaim;
  }
  SetInteractable(false);
  ShowMarks(false, true);
}

// ---------------------------------------------------------------- looks

void DailyReward::ShowMarks(bool adMark, bool takenMark) {
  SetShown(adsIcon.get(), adMark);
  SetShown(checkedIcon.get(), takenMark);
}

void DailyReward::SetInteractable(bool interactable) {
  if (btn) btn->interactable = interactable;
}

// Null without a bar image; SetShown accepts that, so callers need no test of their own.
engine::GameObject* DailyReward::BarGroup() const { return processImg ? processImg->gameObject()->parent() : nullptr; }

void DailyReward::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("giftName", gift.name);
  inspector.Field("day", gift.day);
  inspector.Field("fill", processImg ? processImg->fillAmount : 0.0f);
  inspector.Field("barShown", BarGroup() && BarGroup()->activeSelf());
  inspector.Field("dayTxt", dayTxt ? dayTxt->text : std::string());
  inspector.Field("adMark", Shown(adsIcon));
  inspector.Field("taken", Shown(checkedIcon));
  inspector.Field("interactable", btn && btn->interactable);
  const SaveDataItem* entry = ItemUnlocking::FindEntry(Record(), gift.id);
  // A gift without an entry is reported as Locked.
  inspector.Field("status", static_cast<int>(entry ? entry->status : Status::Locked));
  inspector.Operation("Claim", [this] { Claim(); });
}
