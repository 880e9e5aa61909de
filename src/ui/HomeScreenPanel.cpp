/*
 * Runs the screen shown between runs: it copies the player's record into texts, figures, badges
 * and buttons, and passes clicks on to other screens or to the run. Awake binds the buttons and
 * prepares the event tasks, Show refreshes badges and the countdown, and Start fills in the
 * remaining looks. The record in DataManager is the shared state; the run is reached through the
 * hooks on UIController, which may be empty. Update watches for a running run and for a new login
 * day, while a coroutine redraws the event countdown every second.
 */
#include "ui/HomeScreenPanel.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ScrollRect.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/WallClock.h"
#include "foundation/SoundController.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"
#include "ui/DailyRewardPopup.h"
#include "ui/NotifiBtn.h"
#include "ui/ProfilePopup.h"
#include "ui/RankingBoard.h"
#include "ui/RankingPanel.h"
#include "ui/SettingPopup.h"
#include "ui/SharePopup.h"
#include "ui/SkinPanel.h"
#include "ui/UIController.h"

namespace {

using Status = SaveDataItem::ItemStatus;

// Silent when the scene has no SoundController.
void PlayTap() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
}

// Passes no callback: nothing on this screen waits for the ad to end.
void AskInterstitial() { AdsController::Instance()->ShowInterstitial(nullptr); }

// The result is compared directly with WallClock::UnixSeconds, so LocalTime has to count whole
// seconds.
std::int64_t UnixOf(DataManager::LocalTime moment) { return moment.time_since_epoch().count(); }

// Both ends are excluded: for a window from 100 to 200 the seconds 100 and 200 are outside, 101 to
// 199 inside. The season flags use this test.
bool StrictlyInside(DataManager::LocalTime start, DataManager::LocalTime end) {
  std::int64_t now = engine::WallClock::UnixSeconds();
  return UnixOf(start) < now && now < UnixOf(end);
}

// Both ends are included, so for a window from 100 to 200 the seconds 100 and 200 still count. The
// countdown uses this test.
bool Inside(DataManager::LocalTime start, DataManager::LocalTime end) {
  std::int64_t now = engine::WallClock::UnixSeconds();
  return UnixOf(start) <= now && now <= UnixOf(end);
}

// How this scene's screens reach its run; empty hooks when the scene has no run.
const RunHooks& TheRun() {
  // Static because the function returns a reference, which must stay valid after the call. Callers
  // still test each hook: calling an empty std::function throws.
  static const RunHooks none;
  UIController* ui = UIController::Existing();
  return ui ? ui->run : none;
}

void SetSkin(engine::SkeletonGraphic* figure, const std::string& skin) {
  if (figure) figure->SetSkin(skin);
}

// A boost that can't be taken keeps its button on screen but not clickable, and loses its ad icon.
// Whether the button is visible at all is decided by SetPlayModeAppearance.
void ShowBoostButton(engine::Button* button, engine::GameObject* adsIcon, bool available) {
  if (button) button->interactable = available;
  if (adsIcon) adsIcon->SetActive(available);
}

// Relies on child order: the first child is the locked look, the second the unlocked one.
// Reordering them in the scene would swap the looks; missing children are skipped.
void SetLockLooks(engine::Button* button, bool unlocked) {
  if (!button) return;
  button->interactable = unlocked;
  engine::GameObject* object = button->gameObject();
  if (object->childCount() > 0) object->GetChild(0)->SetActive(!unlocked);
  if (object->childCount() > 1) object->GetChild(1)->SetActive(unlocked);
}

bool BadgeSet(const NotifiBtn* button) { return button && button->notifiIcon && button->notifiIcon->activeSelf(); }

// Fills an empty task list from the catalogue and makes sure each copied task's type has a
// counter. Counters are per type, not per task: three tasks of types A, B, A add three copies but
// only two counters, and a counter that already exists keeps its value. A list that already has
// tasks is left alone, counters included.
template <typename Task>
void AppendTasks(std::vector<Task>& copy, const std::vector<Task>& catalogue, std::vector<PlayerEventData>& counters) {
  if (!copy.empty()) return;
  for (const Task& task : catalogue) {
    copy.push_back(task);
    bool counted = std::any_of(counters.begin(), counters.end(),
                               [&task](const PlayerEventData& counter) { return counter.type == task.type; });
    if (!counted) counters.push_back(PlayerEventData{task.type, 0});
  }
}

}  // namespace

