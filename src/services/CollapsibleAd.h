#pragma once

class NativeAds;
struct AdConfigParam;

// The collapsible ad: a native ad that the plug-in shows in the banner's place until the
// player closes it, one at a time and not within collapseGap seconds of the last close.
// Each one may carry the plug-in's bait flag, the likelier the more collapsible ads have
// been shown since the last bait.
class CollapsibleAd {
 public:
  explicit CollapsibleAd(NativeAds& native) : native_(native) {}

  // Game-clock time of the last close.
  float timeShowCollapse = 0.0f;
  bool isCollapseAdShowing = false;
  // Collapsible ads shown since the bait flag was last set.
  int collapseBaitAttempt = 0;
  // The plug-in's id of the ad on screen.
  int collapseAdId = 0;

  // Lets the first collapsible ad pass its gap at once.
  void ClearTime(const AdConfigParam& policy);
  bool CanShowCollapse(const AdConfigParam& policy, float now) const;
  // Shows the top native ad as the collapsible ad; CanShowCollapse must hold.
  void ShowCollapse(const AdConfigParam& policy);
  void OnCollapseAdClose(float now);
  void RemoveUsedCollapseAd();

 private:
  bool DrawBait(float baitRate);

  NativeAds& native_;
};
