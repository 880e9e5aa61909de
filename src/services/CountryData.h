#pragma once

#include <optional>
#include <string>
#include <string_view>

// The geolocation page's answer for the player's address: the texts the game reads.
struct CountryData {
  std::string geoplugin_request;
  std::string geoplugin_city;
  std::string geoplugin_region;
  std::string geoplugin_regionCode;
  std::string geoplugin_regionName;
  std::string geoplugin_countryCode;
  std::string geoplugin_countryName;

  // geoplugin_countryCode in lower case.
  std::string CountryCode() const;
  const std::string& CountryName() const { return geoplugin_countryName; }

  // Reads the page's text: a JSON object whose country code is two letters. A field that
  // is missing or not text stays empty. nullopt, with the reason in error, for anything
  // else. Never throws.
  static std::optional<CountryData> Parse(std::string_view text, std::string* error = nullptr);
};
