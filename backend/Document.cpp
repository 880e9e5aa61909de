/*
 * Checks a leaderboard document sent as JSON and converts it to and from its struct.
 * ValidateDocument parses the body, has HasExactlyTheFields confirm the set of keys, and then lets
 * ReadFields fill a local Document. The order matters, because the readers fetch fields with at(),
 * which throws on a missing key. The first failed check leaves its message in the result, and no
 * document is set.
 */
#include "backend/Document.h"

#include "backend/StrictJson.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>

namespace backend {
namespace {

// Long enough for any nickname the game lets a player type; keeps one hostile entry
// from bloating the leaderboard every client downloads.
constexpr std::size_t kMaxDisplayNameBytes = 128;
constexpr std::size_t kMaxCountryBytes = 16;

constexpr std::array<const char*, 7> kFields = {"uid",    "displayName", "avatarId", "accId",
                                                "toolId", "score",       "country"};

bool ReadText(const nlohmann::ordered_json& object, const char* name, std::size_t maxBytes, std::string& out,
              std::string& error) {
  const nlohmann::ordered_json& value = object.at(name);
  if (!value.is_string()) {
    error = std::string("\"") + name + "\" must be text";
    return false;
  }
  out = value.get<std::string>();
  // The limit counts bytes, not characters, so text outside ASCII reaches it sooner.
  if (out.size() > maxBytes) {
    error = std::string("\"") + name + "\" is too long";
    return false;
  }
  if (HasControlCharacter(out)) {
    error = std::string("\"") + name + "\" must not hold control characters";
    return false;
  }
  return true;
}

bool ReadInt32(const nlohmann::ordered_json& object, const char* name, std::int32_t& out, std::string& error) {
  const nlohmann::ordered_json& value = object.at(name);
  bool fits = false;
  // The parser stores non-negative integers as unsigned and negative ones as signed, hence two
  // range checks. 2147483647 and -2147483648 pass, 2147483648 does not, and 1.0 is refused because
  // it is stored as a floating-point number.
  if (value.is_number_unsigned()) {
    fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    fits = number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
  }
  if (!fits) {
    error = std::string("\"") + name + "\" must be a 32-bit integer";
    return false;
  }
  // The range check above makes this narrowing lossless.
  out = static_cast<std::int32_t>(value.get<std::int64_t>());
  return true;
}

bool HasExactlyTheFields(const nlohmann::ordered_json& object, std::string& error) {
  for (const char* name : kFields) {
    if (!object.contains(name)) {
      error = std::string("missing field \"") + name + "\"";
      return false;
    }
  }
  // All seven names are known to be present here, so any other size means an extra field.
  if (object.size() != kFields.size()) {
    error = "unknown fields";
    return false;
  }
  return true;
}

bool ReadFields(const nlohmann::ordered_json& object, Document& document, std::string& error) {
  // The chain stops at the first field that fails, so the error names that field and is not
  // overwritten by a later one.
  return ReadText(object, "uid", kMaxDisplayNameBytes, document.uid, error) &&
         ReadText(object, "displayName", kMaxDisplayNameBytes, document.displayName, error) &&
         ReadInt32(object, "avatarId", document.avatarId, error) && ReadInt32(object, "accId", document.accId, error) &&
         ReadInt32(object, "toolId", document.toolId, error) && ReadInt32(object, "score", document.score, error) &&
         ReadText(object, "country", kMaxCountryBytes, document.country, error);
}

}  // namespace

nlohmann::json Document::ToJson() const {
  // A list of pairs that each start with a string becomes a JSON object. nlohmann::json sorts its
  // keys, so the output does not follow the order written here.
  return {{"uid", uid},     {"displayName", displayName}, {"avatarId", avatarId}, {"accId", accId}, {"toolId", toolId},
          {"score", score}, {"country", country}};
}

DocumentCheck ValidateDocument(std::string_view body, std::string_view pathUid) {
  DocumentCheck check;
  std::optional<nlohmann::ordered_json> parsed = ParseStrictJson(body, check.error);
  if (!parsed) {
    check.error = "the document must be a JSON object: " + check.error;
    return check;
  }
  const nlohmann::ordered_json& object = *parsed;
  if (!object.is_object()) {
    check.error = "the document must be a JSON object";
    return check;
  }
  Document document;
  if (!HasExactlyTheFields(object, check.error) || !ReadFields(object, document, check.error)) {
    return check;
  }
  // Compared after the fields are read, so a malformed uid is reported as such before a mismatch.
  if (document.uid != pathUid) {
    check.error = "\"uid\" must equal the document id";
    return check;
  }
  // The only place where the document is set, so its presence means that every check passed.
  check.document = std::move(document);
  return check;
}

}  // namespace backend
