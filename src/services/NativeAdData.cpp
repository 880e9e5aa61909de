/*
 * Converts a NativeAdData to and from a JSON object through the two functions that nlohmann::json
 * looks up by argument type.
 */
#include "services/NativeAdData.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::json& json, const NativeAdData& ad) {
  json = nlohmann::json{{"id", ad.id},     {"title", ad.title}, {"advertiser", ad.advertiser},
                        {"body", ad.body}, {"cta", ad.cta},     {"rating", ad.rating},
                        {"icon", ad.icon}, {"img", ad.img}};
}

void from_json(const nlohmann::json& json, NativeAdData& ad) {
  // A default-built ad supplies the fallbacks, so they follow the initializers in the struct. Each
  // field is assigned, so a missing member also overwrites what ad held before.
  const NativeAdData defaults;
  ad.id = json.value("id", defaults.id);
  ad.title = json.value("title", defaults.title);
  ad.advertiser = json.value("advertiser", defaults.advertiser);
  ad.body = json.value("body", defaults.body);
  ad.cta = json.value("cta", defaults.cta);
  ad.rating = json.value("rating", defaults.rating);
  ad.icon = json.value("icon", defaults.icon);
  ad.img = json.value("img", defaults.img);
}
