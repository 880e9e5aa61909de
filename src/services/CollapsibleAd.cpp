/*
 * Takes an ad from the top of the shared native stack, hands its id to the plug-in and keeps the
 * rules on when the next one may appear. CanShowCollapse is the gate, ShowCollapse raises the
 * showing flag, and OnCollapseAdClose lowers it and restarts the gap.
 */
#include "services/CollapsibleAd.h"

#include "engine/Random.h"
#include "platform/NativeAdPlugin.h"
#include "services/AdConfigParam.h"
#include "services/NativeAds.h"

void CollapsibleAd::ClearTime(const AdConfigParam& policy) {
  // With a gap of 20 the last close becomes -20, so at time 0 the test reads 0 - (-20) >= 20 and
  // passes.
  timeShowCollapse = -static_cast<float>(policy.collapseGap);
}

bool CollapsibleAd::CanShowCollapse(const AdConfigParam& policy, float now) const {
  return now - timeShowCollapse >= static_cast<float>(policy.collapseGap) && native_.IsNativeReady() &&
         policy.showCollapse && !isCollapseAdShowing;
}

void CollapsibleAd::ShowCollapse(const AdConfigParam& policy) {
  isCollapseAdShowing = true;
  // TakeTop does not check for an empty stack, which is why CanShowCollapse must have held.
  collapseAdId = native_.TakeTop().id;
  bool bait = DrawBait(policy.baitRate);
  if (platform::NativeAdPlugin* plugin = native_.nativeAdPlugin.get())
    plugin->Call("showCollapseAd", collapseAdId, bait);
  native_.LoadNative();
}

// The chance grows by baitRate with every collapsible ad since the last bait.
bool CollapsibleAd::DrawBait(float baitRate) {
  ++collapseBaitAttempt;
  float draw = engine::Random::Value();
  // With a baitRate of 0.1, the third ad since the last bait is drawn against 0.3.
  bool bait = draw < baitRate * static_cast<float>(collapseBaitAttempt);
  if (bait) collapseBaitAttempt = 0;
  return bait;
}

void CollapsibleAd::OnCollapseAdClose(float now) {
  timeShowCollapse = now;
  isCollapseAdShowing = false;
}

void CollapsibleAd::RemoveUsedCollapseAd() {
  if (platform::NativeAdPlugin* plugin = native_.nativeAdPlugin.get()) plugin->Call("removeUsedCollapseAd");
}
