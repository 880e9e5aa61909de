/*
 * Lists the goals of the running season and follows its clock while the screen is open. Refresh
 * does the work in a fixed order: season flags, countdown, banners and background, then rows. The
 * countdown coroutine it starts waits a second and calls Refresh again, and this cycle lasts until
 * Hide stops it. Hide also tells the home screen whether a finished goal is still unclaimed.
 */
#include "modes/EventPanel.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "foundation/SoundController.h"
#include "modes/EventUI.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr float kRefreshSeconds = 1.0f;

std::int64_t UnixOf(std::chrono::sys_seconds moment) { return moment.time_since_epoch().count(); }

bool StrictlyInside(std::chrono::sys_seconds start, std::chrono::sys_seconds end) {
  std::int64_t now = engine::WallClock::UnixSeconds();
  // Both ends are exclusive: in the exact second of the start or the end the season isn't running.
  return UnixOf(start) < now && now < UnixOf(end);
}

bool Listed(EventType type) { return type == EventType::TotalScore || type == EventType::HighScore; }

// Goals of other types get no row. Both seasons' lists come out as BaseEventData, so one set of
// row code serves either.
template <typename Goal>
std::vector<BaseEventData> ListedOf(const std::vector<Goal>& season) {
  std::vector<BaseEventData> goals;
  for (const Goal& goal : season) {
    if (Listed(goal.type)) goals.push_back(goal);
  }
  return goals;
}

}  // namespace

