/*
 * Exercises the ad network from a test scene and shows the outcome in the inspector. Start
 * subscribes and then initialises the network, whose callback requests the first ads. From then on
 * each hidden or failed ad triggers another load. The subscription ids are stored by position, so
 * Subscribe and OnDestroy must keep the same order.
 */
#include "scenes/AdProbe.h"

#include "engine/Inspector.h"
#include "platform/AdNetwork.h"

using platform::AdFormat;
using platform::AdNetwork;

void AdProbe::Start() {
  // Subscribing comes before initialisation so that no event of the network is missed.
  Subscribe();
  AdNetwork::Instance().InitializeSdk("driver-test", [this] { LoadBoth(); });
}

void AdProbe::Subscribe() {
  AdNetwork& network = AdNetwork::Instance();
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    auto& events = network.events(format);
    hiddenSubscriptions_.push_back(events.hidden.Subscribe([this](const std::string&, const platform::AdInfo&) {
      ++hidden;
      // An ad that was shown is used up, so a new one is requested as soon as it closes.
      LoadBoth();
    }));
    otherSubscriptions_.push_back(
        events.displayFailed.Subscribe([this](const std::string&, const platform::AdError&, const platform::AdInfo&) {
          ++displayFailed;
          LoadBoth();
        }));
  }
  // This is the third entry of otherSubscriptions_, index 2, after the two displayFailed handlers.
  otherSubscriptions_.push_back(network.events(AdFormat::Rewarded)
                                    .receivedReward.Subscribe([this](const std::string&, const platform::AdReward&,
                                                                     const platform::AdInfo&) { ++rewards; }));
  // Tells OnDestroy that the lists are filled; without it, a probe destroyed before Start would
  // index empty vectors.
  subscribed_ = true;
}

// Requests both formats whichever one raised the event.
void AdProbe::LoadBoth() {
  AdNetwork& network = AdNetwork::Instance();
  network.Load(AdFormat::Interstitial, kInterstitialUnit);
  network.Load(AdFormat::Rewarded, kRewardedUnit);
}

void AdProbe::Update() { ++updates; }

// The conditional picks the counter itself, not a copy, so the increment lands in the member.
void AdProbe::OnApplicationPause(bool paused) { ++(paused ? pauses : resumes); }

void AdProbe::OnDestroy() {
  // The handlers capture this, so they have to be removed before the probe is gone. If no network
  // is found there is nothing to remove them from.
  AdNetwork* network = AdNetwork::Find();
  if (!network || !subscribed_) return;
  // Handlers were added per format in Subscribe's order: hidden and displayFailed for
  // interstitial then rewarded, then the reward.
  network->events(AdFormat::Interstitial).hidden.Unsubscribe(hiddenSubscriptions_[0]);
  network->events(AdFormat::Rewarded).hidden.Unsubscribe(hiddenSubscriptions_[1]);
  network->events(AdFormat::Interstitial).displayFailed.Unsubscribe(otherSubscriptions_[0]);
  network->events(AdFormat::Rewarded).displayFailed.Unsubscribe(otherSubscriptions_[1]);
  network->events(AdFormat::Rewarded).receivedReward.Unsubscribe(otherSubscriptions_[2]);
}

void AdProbe::ShowInterstitial() { AdNetwork::Instance().Show(AdFormat::Interstitial, kInterstitialUnit, "driver"); }
void AdProbe::ShowRewarded() { AdNetwork::Instance().Show(AdFormat::Rewarded, kRewardedUnit, "driver"); }

void AdProbe::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  const AdNetwork* network = AdNetwork::Find();
  // Without a network both readiness fields read false.
  inspector.Field("interstitialReady", network && network->IsReady(AdFormat::Interstitial, kInterstitialUnit));
  inspector.Field("rewardedReady", network && network->IsReady(AdFormat::Rewarded, kRewardedUnit));
  inspector.Field("updates", updates);
  inspector.Field("pauses", pauses);
  inspector.Field("resumes", resumes);
  inspector.Field("rewards", rewards);
  inspector.Field("hidden", hidden);
  inspector.Field("displayFailed", displayFailed);
  inspector.Operation("ShowInterstitial", [this] { ShowInterstitial(); });
  inspector.Operation("ShowRewarded", [this] { ShowRewarded(); });
}