// ---------------------------------------------------------------- creation and start

void HomeScreenPanel::Awake() {
  // Has to come first: the calls below read the record and the event windows through it.
  dataManager = DataManager::Instance();
  BindButtons();
  SetChallengeButton();
  CapyHouseButtonCheck();
  // The event screen and the event badge read the task copies, and the first Show comes
  // before Start: the copies are prepared here, with the windows as they are now.
  FixSeasons();
  // Needs the flags FixSeasons has just set, because they decide which saved lists are dropped.
  SetDataEvent();
}

// Sets the season flags again, as time may have passed since Awake, but does not rebuild the task
// lists. The order of SetBoostButtons and SetPlayModeAppearance is free: one sets whether the
// boosts can be clicked, the other whether they are visible.
void HomeScreenPanel::Start() {
  FixSeasons();
  engine::Time::SetTargetFrameRate(kHomeFrameRate);
  dataManager->UpdateDailyRewardItem();
  UpdateHighScoreText();
  SetBoostButtons();
  SetPlayModeAppearance(dataManager->playerData.currentlyClassicMode);
  UpdateAvatar();
  StartPulse();
  StartEventCountdown();
  BuildCountryRanking();
  AdsController::Instance()->ShowCollapse();
}

void HomeScreenPanel::Show() {
  BasePanel::Show();
  // Paired with Hide, which sets the rate back to 0. Leaving the screen by any way other than Hide
  // would keep the home idle rate in force.
  engine::Time::SetIdleFrameRate(kIdleFrameRate);
  CheckStoreBadge();
  CheckNotifiEventBtn();
  StartEventCountdown();
}

// A run started other than by the start button would leave this screen up under the run,
// counting the login day there and opening its gift over the run or the fail popup. The
// screen gives way to the run instead; a day that turns meanwhile is counted once the
// player is back here.
void HomeScreenPanel::Hide() {
  BasePanel::Hide();
  engine::Time::SetIdleFrameRate(0);
}

void HomeScreenPanel::Update() {
  const RunHooks& run = TheRun();
  // The hook itself is tested before it is called, since a scene without a run leaves it empty.
  if (run.isRunning && run.isRunning()) {
    Hide();
    return;
  }
  // CountLoginDay is asked every frame, but the reward items are brought up to date only on the
  // frame it reports a new day.
  if (dataManager && dataManager->CountLoginDay()) dataManager->UpdateDailyRewardItem();
}

// The flags are a snapshot: a window that opens or closes later does not change them until this
// runs again. The countdown does not use them and checks the clock itself.
void HomeScreenPanel::FixSeasons() {
  halloween = StrictlyInside(dataManager->halloweenStartTime, dataManager->halloweenEndTime);
  christmas = StrictlyInside(dataManager->christmasStartTime, dataManager->christmasEndTime);
}

// ---------------------------------------------------------------- buttons

void HomeScreenPanel::BindButtons() {
  UIController* ui = UIController::Instance();
  if (startBtn) startBtn->onClick.AddListener([this] { OnStartBtnClicked(); });
  // Takes a pointer to a UIController member and reads it at click time, not now, so a screen
  // assigned after binding is still found and a missing one does nothing. The ui pointer is
  // captured as it is, so the controller must outlive these listeners.
  auto show = [ui](auto member) {
    return [ui, member] {
      if (ui->*member) (ui->*member)->Show();
    };
  };
  BindOpener(settingBtn.get(), show(&UIController::settingPopup), true);
  BindOpener(shopBtn.get(), show(&UIController::storePanel), true);
  BindOpener(collectionBtn.get(), show(&UIController::skinPanel), true);
  BindOpener(dailyRewardBtn.get(), show(&UIController::dailyRewardPopup), true);
  BindOpener(profileBtn.get(), show(&UIController::profilePopup), true);
  BindOpener(shareBtn.get(), show(&UIController::sharePopup), true);
  BindOpener(rankingBtn.get(), show(&UIController::rankingPanel), true);
  // The event and challenge screens open without asking for an interstitial.
  BindOpener(eventBtn.get(), show(&UIController::eventPanel), false);
  BindOpener(challengeButton.get(), show(&UIController::selectChallengePanel), false);
  if (capyHouseButton) capyHouseButton->onClick.AddListener([this] { OpenCapyHouse(); });
  // The tap sound sits in the listener, not in GetPreShield, so the inspector operation asks for
  // the boost without it.
  if (preShieldButton)
    preShieldButton->onClick.AddListener([this] {
      PlayTap();
      GetPreShield();
    });
  if (preRocketButton)
    preRocketButton->onClick.AddListener([this] {
      PlayTap();
      GetPreRocket();
    });
}

