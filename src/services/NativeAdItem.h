#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "services/NativeAdData.h"

namespace engine {
class Inspector;
}

// A place on a screen where a native ad appears. Each time it becomes active it waits for
// the ads to be ready (and, when waitBanner is set, for the banner to have been shown once)
// and asks for an ad; when it becomes inactive it releases the ad it holds.
class NativeAdItem : public engine::Component {
  ENGINE_COMPONENT(NativeAdItem, engine::Component)

 public:
  std::optional<NativeAdData> data;
  bool waitBanner = false;
  bool adLoaded = false;

  int Id() const { return data ? data->id : 0; }
  void ShowNative(const NativeAdData& ad);

  void OnEnable() override;
  void OnDisable() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine WaitForAds();
  bool AdsReady() const;
};
