#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// One player's leaderboard document of collection "data". Exactly these seven fields
// are stored; a place in the list ("rank") is never part of it.
struct Document {
  std::string uid;
  std::string displayName;
  std::int32_t avatarId = 0;
  std::int32_t accId = 0;
  std::int32_t toolId = 0;
  std::int32_t score = 0;
  std::string country;

  nlohmann::json ToJson() const;
  bool operator==(const Document&) const = default;
};

struct DocumentCheck {
  std::optional<Document> document;  // set when the body is acceptable
  std::string error;                 // why it is not, for the 400 answer
};

// Checks a request body: a JSON object with exactly the seven fields, "uid" equal to
// `pathUid`, texts as texts and 32-bit integers as integers. Never throws.
DocumentCheck ValidateDocument(std::string_view body, std::string_view pathUid);

}  // namespace backend
