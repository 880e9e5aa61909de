#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace backend {

// A PostgreSQL connection URL as the operator gave it ("postgresql://user:pw@host:port/db?..."),
// with what is needed to keep its password out of every log line and error message. The
// URL itself is parsed by libpq; this only finds the passwords in it: the userinfo's
// (up to the first "@" or "/", as libpq reads it) and any "password=" query parameter, each
// as written and percent-decoded. Never throws.
class DatabaseUrl {
 public:
  // "postgresql://..." or "postgres://...": the other stores are file paths.
  static bool IsPostgres(std::string_view location);

  explicit DatabaseUrl(std::string text);

  // The URL as given, password included: for libpq only, never for a log line.
  const std::string& Text() const { return text; }
  // The URL with every password replaced by "***".
  std::string Masked() const;
  // `message` (from libpq, say) on one line, with every password of the URL and every
  // added secret replaced by "***".
  std::string Scrub(std::string_view message) const;
  // Whether the URL itself carries a password (rather than a file or PGPASSFILE).
  bool HasPassword() const { return hasPassword; }
  // Another text to keep out of messages: a password read from a file.
  void AddSecret(std::string secret);

 private:
  std::string text;
  std::vector<std::string> secrets;  // longest first, none empty
  bool hasPassword = false;
};

}  // namespace backend
