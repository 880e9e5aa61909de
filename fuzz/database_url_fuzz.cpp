// Feeds arbitrary --database values to the URL's password finder: it must never throw, and
// a password, as written or percent-encoded, must never survive in the masked URL or in a
// message that quotes it.

#include "backend/DatabaseUrl.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string PercentEncoded(std::string_view text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    encoded += '%';
    encoded += kHex[c >> 4];
    encoded += kHex[c & 15];
  }
  return encoded;
}

// The letters and digits of the input, as a password that cannot be mistaken for the mask.
std::string PasswordFrom(std::string_view text) {
  std::string password;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      password += static_cast<char>(c);
    }
  }
  return password;
}

void MustHide(const backend::DatabaseUrl& url, const std::string& password) {
  if (url.Masked().find(password) != std::string::npos) {
    std::abort();
  }
  if (url.Scrub("failed for \"" + password + "\"").find(password) != std::string::npos) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const backend::DatabaseUrl anything(text);
  (void)anything.Masked();
  (void)backend::DatabaseUrl::IsPostgres(text);

  const std::string password = PasswordFrom(text);
  if (password.empty()) {
    return 0;
  }
  const std::string rest = text.substr(0, text.find_first_of("@/"));
  MustHide(backend::DatabaseUrl("postgresql://capy:" + password + "@" + rest + "/capy"), password);
  MustHide(backend::DatabaseUrl("postgresql://capy:" + PercentEncoded(password) + "@host/capy"), password);
  MustHide(backend::DatabaseUrl("postgres://capy@host/capy?sslmode=require&password=" + password), password);
  return 0;
}
