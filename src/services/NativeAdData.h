#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// One native ad the plug-in has loaded; the game only uses the plug-in's handle, id.
struct NativeAdData {
  int id = 0;
  std::string title;
  std::string advertiser;
  std::string body;
  std::string cta;
  double rating = 0.0;
  std::string icon;
  std::string img;
};

// Members missing from the plug-in's JSON keep their defaults; a member of the wrong type
// throws nlohmann::json::type_error.
void to_json(nlohmann::json& json, const NativeAdData& ad);
void from_json(const nlohmann::json& json, NativeAdData& ad);
