#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The anonymous account the backend handed out: its user id and secret token, and which
// backend it belongs to. Kept in a file of its own, readable only by the user, so the same
// player comes back on the next launch.
struct OnlineCredentials {
  std::string uid;
  std::string token;
  std::string backend;

  // Reads {"uid": "...", "token": "...", "backend": "..."}. Anything else (not JSON, missing
  // or mistyped fields, a uid or token of unexpected characters or length) gives nullopt and
  // the reason in error. Never throws.
  static std::optional<OnlineCredentials> Parse(std::string_view text, std::string* error = nullptr);
  std::string ToText() const;

  // No file: nullopt without a line. A file that cannot be read or parsed is moved aside to
  // "<name>.corrupt-<unix time>" with an error line, so neither a new sign-in nor a later
  // unusable file destroys it.
  static std::optional<OnlineCredentials> Load(const std::filesystem::path& file);
  // Writes through a temporary file with mode 0600 and renames it over the old one. False,
  // with an error line, when that fails.
  bool Save(const std::filesystem::path& file) const;
};

}  // namespace platform
