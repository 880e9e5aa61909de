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
  // Whether the banner has been on screen at least once since start.
  bool isBannerShown = false;
  bool IsBannerShown() const { return isBannerShown; }
  // The collapsible banner of the home screen; none is served yet.
  void ShowCollapse();

  void Inspect(engine::Inspector& inspector) override;
};
