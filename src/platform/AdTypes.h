#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

enum class AdFormat { AppOpen, Interstitial, Rewarded, Banner, Native };

// The format's label as the ad network reports it in revenue data ("INTER", ...).
std::string_view AdFormatLabel(AdFormat format);

// What the ad network tells about one ad: which unit and network served it, where it was
// shown and what the impression earned (in US dollars).
struct AdInfo {
  std::string adUnitIdentifier;
  std::string format;
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  std::string creativeIdentifier;
  double revenue = 0.0;
  std::string revenuePrecision = "exact";

  nlohmann::json ToJson() const;
  std::string ToJsonText() const;
  // The JSON form above; nothing when the text is not a JSON object. Missing or mistyped
  // fields keep their defaults, and a revenue that is not a finite number reads as 0.
  static std::optional<AdInfo> FromJsonText(std::string_view text);
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

}  // namespace platform
