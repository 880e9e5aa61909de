#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace backend {

// Reads a request body as JSON, refusing what the JSON library alone would let through: a
// key given twice in one object (the last one would silently win) and nesting deeper than
// any body of ours needs. nullopt, with the reason in `error`, when refused. Never throws.
std::optional<nlohmann::ordered_json> ParseStrictJson(std::string_view text, std::string& error);

// Whether UTF-8 text holds a control character (U+0000 to U+001F, U+007F to U+009F).
bool HasControlCharacter(std::string_view text);

}  // namespace backend