// Shared click path: sound, then the screen, then the interstitial if wanted, so the ad request
// comes after the screen has been told to open. The sound and the ad request do not depend on
// whether open found a screen.
void HomeScreenPanel::BindOpener(engine::Button* button, std::function<void()> open, bool askInterstitial) {
  if (!button) return;
  button->onClick.AddListener([open = std::move(open), askInterstitial] {
    PlayTap();
    open();
    if (askInterstitial) AskInterstitial();
  });
}

void HomeScreenPanel::OnStartBtnClicked() {
  PlayTap();
  // Hidden before the run starts, so the run begins with the idle frame rate already set back to
  // 0.
  Hide();
  if (const RunHooks& run = TheRun(); run.startRun) {
    run.startRun();
  } else {
    engine::Log::Error("The start button was pressed but the scene has no run controller");
  }
}

// Unlike the openers, this plays no tap sound, asks for no ad and leaves the home screen showing.
// The canvas is activated before the house is told it is shown; either may be missing.
void HomeScreenPanel::OpenCapyHouse() {
  UIController* ui = UIController::Instance();
  if (ui->capyHouseCanvas) ui->capyHouseCanvas->SetActive(true);
  if (ui->house.setShowingHouse) ui->house.setShowingHouse(true);
}

// Compares the classic score, not the gravity one, whatever the current mode: 49 stays locked, 50
// unlocks.
void HomeScreenPanel::SetChallengeButton() {
  SetLockLooks(challengeButton.get(), dataManager->playerData.highScore >= kChallengeUnlockScore);
}

// ---------------------------------------------------------------- boosts

void HomeScreenPanel::GetPreShield() {
  // The ad and the delay both end after this call has returned, when the screen may be gone. The
  // callbacks therefore hold a Ref and test it before use instead of capturing a bare this.
  engine::Ref<HomeScreenPanel> self(this);
  AdsController::Instance()->ShowRewarded([self](bool done) {
    // An ad that was not completed grants nothing and leaves the button available for another try.
    if (!done) return;
    engine::tween::DelayedCall(kBoostDelaySeconds, [self] {
      if (self) self->ApplyPreShield();
    }).SetUpdate(true);
  });
}

// Same path as GetPreShield, ending in ApplyPreRocket.
void HomeScreenPanel::GetPreRocket() {
  engine::Ref<HomeScreenPanel> self(this);
  AdsController::Instance()->ShowRewarded([self](bool done) {
    if (!done) return;
    engine::tween::DelayedCall(kBoostDelaySeconds, [self] {
      if (self) self->ApplyPreRocket();
    }).SetUpdate(true);
  });
}

// Hands the shield to the run, disables the button and marks the record. The mark is what makes
// SetBoostButtons show the boost as taken when the screen next starts.
void HomeScreenPanel::ApplyPreShield() {
  if (const RunHooks& run = TheRun(); run.givePreShield) run.givePreShield();
  ShowBoostButton(preShieldButton.get(), preShieldAdsIcon.get(), false);
  dataManager->playerData.preShielded = true;
}

// As ApplyPreShield, with the rocket's own hook, button and record flag.
void HomeScreenPanel::ApplyPreRocket() {
  if (const RunHooks& run = TheRun(); run.givePreRocket) run.givePreRocket();
  ShowBoostButton(preRocketButton.get(), preRocketAdsIcon.get(), false);
  dataManager->playerData.preRocketed = true;
}

// A set flag means the boost is already held, so its button is shown as unavailable.
void HomeScreenPanel::SetBoostButtons() {
  const PlayerData& record = dataManager->playerData;
  ShowBoostButton(preShieldButton.get(), preShieldAdsIcon.get(), !record.preShielded);
  ShowBoostButton(preRocketButton.get(), preRocketAdsIcon.get(), !record.preRocketed);
}

