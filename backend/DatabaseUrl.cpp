/*
 * Finds the passwords inside a connection URL and blanks them out of texts. The constructor cuts
 * them from the userinfo and the query and gives AddSecret both the written and the decoded form.
 * Masked and Scrub then replace every stored secret, so a secret must be added before the messages
 * that could contain it are scrubbed.
 */
#include "backend/DatabaseUrl.h"

#include <algorithm>

namespace backend {
namespace {

constexpr std::string_view kMask = "***";

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// "%XX" decoded; anything malformed is kept as written.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Needs two more characters after the percent sign. "p%41" becomes "pA", while "p%4" and
    // "p%zz" stay as they are.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

std::string_view AfterScheme(std::string_view url) {
  const std::size_t schemeEnd = url.find("://");
  // Without "://" the result is empty, and the searches that follow find no password.
  return schemeEnd == std::string_view::npos ? std::string_view() : url.substr(schemeEnd + 3);
}

// The userinfo's password: libpq ends the userinfo at the first "@" or "/".
std::string_view UserinfoPassword(std::string_view rest) {
  const std::size_t end = rest.find_first_of("@/");
  // For "user:pw@host/db" the search stops at the "@" and the result is "pw". In "host/db" the "/"
  // comes first, so there is no userinfo.
  if (end == std::string_view::npos || rest[end] != '@') {
    return {};
  }
  const std::string_view userinfo = rest.substr(0, end);
  const std::size_t colon = userinfo.find(':');
  // Splits at the first colon, so later colons belong to the password: "user:a:b" gives "a:b".
  return colon == std::string_view::npos ? std::string_view() : userinfo.substr(colon + 1);
}

// The values of every "password=" parameter after the "?".
std::vector<std::string_view> QueryPasswords(std::string_view rest) {
  std::vector<std::string_view> found;
  const std::size_t query = rest.find('?');
  if (query == std::string_view::npos) {
    return found;
  }
  std::string_view parameters = rest.substr(query + 1);
  while (!parameters.empty()) {
    const std::size_t end = parameters.find('&');
    // For the last parameter end is npos, and substr then takes all that remains.
    const std::string_view parameter = parameters.substr(0, end);
    constexpr std::string_view kKey = "password=";
    if (parameter.substr(0, kKey.size()) == kKey) {
      found.push_back(parameter.substr(kKey.size()));
    }
    parameters = end == std::string_view::npos ? std::string_view() : parameters.substr(end + 1);
  }
  return found;
}

void ReplaceAll(std::string& text, std::string_view secret) {
  // Continues behind the inserted mask; a secret of "*" would otherwise match the mask itself and
  // never finish. The secret must not be empty, as an empty one matches at every position.
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size())) {
    text.replace(at, secret.size(), kMask);
  }
}

}  // namespace

bool DatabaseUrl::IsPostgres(std::string_view location) {
  return location.substr(0, 13) == "postgresql://" || location.substr(0, 11) == "postgres://";
}

DatabaseUrl::DatabaseUrl(std::string given) : text(std::move(given)) {
  // Reads the member, as the parameter has been moved from. The views point into text, which stays
  // unchanged while they are in use.
  const std::string_view rest = AfterScheme(text);
  std::vector<std::string_view> written = QueryPasswords(rest);
  written.push_back(UserinfoPassword(rest));
  for (std::string_view password : written) {
    AddSecret(std::string(password));
    AddSecret(PercentDecoded(password));
  }
  // Taken before any secret from elsewhere can be added, so it speaks for the URL alone.
  hasPassword = !secrets.empty();
}

void DatabaseUrl::AddSecret(std::string secret) {
  if (secret.empty() || std::find(secrets.begin(), secrets.end(), secret) != secrets.end()) {
    return;
  }
  secrets.push_back(std::move(secret));
  // A longer secret first, so that a shorter one inside it cannot leave a part behind.
  std::stable_sort(secrets.begin(), secrets.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string DatabaseUrl::Masked() const { return Scrub(text); }

std::string DatabaseUrl::Scrub(std::string_view message) const {
  std::string scrubbed(message);
  // Secrets are replaced before line breaks become spaces, because a decoded password may itself
  // contain such a character and would no longer match.
  for (const std::string& secret : secrets) {
    ReplaceAll(scrubbed, secret);
  }
  std::replace_if(
      scrubbed.begin(), scrubbed.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  const std::size_t last = scrubbed.find_last_not_of(' ');
  // Drops trailing blanks, including those made from a final newline; a message of nothing but
  // blanks becomes empty.
  scrubbed.erase(last == std::string::npos ? 0 : last + 1);
  return scrubbed;
}

}  // namespace backend