void EventPanel::Awake() {
  // Refresh and the claim check use this pointer directly, so Awake has to run before them.
  dataManager = DataManager::Instance();
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void EventPanel::Show() {
  BasePanel::Show();
  Refresh();
}

void EventPanel::Refresh() {
  // Must come first, since the countdown, the looks and the goal list all read the two flags.
  FixSeasons();
  std::chrono::sys_seconds target = dataManager->halloweenEndTime;
  // Halloween wins if both seasons run, here as well as for the background and the goals. If
  // neither runs, the target goes unused because isEvent is false.
  if (!halloween && christmas) target = dataManager->christmasEndTime;
  SetCountDown(target, halloween || christmas);
  ShowSeasonLooks();
  std::vector<BaseEventData> goals = ListedGoals();
  // Rows are created once and then refilled, so the refresh each second doesn't instantiate them
  // again.
  if (rowsBuilt_) {
    RefreshRows(goals);
  } else {
    BuildRows(goals);
  }
}

void EventPanel::FixSeasons() {
  halloween = StrictlyInside(dataManager->halloweenStartTime, dataManager->halloweenEndTime);
  christmas = StrictlyInside(dataManager->christmasStartTime, dataManager->christmasEndTime);
}

void EventPanel::ShowSeasonLooks() {
  if (halloweenBanner) halloweenBanner->SetActive(halloween);
  if (christmasBanner) christmasBanner->SetActive(christmas);
  if (background) background->sprite = halloween ? halloweenEventBG : christmasEventBG;
  if (eventTranform) eventTranform->SetActive(halloween || christmas);
  if (noEventTxt) noEventTxt->gameObject()->SetActive(!halloween && !christmas);
}

std::vector<BaseEventData> EventPanel::ListedGoals() const {
  const PlayerData& record = dataManager->playerData;
  // Outside both seasons this is the Christmas list, but ShowSeasonLooks has switched off the
  // object that holds the rows.
  return halloween ? ListedOf(record.halloweenEventList) : ListedOf(record.christmasEventList);
}

// Until the home screen has copied the season's goals there are none, and the rows are built
// at the first Show that finds some.
void EventPanel::BuildRows(const std::vector<BaseEventData>& goals) {
  if (goals.empty()) return;
  if (!eventUIPrefab || !eventTranform) {
    engine::Log::Error("The event screen has no row template or no place for its rows");
    return;
  }
  // Set before the loop, so a template without an EventUI isn't instantiated again at every
  // refresh.
  rowsBuilt_ = true;
  for (const BaseEventData& goal : goals) {
    engine::GameObject* object = engine::Instantiate(*eventUIPrefab, eventTranform.get());
    object->SetName("event_" + std::to_string(goal.id));
    object->SetActive(true);
    auto* row = object->GetComponent<EventUI>();
    if (!row) {
      engine::Log::Error("The event row template has no EventUI");
      engine::Destroy(object);
      return;
    }
    row->goldLanding = goldLanding;
    row->SetData(goal);
    events.emplace_back(row);
  }
}

void EventPanel::RefreshRows(const std::vector<BaseEventData>& goals) {
  // Row i shows goal i, so the counts must match; if they differ, the rows keep their old data.
  if (events.size() != goals.size()) {
    engine::Log::Error("Wrong Data");
    return;
  }
  for (std::size_t i = 0; i < goals.size(); ++i) {
    if (events[i]) events[i]->SetData(goals[i]);
  }
}

void EventPanel::Hide() {
  BasePanel::Hide();
  // Ends the refresh cycle, which would otherwise go on behind the hidden screen.
  StopCoroutine(countDown_);
  countDown_ = 0;
  UIController* ui = UIController::Existing();
  if (ui && ui->homeScreenPanel) ui->homeScreenPanel->SetNotifiEventBtn(CheckEventFinishCanClaim());
}

// True if at least one row is done and its id isn't in the claimed list: with goals 1 and 2 done
// and only 1 claimed, goal 2 makes it true. It looks at rows, not goals, so it is false until rows
// have been built.
bool EventPanel::CheckEventFinishCanClaim() const {
  const std::vector<int>& claimed = dataManager->playerData.eventIdHasClaim;
  return std::any_of(events.begin(), events.end(), [&claimed](const engine::Ref<EventUI>& row) {
    return row && row->hasDoneEvent && std::find(claimed.begin(), claimed.end(), row->id) == claimed.end();
  });
}

// The label stays hidden on this screen; its text is kept current for whoever shows it.
void EventPanel::SetCountDown(std::chrono::sys_seconds target, bool isEvent) {
  // Stopping the old countdown before starting the next keeps repeated refreshes from piling up
  // several cycles.
  StopCoroutine(countDown_);
  countDown_ = StartCoroutine(CountDown(target, isEvent));
  if (countDownText) countDownText->gameObject()->SetActive(false);
}

engine::Routine EventPanel::CountDown(std::chrono::sys_seconds target, bool isEvent) {
  if (countDownText) {
    countDownText->text =
        isEvent ? FormatCountDown(UnixOf(target) - engine::WallClock::UnixSeconds()) : std::string("Event has ended.");
  }
  // One wait and no loop: Refresh starts a new countdown with a newly chosen target, so a season
  // that ends while the screen is open is noticed about a second later.
  co_await engine::WaitForSeconds{kRefreshSeconds};
  Refresh();
}

// Rounded up to whole minutes before it is split, so 59 s read "0d 0h 1m" and the last
// minute of an hour never reads "60m".
std::string EventPanel::FormatCountDown(std::int64_t secondsLeft) {
  // Beyond the longest countdown the text is empty.
  if (secondsLeft > kLongestCountdownSeconds) return {};
  // A moment already past counts as 0. For 3541 s, (3541 + 59) / 60 = 60 minutes, which splits
  // into "0d 1h 0m"; splitting before rounding would have left 59 min 1 s to become "60m".
  std::int64_t minutesLeft = (std::max<std::int64_t>(secondsLeft, 0) + kSecondsPerMinute - 1) / kSecondsPerMinute;
  std::int64_t days = minutesLeft * kSecondsPerMinute / kSecondsPerDay;
  std::int64_t hours = minutesLeft * kSecondsPerMinute % kSecondsPerDay / kSecondsPerHour;
  std::int64_t minutes = minutesLeft % (kSecondsPerHour / kSecondsPerMinute);
  return "Event ends in: " + std::to_string(days) + "d " + std::to_string(hours) + "h " + std::to_string(minutes) + "m";
}

void EventPanel::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
}

void EventPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("halloween", halloween);
  inspector.Field("christmas", christmas);
  inspector.Field("rows", events.size());
  inspector.Field("countDownText", countDownText ? countDownText->text : std::string());
  inspector.Field("canClaim", CheckEventFinishCanClaim());
  for (std::size_t i = 0; i < events.size(); ++i) {
    inspector.Field("row" + std::to_string(i), static_cast<const engine::Component*>(events[i].get()));
  }
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