// ---------------------------------------------------------------- looks

void HomeScreenPanel::SetPlayModeAppearance(bool temp) {
  // True means classic mode: the classic start picture and both boost buttons. In gravity mode the
  // boosts are hidden entirely, whether or not they are still available.
  if (startBtn) {
    if (auto* image = startBtn->gameObject()->GetComponent<engine::Image>())
      image->sprite = temp ? classicStart : gravityStart;
  }
  if (preShieldButton) preShieldButton->gameObject()->SetActive(temp);
  if (preRocketButton) preRocketButton->gameObject()->SetActive(temp);
}

void HomeScreenPanel::UpdateHighScoreText() {
  if (!highScoreTxt) return;
  const PlayerData& record = dataManager->playerData;
  // Each mode keeps its own best score; the record's current mode picks which one is shown.
  highScoreTxt->text = std::to_string(record.currentlyClassicMode ? record.highScore : record.gravityHighScore);
}

// Each of the three outfit names goes to two figures, the small avatar and the main character, so
// both must be set together to stay alike.
void HomeScreenPanel::UpdateAvatar() {
  const PlayerData& record = dataManager->playerData;
  SetSkin(skeAvatar.get(), record.PLAYER_SKIN);
  SetSkin(skeMainChar.get(), record.PLAYER_SKIN);
  SetSkin(acc.get(), record.ACCESSORY_SKIN);
  SetSkin(skeMainAcc.get(), record.ACCESSORY_SKIN);
  SetSkin(tool.get(), record.TOOL);
  SetSkin(skeMainItem.get(), record.TOOL);
}

