// Feeds arbitrary bytes to the game's reading of its backend's answers: the sign-in answer,
// the reason of a refusal and the "Retry-After" wait. An account taken from a sign-in is
// safe to put in a request and to store; a refusal's description stays one line of text
// naming its status; a wait is never negative and never more than an hour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "platform/BackendClient.h"
#include "platform/OnlineCredentials.h"

namespace {

constexpr double kLongestWait = 3600.0;

void CheckSignIn(std::string_view body) {
  std::string error;
  std::optional<platform::OnlineCredentials> account =
      platform::BackendClient::ParseSignInAnswer(body, "embedded", &error);
  if (!account) {
    if (error.empty()) std::abort();
    return;
  }
  if (account->uid.empty() || account->token.empty() || account->backend != "embedded") std::abort();
  for (char c : account->uid + account->token) {
    if (c <= ' ' || c >= 0x7f) std::abort();
  }
  std::optional<platform::OnlineCredentials> stored = platform::OnlineCredentials::Parse(account->ToText());
  if (!stored || stored->uid != account->uid || stored->token != account->token) std::abort();
}

void CheckRefusal(std::string_view body) {
  std::string text = platform::BackendClient::DescribeRefusal(403, body);
  if (text.rfind("status 403", 0) != 0) std::abort();
}

void CheckRetryAfter(std::string_view value) {
  std::optional<double> wait = platform::BackendClient::ParseRetryAfter(value.substr(0, 200));
  if (wait && !(*wait >= 0.0 && *wait <= kLongestWait)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetDebugEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  CheckSignIn(body);
  CheckRefusal(body);
  CheckRetryAfter(body);
  return 0;
}
