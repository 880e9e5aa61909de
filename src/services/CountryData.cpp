/*
 * Turns the geolocation answer into a CountryData without letting a JSON error escape. Each member
 * is copied only when it is a string, and the country code alone decides whether a JSON object is
 * accepted.
 */
#include "services/CountryData.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace {

// Leaves into untouched when the member is missing or not a string; calling get on a null or a
// number would throw.
void ReadText(const nlohmann::json& object, const char* name, std::string& into) {
  auto found = object.find(name);
  if (found != object.end() && found->is_string()) into = found->get<std::string>();
}

bool IsTwoLetters(const std::string& code) {
  // The cast matters: isalpha is undefined for a negative char, which a byte of UTF-8 text can be
  // where char is signed.
  return code.size() == 2 &&
         std::all_of(code.begin(), code.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string CountryData::CountryCode() const {
  std::string code = geoplugin_countryCode;
  std::transform(code.begin(), code.end(), code.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return code;
}

std::optional<CountryData> CountryData::Parse(std::string_view text, std::string* error) {
  auto fail = [error](const char* reason) -> std::optional<CountryData> {
    if (error) *error = reason;
    return std::nullopt;
  };
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // fails the next test.
  nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
  if (!answer.is_object()) return fail("the answer is not a JSON object");
  CountryData data;
  ReadText(answer, "geoplugin_request", data.geoplugin_request);
  ReadText(answer, "geoplugin_city", data.geoplugin_city);
  ReadText(answer, "geoplugin_region", data.geoplugin_region);
  ReadText(answer, "geoplugin_regionCode", data.geoplugin_regionCode);
  ReadText(answer, "geoplugin_regionName", data.geoplugin_regionName);
  ReadText(answer, "geoplugin_countryCode", data.geoplugin_countryCode);
  ReadText(answer, "geoplugin_countryName", data.geoplugin_countryName);
  // The code names a flag picture and goes into the leaderboard document.
  if (!IsTwoLetters(data.geoplugin_countryCode)) return fail("the answer has no two-letter country code");
  return data;
}
