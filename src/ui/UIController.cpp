/*
 * Runs the main scene's screens: Awake subscribes to the data manager, fits the canvas and runs
 * the unlock checks, and Start then picks the first panel. Data events refresh the badges and open
 * the daily popup, while the back key is passed to the topmost panel's own button. Gold effects
 * come in two halves that callers chain: SpawnGold flies coins and reports the first landing, and
 * PlayChangeGoldEffect counts the text up or down. Leaving a run stops all tweens before the scene
 * is loaded again.
 */
#include "ui/UIController.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectLayout.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/SmartPool.h"
#include "foundation/SoundController.h"
#include "foundation/Ultils.h"
#include "foundation/Vibration.h"
#include "platform/ReviewFlow.h"
#include "services/AdsController.h"
#include "services/NoInternetCheck.h"
#include "ui/AgePanel.h"
#include "ui/BasePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/StartUnlockDailyPopup.h"
#include "ui/TransitionPanel.h"

namespace {

using Status = SaveDataItem::ItemStatus;

// The nearest canvas wins, starting with the object itself: a panel on a canvas of order 5 inside
// one of order 10 counts as 5. Without a canvas the order is 0.
int CanvasOrderOf(const engine::GameObject& object) {
  for (const engine::GameObject* at = &object; at; at = at->parent()) {
    if (auto* canvas = at->GetComponent<engine::Canvas>()) return canvas->sortingOrder;
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- start of the main scene

void UIController::Awake() {
  Singleton<UIController>::Awake();
  // Listening comes before the unlock checks, so a change they announce already reaches the
  // badges.
  ListenToData();
  if (swapModeButton) swapModeButton->onClick.AddListener([this] { TogglePlayMode(); });
  if (classicBanner) classicBanner->SetActive(false);
  if (gravityBanner) gravityBanner->SetActive(false);
  FitCanvas();
  RunUnlockChecks();
  ShowRate();
  // Saved after the checks, so what they put into the record is written too.
  DataManager::Instance()->Save();
  // The connectivity check belongs to the boot scene's services; a scene opened on its own
  // (tests, the driver) has none and does not start one.
  if (auto* check = engine::Engine::Current().FindObjectOfType<NoInternetCheck>(true)) check->StartCheckInternet();
}

void UIController::ListenToData() {
  DataManager* data = DataManager::Instance();
  collectionListener_ = data->onCollectionChanged.Listen([this] { SetNotifiCollectionBtn(); });
  dailyRewardListener_ =
      data->onDailyRewardChecked.Listen([this](const std::optional<ItemData>& gift) { OnDailyRewardChecked(gift); });
}

void UIController::OnDestroy() {
  // The data service outlives the scene: stop listening with it.
  collectionListener_.Reset();
  dailyRewardListener_.Reset();
  Singleton<UIController>::OnDestroy();
}

void UIController::OnDailyRewardChecked(const std::optional<ItemData>& gift) {
  // Without a gift the popup stays shut, but the daily badge is still refreshed below.
  if (gift && startUnlockDailyPopup) startUnlockDailyPopup->Show(*gift);
  if (homeScreenPanel) homeScreenPanel->SetNotifiDailyBtn();
}

void UIController::FitCanvas() {
  engine::Vec2 screen = engine::RectLayout::screenSize();
  // The height test guards the division. A 1080 by 1920 screen has an aspect of 0.56; above
  // kWidthMatchAspect the match is 1, otherwise 0.
  canvasMatch = screen.y > 0.0f && screen.x / screen.y > kWidthMatchAspect ? 1.0f : 0.0f;
  // The current scaler is read, changed and set back, so its other settings are kept.
  engine::CanvasScaler scaler = engine::RectLayout::scaler();
  scaler.matchWidthOrHeight = canvasMatch;
  engine::RectLayout::SetScaler(scaler);
}

void UIController::RunUnlockChecks() {
  DataManager* data = DataManager::Instance();
  data->GrantStartingItems();
  data->UpdateHighestScoreUnlockItem();
  data->UpdateTotalScoreUnlockItem();
}

void UIController::Start() { ShowFirstPanel(); }

void UIController::ShowFirstPanel() {
  DataManager* data = DataManager::Instance();
  // A challenge in progress takes precedence over both the age question and the home screen.
  if (data->challengeType != 0) {
    if (selectChallengePanel) selectChallengePanel->Show();
    if (homeScreenPanel) homeScreenPanel->Hide();
    return;
  }
  AdsController* ads = AdsController::Instance();
  // The age panel needs all three conditions; if one fails, a missing panel included, the home
  // screen opens instead.
  if (!data->playerData.choseAge && ads->GetAdConfigParam().ageRestricted && agePanel) {
    agePanel->Show();
  } else if (homeScreenPanel) {
    homeScreenPanel->Show();
  }
}

// ---------------------------------------------------------------- play mode and badges

void UIController::TogglePlayMode() {
  PlayerData& record = DataManager::Instance()->playerData;
  // The record keeps the old mode until further down, so the steps before that are given the new
  // one through this variable.
  bool classic = !record.currentlyClassicMode;
  // Only the banner of the mode just chosen is up.
  engine::GameObject* shown = classic ? classicBanner.get() : gravityBanner.get();
  engine::GameObject* other = classic ? gravityBanner.get() : classicBanner.get();
  if (other) other->SetActive(false);
  if (shown) Ultils::ShowBtn(shown->transform());
  if (homeScreenPanel) homeScreenPanel->SetPlayModeAppearance(classic);
  // Written before the run and the high-score text are told, so either finds the new mode if it
  // reads the record.
  record.currentlyClassicMode = classic;
  if (run.setClassicMode) run.setClassicMode(classic);
  if (homeScreenPanel) homeScreenPanel->UpdateHighScoreText();
}

void UIController::SetNotifiCollectionBtn() {
  if (!homeScreenPanel || !homeScreenPanel->collectionBtn) return;
  const std::vector<SaveDataItem>& entries = DataManager::Instance()->playerData.collections;
  // An empty collection gives false, which clears the badge.
  bool waiting = std::any_of(entries.begin(), entries.end(), [](const SaveDataItem& entry) {
    return entry.status == Status::HasUnlocked || entry.status == Status::HasClaim;
  });
  homeScreenPanel->collectionBtn->SetNotifi(waiting);
}

// ---------------------------------------------------------------- gold

// Coins are canvas objects under des, so they fly in des's own space: from the centre of
// startPos, scattered a little, to des's centre.
void UIController::SpawnGold(engine::GameObject* startPos, engine::GameObject* des, float duration, int count,
                             std::function<void()> callback) {
  // Returns without running the callback, so a caller that depends on it must check these itself,
  // as StartUnlockDailyPopup::FlyGold does for the prefab and the counter.
  if (!startPos || !des || !goldPrefab) return;
  // The coins share one callback object, though only the coin named 0 runs it.
  auto shared = std::make_shared<std::function<void()>>(std::move(callback));
  for (int i = 0; i < count; ++i) {
    engine::GameObject* coin = SmartPool::Instance()->Spawn(goldPrefab, des);
    // If the first coin is the one skipped, the callback never runs; the daily popup covers this
    // with its own wait.
    if (!coin) continue;
    // With a duration of 1 s and a spread of 0.5 s, flights last from 0.5 to 1.5 s, so the coins
    // arrive one after another.
    float flight = engine::Random::Range(duration - kCoinSpreadSeconds, duration + kCoinSpreadSeconds);
    engine::Log::Debugf("{} {}", duration, flight);
    // The name is more than a label: FlyCoin looks for 0 to decide which coin reports the landing.
    // Pooled coins are renamed at each spawn because they may carry an old number.
    coin->SetName(std::to_string(i));
    FlyCoin(coin, startPos, des, flight, shared);
  }
}

void UIController::FlyCoin(engine::GameObject* coin, engine::GameObject* startPos, engine::GameObject* des,
                           float flight, const std::shared_ptr<std::function<void()>>& callback) {
  engine::Transform& t = coin->transform();
  t.isRect = true;
  // With the anchors in the middle of des, an anchored position of zero is its centre, the point
  // the second tween aims for.
  t.rect.anchorMin = t.rect.anchorMax = {0.5f, 0.5f};
  engine::Vec2 from = engine::RectLayout::CanvasRect(*startPos).center();
  engine::Vec2 to = engine::RectLayout::CanvasRect(*des).center();
  // A start centred at (100, 200) and a target centred at (500, 900) give (-400, -700), the start
  // as seen from the target.
  engine::Vec2 start{from.x - to.x, from.y - to.y};
  t.rect.anchoredPosition = start;
  t.SetLocalPosition({t.localPosition().x, t.localPosition().y, 0.0f});
  engine::Vec2 scatter{start.x + static_cast<float>(engine::Random::Range(-50, 50)),
                       start.y + static_cast<float>(engine::Random::Range(-50, 50))};
  engine::Ref<engine::GameObject> ref(coin);
  // Two tweens in a row: a short scatter around the start, then the flight. Each completion tests
  // the Ref first, as the coin may be gone by then.
  engine::tween::AnchorPos(t, scatter, kCoinSpreadSeconds).OnComplete([ref, flight, callback] {
    if (!ref) return;
    engine::tween::AnchorPos(ref->transform(), {0.0f, 0.0f}, flight).OnComplete([ref, callback] {
      if (!ref) return;
      // Runs before the coin is despawned. It follows coin 0, which need not be the first to
      // arrive, since flight times are random.
      if (ref->name() == "0" && *callback) (*callback)();
      Vibration::Vibrate(kCoinVibrationMilliseconds);
      SmartPool::Instance()->Despawn(ref.get());
    });
  });
}

void UIController::PlayChangeGoldEffect(engine::Text* txtGold, std::function<void()> callback) {
  // The text is held as a Ref, so the count goes on and the callback still runs if the text is
  // destroyed meanwhile.
  StartCoroutine(CountGold(engine::Ref<engine::Text>(txtGold), std::move(callback)));
}

engine::Routine UIController::CountGold(engine::Ref<engine::Text> txtGold, std::function<void()> callback) {
  DataManager* data = DataManager::Instance();
  const int gold = data->Gold();
  float shown = static_cast<float>(data->GoldBefore);
  const bool rising = shown < static_cast<float>(gold);
  // Twice the difference per second makes the count last about half a second: from 100 to 300 the
  // rate is 400 a second, or 6.67 a frame at 60 frames a second, done in 30 frames.
  const float change = std::fabs(static_cast<float>(gold) - shown) * 2.0f;
  // The very first frame has no frame time; a count that never moves would never end.
  float frame = engine::Time::deltaTime() > 0.0f ? engine::Time::deltaTime() : 1.0f / 60.0f;
  // Fixed once from the frame time at the start, so later frame times change how long the count
  // takes but not its step.
  const float step = frame * change;
  // Equal amounts skip the loop: the text is written and the callback runs without waiting for a
  // frame.
  while ((rising && shown < static_cast<float>(gold)) || (!rising && shown > static_cast<float>(gold))) {
    shown += rising ? step : -step;
    if (txtGold) txtGold->text = std::to_string(static_cast<int>(shown));
    co_await engine::NextFrame{};
  }
  // The last step can pass the target by a fraction of a step, so the exact amount is written at
  // the end.
  if (txtGold) txtGold->text = std::to_string(gold);
  if (callback) callback();
}

// ---------------------------------------------------------------- rating

void UIController::ShowRate() {
  DataManager* data = DataManager::Instance();
  // Asks only while the player has not rated and the data manager allows it.
  if (data->playerData.hasRated || !data->canShowRatePopup) return;
  platform::ReviewFlow::RequestReviewFlow([](bool ok, const platform::ReviewInfo& info) {
    if (!ok) {
      engine::Log::Error("Error request flow operation");
      return;
    }
    // The launch needs the info handed over by the request, so it can start only inside this
    // callback. A failure in either stage is logged and nothing else follows.
    platform::ReviewFlow::LaunchReviewFlow(info, [](bool launched) {
      if (!launched) engine::Log::Error("Error launch flow operation");
    });
  });
}

// ---------------------------------------------------------------- leaving a run

void UIController::ReloadGameplay() {
  // Done before the cover is shown, so the old scene's tweens do not run on through its wait and a
  // tween started by the cover is not stopped.
  engine::Engine::Current().tweens().KillAll();
  if (!transitionPanel) {
    engine::SceneManager::LoadScene("Gameplay");
    return;
  }
  transitionPanel->Show([] { engine::SceneManager::LoadScene("Gameplay"); });
}

void UIController::ReloadGameplayBehindCover() {
  // Looks the manager up in the scene, so callers can use this where there is none; the scene then
  // loads at once, without a cover.
  if (auto* ui = engine::Engine::Current().FindObjectOfType<UIController>(true)) {
    ui->ReloadGameplay();
    return;
  }
  engine::Engine::Current().tweens().KillAll();
  engine::SceneManager::LoadScene("Gameplay");
}

// ---------------------------------------------------------------- back key

void UIController::Update() {
  // Either key counts, and both pressed in one frame still make a single back press.
  if (engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKeyDown(engine::Key::Back)) PressBack();
}

BasePanel* UIController::TopmostPanel() const {
  BasePanel* top = nullptr;
  int topOrder = 0;
  engine::Engine::Current().ForEachObject([&](engine::GameObject& object) {
    // Later objects of the same canvas order draw on top, so ties go to the later one.
    auto* panel = object.GetComponent<BasePanel>();
    if (!panel || panel->ignoresBackKey || !panel->IsShowing()) return;
    int order = CanvasOrderOf(object);
    // With orders 5, 10 and 10 in visiting order, the third panel wins. The test on top lets the
    // first candidate in even when its order is negative.
    if (!top || order >= topOrder) {
      top = panel;
      topOrder = order;
    }
  });
  return top;
}

bool UIController::PressBack() {
  BasePanel* top = TopmostPanel();
  // Only the topmost panel is asked. If its button is missing or not interactable the press ends
  // here, and panels beneath it are not tried.
  if (!top || !top->backButton || !top->backButton->IsInteractable()) return false;
  // Goes through the button's own click, so the key takes the same path as the button's listeners.
  top->backButton->Click();
  return true;
}

void UIController::Inspect(engine::Inspector& inspector) {
  Singleton<UIController>::Inspect(inspector);
  inspector.Field("startIcon", startIcon.get());
  inspector.Field("warningAd", warningAd.get());
  inspector.Field("failPopup", static_cast<engine::Component*>(failPopup.get()));
  inspector.Field("canvasMatch", canvasMatch);
  inspector.Field("classicBanner", classicBanner && classicBanner->activeSelf());
  inspector.Field("gravityBanner", gravityBanner && gravityBanner->activeSelf());
  // Worked out afresh at each inspection; the string is empty when no panel would receive the back
  // key.
  BasePanel* top = TopmostPanel();
  inspector.Field("topmostPanel", top ? std::string(top->TypeName()) : std::string());
  inspector.Operation("TogglePlayMode", [this] { TogglePlayMode(); });
  inspector.Operation("PressBack", [this] { PressBack(); });
  inspector.Operation("ReloadGameplay", [this] { ReloadGameplay(); });
}
