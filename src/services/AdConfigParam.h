#pragma once

#include <nlohmann/json_fwd.hpp>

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

// Read member by member (DecodeRemoteValue): a number that does not fit its field keeps
// that field's default.
template <typename Visitor>
void VisitFields(AdConfigParam& policy, Visitor& visit) {
  visit("interGap", policy.interGap);
  visit("appOpenGap", policy.appOpenGap);
  visit("collapseGap", policy.collapseGap);
  visit("blockCount", policy.blockCount);
  visit("showNative", policy.showNative);
  visit("ageRestricted", policy.ageRestricted);
  visit("showCollapse", policy.showCollapse);
  visit("baitRate", policy.baitRate);
  visit("showInterStart", policy.showInterStart);
  visit("showInter", policy.showInter);
}

// The policy as JSON, for the ads debug view.
void to_json(nlohmann::json& json, const AdConfigParam& policy);