// Shrinks the button to 0.9 in 0.7 seconds and back in another 0.7, without end. Nothing stops an
// earlier pulse, so a second call would put two tweens on the same scale; Start calls it once.
void HomeScreenPanel::StartPulse() {
  if (!startBtn) return;
  engine::tween::Scale(startBtn->transform(), kPulseScale, kPulseSeconds)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

// ---------------------------------------------------------------- house and badges

int HomeScreenPanel::CountHouseItems(const PlayerData& data) {
  // Counts claimed or used items, leaving out tofu skins, themes and the three items every player
  // starts with. An item that is only unlocked does not count yet.
  int count = 0;
  for (const SaveDataItem& entry : data.collections) {
    bool owned = entry.status == Status::HasClaim || entry.status == Status::HasUsed;
    bool furnishing = entry.type == ItemType::TofuSkin || entry.type == ItemType::Theme;
    bool starting = entry.name == PlayerData::kStartingSkin || entry.name == PlayerData::kStartingAccessory ||
                    entry.name == PlayerData::kStartingTool;
    // The increment comes last in the condition, so it runs only for items that pass the other
    // tests. The loop stops at the third: a player with five such items still gets 3, enough for
    // the threshold check but not a true total.
    if (owned && !furnishing && !starting && ++count >= kHouseUnlockItems) break;
  }
  return count;
}

void HomeScreenPanel::CapyHouseButtonCheck() {
  SetLockLooks(capyHouseButton.get(), CountHouseItems(dataManager->playerData) >= kHouseUnlockItems);
}

// Sets the badge both ways: on while a daily login item is unlocked but not yet claimed, off
// otherwise.
void HomeScreenPanel::SetNotifiDailyBtn() {
  const std::vector<SaveDataItem>& entries = dataManager->playerData.collections;
  bool due = std::any_of(entries.begin(), entries.end(), [](const SaveDataItem& entry) {
    return entry.unlockType == ItemUnlockType::DailyLogin && entry.status == Status::HasUnlocked;
  });
  if (dailyRewardBtn) dailyRewardBtn->SetNotifi(due);
}

// Only ever switches the badge on, and does no work when it is already lit; switching it off is
// left to SetNotifiEventBtn. A task lights it when the counter of its type has reached its value
// and its id is not among the claimed ones: value 10 with counter 10 does, counter 9 does not.
void HomeScreenPanel::CheckNotifiEventBtn() {
  if (!eventBtn || eventBtn->IsOnNotifiIcon()) return;
  const PlayerData& record = dataManager->playerData;
  for (const HalloweenEventData& task : record.halloweenEventList) {
    bool claimed = std::find(record.eventIdHasClaim.begin(), record.eventIdHasClaim.end(), task.id) !=
                   record.eventIdHasClaim.end();
    for (const PlayerEventData& counter : record.playerEventDatas) {
      if (counter.type == task.type && counter.value >= task.value && !claimed) {
        SetNotifiEventBtn(true);
        return;
      }
    }
  }
}

void HomeScreenPanel::SetNotifiEventBtn(bool isNotifi) {
  if (eventBtn) eventBtn->SetNotifi(isNotifi);
}

void HomeScreenPanel::CheckStoreBadge() {
  // Seconds until the store ad is ready again. With the last time at 1000, at 1250 there are 50
  // left and no badge; from 1300 on the result is 0 or less and the badge lights. This check never
  // clears it.
  std::int64_t left =
      dataManager->playerData.timeCdWatchAds + kStoreAdCooldownSeconds - engine::WallClock::UnixSeconds();
  if (left <= 0 && shopBtn) shopBtn->SetNotifi(true);
}

void HomeScreenPanel::SetDataEvent() {
  PlayerData& record = dataManager->playerData;
  if (!halloween) record.halloweenEventList.clear();
  if (!christmas) record.christmasEventList.clear();
  // Counters and claimed ids are shared by both events, so they are dropped only when neither is
  // open; otherwise the end of one would wipe progress in the other.
  if (!halloween && !christmas) {
    record.playerEventDatas.clear();
    record.eventIdHasClaim.clear();
  }
  // Must follow the clearing, since AppendTasks skips a list that still has tasks. A list whose
  // season is open keeps its saved copy, while a cleared one starts again from the catalogue.
  AppendTasks(record.halloweenEventList, dataManager->halloweenEventData, record.playerEventDatas);
  AppendTasks(record.christmasEventList, dataManager->christmasEventData, record.playerEventDatas);
}

// ---------------------------------------------------------------- event countdown

// The time left is rounded up to whole minutes before it is split, so the last minute of an
// hour reads "1h 0m" and never "0h 60m". A window that stays open for more than a year (the
// Halloween one runs for ever) is no countdown at all.
std::string HomeScreenPanel::FormatEventCountdown(std::int64_t secondsLeft) {
  constexpr std::int64_t kMinute = 60;
  constexpr std::int64_t kMinutesPerHour = 60;
  constexpr std::int64_t kMinutesPerDay = 24 * kMinutesPerHour;
  constexpr std::int64_t kLongestCountdownDays = 365;
  // The division rounds down, so exactly 365 days (525600 minutes) still shows as "365d 0h 0m",
  // and the text goes empty from one full minute more.
  if (secondsLeft <= 0 || secondsLeft / kMinute > kLongestCountdownDays * kMinutesPerDay) return {};
  // Adding 59 before dividing rounds up: 3599 seconds become 60 minutes, shown as "0d 1h 0m", and
  // 90061 seconds become 1502 minutes, shown as "1d 1h 2m".
  std::int64_t minutesLeft = (secondsLeft + kMinute - 1) / kMinute;
  std::int64_t days = minutesLeft / kMinutesPerDay;
  std::int64_t hours = minutesLeft % kMinutesPerDay / kMinutesPerHour;
  std::int64_t minutes = minutesLeft % kMinutesPerHour;
  return std::to_string(days) + "d " + std::to_string(hours) + "h " + std::to_string(minutes) + "m";
}

// Both Show and Start come here, so the earlier loop is stopped first; otherwise two would run
// side by side.
void HomeScreenPanel::StartEventCountdown() {
  StopCoroutine(countdown_);
  countdown_ = StartCoroutine(EventCountdown());
}

// Writes the text before the first wait, so it is right as soon as the loop starts. The loop has
// no end of its own and runs until it is stopped from outside.
engine::Routine HomeScreenPanel::EventCountdown() {
  while (true) {
    UpdateEventCountdown();
    co_await engine::WaitForSeconds{1.0f};
  }
}

// Reads the windows afresh on each call, so the text follows an event that opens or closes while
// the screen is up. If both windows are open, Halloween wins. In the very last second Inside still
// holds but 0 seconds are left, which gives an empty text, the same as with no event.
void HomeScreenPanel::UpdateEventCountdown() {
  if (!cdEventTxt) return;
  std::optional<DataManager::LocalTime> end;
  if (Inside(dataManager->halloweenStartTime, dataManager->halloweenEndTime)) {
    end = dataManager->halloweenEndTime;
  } else if (Inside(dataManager->christmasStartTime, dataManager->christmasEndTime)) {
    end = dataManager->christmasEndTime;
  }
  cdEventTxt->text = end ? FormatEventCountdown(UnixOf(*end) - engine::WallClock::UnixSeconds()) : std::string();
}

// ---------------------------------------------------------------- country ranking

void HomeScreenPanel::OnRankingScroll(std::function<void(engine::Vec2)> callback) {
  if (rankingScroll) rankingScroll->onValueChanged.AddListener(std::move(callback));
}

// The preview is decoration: a value that does not decode is one log line and no boards.
void HomeScreenPanel::BuildCountryRanking() {
  rankingBoards_ = 0;
  auto* firebase = engine::Engine::Current().FindObjectOfType<FirebaseController>(true);
  std::string text = firebase ? firebase->RemoteConfigText("GlobalRanking") : std::string();
  std::vector<RankingDataFake> entries;
  if (!text.empty()) {
    std::vector<std::string> outOfRange;
    // The fallback is nullopt, not an empty list, so a value that fails to decode can be told from
    // a valid list with no countries, which logs nothing.
    auto decoded = DecodeRemoteValue<std::optional<std::vector<RankingDataFake>>>(text, std::nullopt, &outOfRange);
    if (decoded) {
      entries = std::move(*decoded);
      if (!outOfRange.empty()) {
        engine::Log::Errorf("GlobalRanking has numbers out of range ({}); they count as 0", outOfRange.front());
      }
    } else {
      engine::Log::Error("GlobalRanking is not a list of countries with points; no country ranking is shown");
    }
  }
  // Comes after decoding, so a bad value is logged even in a scene that has no place for the
  // boards.
  if (!rankingBoardHolder || !rankingBoardPrefab) return;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    engine::GameObject* board = engine::Instantiate(*rankingBoardPrefab, rankingBoardHolder.get());
    board->SetActive(true);
    // The rank is the place in the received list, starting at 1; nothing is sorted here, so the
    // list has to arrive in ranking order.
    if (auto* ranking = board->GetComponent<RankingBoard>()) ranking->Setup(entries[i], static_cast<int>(i) + 1);
    ++rankingBoards_;
  }
  // With no boards the whole scroll area is hidden instead of showing an empty frame.
  if (rankingScroll) rankingScroll->gameObject()->SetActive(rankingBoards_ > 0);
}

