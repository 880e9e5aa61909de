/*
 * Ties a slot's active state to a native ad: OnEnable starts a wait, the wait asks AdsController
 * for an ad, the ad comes in through ShowNative, and OnDisable gives its id back for release.
 */
#include "services/NativeAdItem.h"

#include "engine/Inspector.h"
#include "services/AdsController.h"

void NativeAdItem::ShowNative(const NativeAdData& ad) {
  data = ad;
  adLoaded = true;
}

void NativeAdItem::OnEnable() { StartCoroutine(WaitForAds()); }

bool NativeAdItem::AdsReady() const {
  AdsController* ads = AdsController::Find();
  // The banner is asked about only when waitBanner is set.
  return ads && ads->IsInitialized() && (!waitBanner || ads->IsBannerShown());
}

engine::Routine NativeAdItem::WaitForAds() {
  co_await engine::WaitUntil{[this] { return AdsReady(); }};
  if (AdsController* ads = AdsController::Find()) ads->ShowNative(this);
}

void NativeAdItem::OnDisable() {
  // A slot that has not received an ad has nothing to release.
  if (!adLoaded || !data) return;
  if (AdsController* ads = AdsController::Find()) ads->RemoveUsedNative(data->id);
}

void NativeAdItem::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("waitBanner", waitBanner);
  inspector.Field("adLoaded", adLoaded);
  inspector.Field("id", Id());
}
