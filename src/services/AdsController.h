#pragma once

#include <functional>

#include "foundation/Singleton.h"
#include "services/AdConfigParam.h"

// The game's side of the ad network. Until the ad network is wired in, no full-screen ad
// is ever ready and every request answers false at once, so callers never wait.
class AdsController : public Singleton<AdsController> {
  ENGINE_COMPONENT(AdsController, Singleton<AdsController>)

 public:
  using AdCallback = std::function<void(bool done)>;

  // The policy as it stands now; read anew at every gate check.
  AdConfigParam GetAdConfigParam() const;
  // Without an ad network there is nothing to set up, so the controller counts as ready.
  bool IsInitialized() const { return true; }
  bool IsInterstitialReady() const;
  bool CanShowInterstitial() const { return false; }
  bool CanShowAppOpen() const { return false; }
  void ShowInterstitial(AdCallback callback);
  void ShowAppOpen(AdCallback callback = nullptr);
  void ShowRewarded(AdCallback callback);
  // Restarts the interstitial gap from now.
  void ClearAdsTime();

  float timeShowInterstitial = 0.0f;

  void Inspect(engine::Inspector& inspector) override;
};
