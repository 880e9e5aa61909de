#include "services/AdsController.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"

AdConfigParam AdsController::GetAdConfigParam() const { return AdConfigParam{}; }

bool AdsController::IsInterstitialReady() const { return false; }

void AdsController::ShowInterstitial(AdCallback callback) {
  engine::Log::Debug("No interstitial available");
  if (callback) callback(false);
}

void AdsController::ShowAppOpen(AdCallback callback) {
  engine::Log::Debug("No app-open ad available");
  if (callback) callback(false);
}

void AdsController::ShowRewarded(AdCallback callback) {
  engine::Log::Debug("No rewarded ad available");
  if (callback) callback(false);
}

void AdsController::ClearAdsTime() { timeShowInterstitial = static_cast<float>(engine::Time::time()); }

void AdsController::Inspect(engine::Inspector& inspector) {
  Singleton<AdsController>::Inspect(inspector);
  inspector.Field("interstitialReady", IsInterstitialReady());
  inspector.Field("timeShowInterstitial", timeShowInterstitial);
}
