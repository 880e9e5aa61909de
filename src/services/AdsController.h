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
  bool IsInterstitialReady() const;
  void ShowInterstitial(AdCallback callback);
  void ShowRewarded(AdCallback callback);
  // Restarts the interstitial gap from now.
  void ClearAdsTime();

  float timeShowInterstitial = 0.0f;

  void Inspect(engine::Inspector& inspector) override;
};
