#pragma once

#include <functional>
#include <vector>

#include "engine/Subscription.h"

namespace platform {
enum class AdFormat;
}

// What the ads controller keeps per ad format. Each format's subscriptions to the ad
// network live with it and end with it.

// An app-open, interstitial or rewarded ad: its loads with their retries and the answer
// owed to whoever asked for the ad on screen.
struct FullScreenAdState {
  using AdCallback = std::function<void(bool done)>;

  FullScreenAdState(platform::AdFormat format, const char* label, int maxAttempt, int waitTime)
      : format(format), label(label), maxAttempt(maxAttempt), waitTime(waitTime) {}

  const platform::AdFormat format;
  // How log lines name the format.
  const char* const label;
  // Loads stop once the attempt counter has gone past this.
  const int maxAttempt;
  // Seconds of real time per attempt before a failed load is tried again.
  const int waitTime;

  // Consecutive load attempts since the last successful load.
  int attempt = 0;
  // A load is in flight.
  bool isLoading = false;
  // The answer of the last show call; it is not cleared after use.
  AdCallback callback;
  std::vector<engine::Subscription> subscriptions;
};

// App-open and interstitial ads also keep their distance from the previous full-screen ad.
struct PacedAdState : FullScreenAdState {
  using FullScreenAdState::FullScreenAdState;

  // Game-clock reference of the format's gap.
  float timeShow = 0.0f;
};

struct RewardedAdState : FullScreenAdState {
  using FullScreenAdState::FullScreenAdState;

  // The ad on screen has granted its reward.
  bool isClaimRewarded = false;
};

struct BannerState {
  bool created = false;
  bool loaded = false;
  // Kept off screen for now (the boot screen); it comes up once let go if it has loaded.
  bool held = false;
  // Shown at least once; hiding it does not clear this.
  bool isBannerShown = false;
  std::vector<engine::Subscription> subscriptions;
};
