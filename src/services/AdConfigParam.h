#pragma once

#include <nlohmann/json.hpp>

// The remote ad policy: gaps between full-screen ads, the classic run's interstitial block
// count and the ad switches. Fields missing from the remote value keep these defaults.
struct AdConfigParam {
  int interGap = 25;
  int appOpenGap = 20;
  int collapseGap = 20;
  int blockCount = 20;
  bool showNative = false;
  bool ageRestricted = false;
  bool showCollapse = false;
  float baitRate = 0.0f;
  bool showInterStart = false;
  bool showInter = false;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AdConfigParam, interGap, appOpenGap, collapseGap, blockCount,
                                                showNative, ageRestricted, showCollapse, baitRate, showInterStart,
                                                showInter)
