// Feeds arbitrary bytes to the reader of the stored online account and checks that an
// accepted account is safe to put in a request and survives being written back.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/OnlineCredentials.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<platform::OnlineCredentials> account = platform::OnlineCredentials::Parse(text, &error);
  if (!account) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (account->uid.empty() || account->token.empty()) std::abort();
  // The uid goes into a URL path and the token into a header line.
  for (char c : account->uid) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) std::abort();
  }
  for (char c : account->token) {
    if (c <= ' ' || c >= 0x7f) std::abort();
  }
  std::optional<platform::OnlineCredentials> again = platform::OnlineCredentials::Parse(account->ToText());
  if (!again || again->uid != account->uid || again->token != account->token || again->backend != account->backend) {
    std::abort();
  }
  return 0;
}
