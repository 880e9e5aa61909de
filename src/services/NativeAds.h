#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "services/AdConfigParam.h"
#include "services/NativeAdData.h"

namespace engine {
class Component;
}

namespace platform {
class NativeAdPlugin;
}

class NativeAdItem;

// The native ads of the native-ad plug-in: a stack of at most maxNativeToLoad loaded ads,
// topped up after every use, from which waiting slots and the collapsible ad take the most
// recently loaded one. Its waits run on the owner (the ads controller), so stopping the
// owner's sequences cancels pending refills and placements.
class NativeAds {
 public:
  using PolicyReader = std::function<AdConfigParam()>;

  static constexpr int nativeWaitTime = 5;
  static constexpr int maxNativeWaitSeconds = 30;
  static constexpr std::size_t maxNativeToLoad = 2;
  static constexpr const char* kNativeLayout = "w56";

  NativeAds(engine::Component& owner, PolicyReader policy);

  // Absent where the platform has no plug-in.
  engine::Ref<platform::NativeAdPlugin> nativeAdPlugin;
  // Loaded ads; the back is the top of the stack.
  std::vector<NativeAdData> nativeAdDatas;
  bool isLoadingNative = false;
  // Consecutive load attempts since the last successful load; there is no cap.
  int nativeAttempt = 0;

  // Neither native nor collapsible ads are wanted: nothing is loaded.
  static bool Wanted(const AdConfigParam& policy) { return policy.showNative || policy.showCollapse; }

  // Prepares the plug-in for the ad unit and starts filling the stack.
  void InitializeNative(const std::string& adUnit);
  void LoadNative();
  bool IsNativeReady() const { return !nativeAdDatas.empty(); }
  // Waits until an ad is loaded, then places it in the slot if the slot is still on screen.
  void ShowNative(NativeAdItem* slot);
  void RemoveUsedNative(int id);
  // Takes the top ad off the stack, which must not be empty; LoadNative refills it.
  NativeAdData TakeTop();

  // The plug-in's messages about loads.
  void OnGetNativeAd(const std::string& text);
  void OnCompleLoadNativeAd(const std::string& text);

 private:
  engine::Routine ReloadNativeAfter(float seconds);
  engine::Routine PlaceNative(engine::Ref<NativeAdItem> slot);

  engine::Component& owner_;
  PolicyReader policy_;
};
