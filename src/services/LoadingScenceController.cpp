/*
 * Runs the loading screen as one coroutine: a wait for internet without a time limit, a wait for
 * ads with one, then either the uninstall scene or the gameplay scene. The chosen scene loads in
 * the background with its activation held back until the callback from ReleaseActivation lets it
 * appear. The bar follows a countdown of timeLoading, not the real progress of the load. Start
 * holds the banner back, and OnDestroy lets it go again.
 */
#include "services/LoadingScenceController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/RectLayout.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/SoundController.h"
#include "services/AdsController.h"
#include "services/NoInternetCheck.h"
#include "services/ShortcutManager.h"

namespace {

// Lets a held-back scene load finish whatever the ad's answer.
AdsController::AdCallback ReleaseActivation(std::shared_ptr<engine::AsyncOperation> load) {
  // The callback owns a share of the operation, so it does not depend on the controller still
  // existing when the ad answers. With a null load it does nothing.
  return [load = std::move(load)](bool) {
    if (load) load->allowSceneActivation = true;
  };
}

const char* PhaseName(LoadingScenceController::Phase phase) {
  using Phase = LoadingScenceController::Phase;
  switch (phase) {
    case Phase::Starting:
      return "Starting";
    case Phase::WaitingForInternet:
      return "WaitingForInternet";
    case Phase::WaitingForAds:
      return "WaitingForAds";
    case Phase::Animating:
      return "Animating";
    case Phase::WaitingForAd:
      return "WaitingForAd";
    case Phase::Done:
      return "Done";
  }
  return "";
}

}  // namespace

void LoadingScenceController::Start() {
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  // The banner belongs to the game's screens, not to the loading screen.
  AdsController::Instance()->HoldBanner(true);
  SetProgress(0.0f);
  StartCoroutine(LoadingSequence());
}

void LoadingScenceController::OnDestroy() {
  // The ads controller may be absent during teardown, so the banner is released only when one is
  // found.
  if (AdsController* ads = AdsController::Find()) ads->HoldBanner(false);
}

engine::Routine LoadingScenceController::LoadingSequence() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayBgMusicByName(SoundController::MENU, true);
  co_await engine::NextFrame{};

  phase = Phase::WaitingForInternet;
  // Without a connection the sequence stays in this phase, since nothing here times out.
  co_await engine::WaitUntil{[] { return NoInternetCheck::Instance()->haveInternet; }};

  phase = Phase::WaitingForAds;
  co_await WaitForAds();

  if (ShortcutManager::CheckShortcutAction()) {
    OpenUninstall();
    co_return;
  }
  co_await AnimateGameplayLoad();
  FinishGameplayLoad();
}

engine::Routine LoadingScenceController::WaitForAds() {
  adsWaitRemaining = kAdsWaitSeconds;
  // Ends on whichever comes first, initialized ads or a spent countdown, and the caller goes on
  // either way. At 60 frames a second the ten seconds are about 600 passes.
  while (!AdsController::Instance()->IsInitialized() && adsWaitRemaining > 0.0f) {
    co_await engine::NextFrame{};
    adsWaitRemaining -= engine::Time::deltaTime();
  }
}

void LoadingScenceController::OpenUninstall() {
  phase = Phase::WaitingForAd;
  load_ = engine::SceneManager::LoadSceneAsync(kUninstallScene);
  // Must come before ShowInterstitial: if the callback ran at once, setting the flag to false
  // afterwards would undo the release and the scene would not appear.
  if (load_) load_->allowSceneActivation = false;
  AdsController::Instance()->ShowInterstitial(ReleaseActivation(load_));
}

engine::Routine LoadingScenceController::AnimateGameplayLoad() {
  phase = Phase::Animating;
  load_ = engine::SceneManager::LoadSceneAsync(kGameplayScene);
  if (load_) load_->allowSceneActivation = false;
  remainingTime = timeLoading;
  showInterStart = AdsController::Instance()->GetAdConfigParam().showInterStart;
  appOpenRequested = false;
  // A timeLoading of zero or less skips the loop, so the division inside is not reached with a
  // zero divisor.
  while (remainingTime > 0.0f) {
    SetProgress(Progress());
    // With the default 7 seconds the ad is asked for once 2.1 seconds or less remain, about 4.9
    // seconds in. appOpenRequested keeps it to one request per run.
    if (showInterStart && !appOpenRequested && remainingTime / timeLoading <= kAppOpenRemainingShare) {
      appOpenRequested = true;
      AdsController::Instance()->ShowAppOpen();
    }
    co_await engine::NextFrame{};
    remainingTime -= engine::Time::deltaTime();
  }
  // The loop's last pass drew the bar before the countdown ran out, so the full bar is set here.
  SetProgress(1.0f);
}

void LoadingScenceController::FinishGameplayLoad() {
  AdsController* ads = AdsController::Instance();
  // An interstitial that can be shown holds the scene back until it answers. Otherwise an app-open
  // ad may be started, but the scene is released right after it without waiting for an answer.
  if (showInterStart && ads->CanShowInterstitial()) {
    phase = Phase::WaitingForAd;
    ads->ShowInterstitial(ReleaseActivation(load_));
    return;
  }
  if (showInterStart && ads->CanShowAppOpen()) ads->ShowAppOpen();
  phase = Phase::Done;
  ReleaseActivation(load_)(true);
}

float LoadingScenceController::Progress() const {
  if (timeLoading <= 0.0f) return 1.0f;
  // With 2.1 of 7 seconds left this gives 1 - 0.3 = 0.7. The clamp covers a remainingTime that a
  // long frame has pushed below zero.
  return engine::Clamp01(1.0f - remainingTime / timeLoading);
}

// The icon rides on the bar from end to end: at 0 its left edge is on the bar's start, when
// full its right edge is on the bar's end. Both widths are read every frame, so it keeps up
// with a bar that changes with the screen.
void LoadingScenceController::SetProgress(float progress) {
  if (loadingScenceBar) loadingScenceBar->fillAmount = progress;
  if (!loadingIcon || !loadingScenceBar) return;
  float barWidth = engine::RectLayout::PlacementOf(*loadingScenceBar->gameObject()).local.width;
  float iconWidth = engine::RectLayout::PlacementOf(*loadingIcon).local.width;
  // An icon wider than the bar gets no ride and stays at the start instead of moving backwards.
  float ride = std::max(barWidth - iconWidth, 0.0f);
  engine::RectTransform& icon = loadingIcon->transform().rect;
  // The pivot term turns a left edge into an anchored position. For a bar of 600 and an icon of
  // 100 with pivot 0.5, ride is 500: x goes from 50 to 550, so the icon covers 0 to 100 at the
  // start and 500 to 600 at the end.
  icon.anchoredPosition.x = icon.pivot.x * iconWidth + progress * ride;
}

void LoadingScenceController::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("timeLoading", timeLoading);
  inspector.Field("remainingTime", remainingTime);
  inspector.Field("adsWaitRemaining", adsWaitRemaining);
  inspector.Field("showInterStart", showInterStart);
  inspector.Field("appOpenRequested", appOpenRequested);
  inspector.Field("phase", std::string(PhaseName(phase)));
  inspector.Field("progress", loadingScenceBar ? loadingScenceBar->fillAmount : 0.0f);
  inspector.Field("loadingScenceBar", static_cast<engine::Component*>(loadingScenceBar.get()));
  inspector.Field("loadingIcon", loadingIcon.get());
}