// Parts the scene lacks read as empty text or false. The boost operations go through the same
// rewarded ad as the buttons.
void HomeScreenPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("highScoreTxt", highScoreTxt ? highScoreTxt->text : std::string());
  inspector.Field("cdEventTxt", cdEventTxt ? cdEventTxt->text : std::string());
  inspector.Field("halloween", halloween);
  inspector.Field("christmas", christmas);
  inspector.Field("rankingBoards", rankingBoards_);
  inspector.Field("startLook", startBtn && startBtn->gameObject()->GetComponent<engine::Image>()
                                   ? startBtn->gameObject()->GetComponent<engine::Image>()->sprite.name()
                                   : std::string());
  inspector.Field("boostsShown", preShieldButton && preShieldButton->gameObject()->activeSelf());
  inspector.Field("challengeOpen", challengeButton && challengeButton->interactable);
  inspector.Field("houseOpen", capyHouseButton && capyHouseButton->interactable);
  inspector.Field("avatarSkin", skeMainChar ? skeMainChar->skinName() : std::string());
  inspector.Field("collectionBadge", BadgeSet(collectionBtn.get()));
  inspector.Field("dailyBadge", BadgeSet(dailyRewardBtn.get()));
  inspector.Field("shopBadge", BadgeSet(shopBtn.get()));
  inspector.Field("eventBadge", BadgeSet(eventBtn.get()));
  inspector.Operation("GetPreShield", [this] { GetPreShield(); });
  inspector.Operation("GetPreRocket", [this] { GetPreRocket(); });
}
