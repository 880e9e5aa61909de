#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

// A driver scene's ad user: starts the ad network, keeps an interstitial and a rewarded
// ad loaded, and counts what the network and the platform tell it.
class AdProbe : public engine::Component {
  ENGINE_COMPONENT(AdProbe, engine::Component)

 public:
  static constexpr const char* kInterstitialUnit = "driver-inter";
  static constexpr const char* kRewardedUnit = "driver-rewarded";

  int updates = 0;
  int pauses = 0;
  int resumes = 0;
  int rewards = 0;
  int hidden = 0;
  int displayFailed = 0;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) override;

  void ShowInterstitial();
  void ShowRewarded();

 private:
  void Subscribe();
  void LoadBoth();

  std::vector<int> hiddenSubscriptions_;
  std::vector<int> otherSubscriptions_;
  bool subscribed_ = false;
};
