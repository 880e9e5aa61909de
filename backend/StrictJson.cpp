/*
 * Parses JSON under stricter rules than the library's own and screens text for control characters.
 * ParseStrictJson passes the parser a callback that sets a flag on excess depth or a repeated key,
 * then turns the flags into an error text.
 */
#include "backend/StrictJson.h"

#include <unordered_set>
#include <vector>

namespace backend {
namespace {

constexpr int kMaxDepth = 32;

}  // namespace

std::optional<nlohmann::ordered_json> ParseStrictJson(std::string_view text, std::string& error) {
  using Json = nlohmann::ordered_json;
  // One key set per open object, innermost last: {"a": {"a": 1}} passes, {"a": 1, "a": 2} does
  // not.
  std::vector<std::unordered_set<std::string>> openObjects;
  bool duplicate = false;
  bool tooDeep = false;
  auto watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (depth > kMaxDepth) {
      tooDeep = true;
    }
    switch (event) {
      case Json::parse_event_t::object_start:
        openObjects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!openObjects.empty()) {
          openObjects.pop_back();
        }
        break;
      case Json::parse_event_t::key:
        if (!openObjects.empty() && !openObjects.back().insert(parsed.get<std::string>()).second) {
          duplicate = true;
        }
        break;
      default:
        break;
    }
    return !tooDeep && !duplicate;
  };
  Json parsed = Json::parse(text.begin(), text.end(), watch, false);
  // The flags are tested first, since a refused value may also come back as discarded and would be
  // reported as invalid JSON.
  if (tooDeep) {
    error = "nested too deeply";
    return std::nullopt;
  }
  if (duplicate) {
    error = "a key is given twice in one object";
    return std::nullopt;
  }
  if (parsed.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  return parsed;
}

bool HasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, 0xC2 would be negative and pass for a control character.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      return true;
    }
    // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F in UTF-8.
    if (byte == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace backend
