#pragma once

#include <string>

#include <nlohmann/json.hpp>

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

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(NativeAdData, id, title, advertiser, body, cta, rating, icon, img)
