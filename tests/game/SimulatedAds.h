#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Subscription.h"
#include "platform/AdNetwork.h"
#include "platform/AdSimulationSettings.h"
#include "platform/AdTypes.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"

// The game's own ads controller over the ad network's stand-in, for a scene that asks for
// ads. The test steers the stand-in as the driver's `ads` commands do (fill rate, display
// failures) and plays the player in front of a full-screen ad: it watches the ad, to its
// reward or not, and closes it. Loads answer at once, a full-screen ad may be closed at once
// and a rewarded one pays out once it has been on screen for a moment. Make it after the
// engine and the data folder: it runs the frames the ads need to start and to answer their
// first loads.
class SimulatedAds {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  // Interstitials are on and need no gap; an app-open ad never comes in between.
  static constexpr const char* kPolicy = R"({"showInter": true, "interGap": 0, "appOpenGap": 100000})";

  explicit SimulatedAds(const std::string& policy = kPolicy, double fillPercent = 100.0) {
    platform::AdSimulationSettings::Values values;
    values.fillPercent = fillPercent;
    values.latencySeconds = 0.0;
    values.initDelaySeconds = 0.0;
    values.closableAfterSeconds = 0.0;
    values.rewardAfterSeconds = 0.0;
    platform::AdSimulationSettings::Set(values);
    firebase = engine::GameObject::Create("FirebaseController")->AddComponent<FirebaseController>();
    engine::DontDestroyOnLoad(firebase->gameObject());
    firebase->defaultParams = {{"AdConfigParam", policy}, {"TestDevices", "[]"}};
    ads = EnsureAdsController();
    CountShows();
    EXPECT_TRUE(WaitUntil([this] { return FirstLoadsAnswered(); }, 2.0)) << "the ads did not start";
  }

  ~SimulatedAds() { platform::AdSimulationSettings::Reset(); }

  SimulatedAds(const SimulatedAds&) = delete;
  SimulatedAds& operator=(const SimulatedAds&) = delete;

  // The remote ad policy from now on (the remote values start again from their defaults).
  void SetPolicy(const std::string& policy) {
    firebase->defaultParams = {{"AdConfigParam", policy}, {"TestDevices", "[]"}};
    firebase->Start();
  }
  // `ads fill PERCENT`: the share of later loads that get an ad.
  void Fill(double percent) { platform::AdSimulationSettings::SetFillPercent(percent); }
  // `ads display_fail on|off`: showing an ad fails (the caller hears false a frame later).
  void DisplayFails(bool fails) { platform::AdSimulationSettings::SetDisplayFails(fails); }

  // A full-screen ad covers the game.
  static bool Covering() { return platform::AdNetwork::IsCoveringGame(); }

  // The ads of the format the network was asked to show so far, shown or failed, as far as
  // the game's frames have heard of them.
  int Asked(platform::AdFormat format) const {
    auto found = asked_.find(format);
    return found == asked_.end() ? 0 : found->second;
  }

  // The player in front of the ad on screen: watches it (to its reward, when asked) and
  // closes it. This runs the game's next frame, which brings the answer to the caller, and
  // one more, in which the network loads the format's next ad.
  void CloseAd(bool watchedToTheReward = false) {
    ASSERT_TRUE(Covering()) << "no full-screen ad is on screen";
    if (watchedToTheReward) platform::AdNetwork::AdvanceCovered(kFrame);
    platform::AdNetwork::Instance().CloseFullScreenAd();
    ASSERT_FALSE(Covering()) << "the ad could not be closed";
    engine::Engine::Current().Step(kFrame);
    engine::Engine::Current().Step(kFrame);
  }

  // Runs the game's frames until the condition holds; false when it did not within the time.
  static bool WaitUntil(const std::function<bool()>& condition, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame) && !condition(); ++frame)
      engine::Engine::Current().Step(kFrame);
    return condition();
  }

  FirebaseController* firebase = nullptr;
  AdsController* ads = nullptr;

 private:
  bool FirstLoadsAnswered() const {
    return ads->isInitialized && !ads->appOpen.isLoading && !ads->interstitial.isLoading && !ads->rewarded.isLoading;
  }

  void CountShows() {
    using platform::AdFormat;
    for (AdFormat format : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded}) {
      platform::AdNetwork::FormatEvents& events = platform::AdNetwork::Instance().events(format);
      counters_.push_back(
          events.displayed.Connect([this, format](const std::string&, const platform::AdInfo&) { ++asked_[format]; }));
      counters_.push_back(events.displayFailed.Connect(
          [this, format](const std::string&, const platform::AdError&, const platform::AdInfo&) { ++asked_[format]; }));
    }
  }

  std::map<platform::AdFormat, int> asked_;
  std::vector<engine::Subscription> counters_;
};
