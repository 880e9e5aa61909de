// Feeds arbitrary X-Forwarded-For and X-Real-IP values, and proxy entries, to the choice of a
// player's address: it must never crash, and what it picks is the peer's address or an
// address it printed itself, never the raw header text.

#include "backend/TrustedProxies.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool IsPrintedAddress(const std::string& text) {
  unsigned char bytes[16];
  return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The input's first line is a proxy entry, the second X-Forwarded-For, the rest X-Real-IP.
  const std::size_t firstEnd = std::min(text.find('\n'), text.size());
  const std::string_view entry = text.substr(0, firstEnd);
  const std::string_view afterEntry = text.substr(std::min(firstEnd + 1, text.size()));
  const std::size_t secondEnd = std::min(afterEntry.find('\n'), afterEntry.size());
  const std::string_view forwardedFor = afterEntry.substr(0, secondEnd);
  const std::string_view realIp = afterEntry.substr(std::min(secondEnd + 1, afterEntry.size()));

  backend::TrustedProxies proxies;
  (void)proxies.Add(entry);
  proxies.Add("127.0.0.1");
  proxies.Add("10.0.0.0/8");
  proxies.Add("fd00::/8");
  for (const char* peer : {"127.0.0.1", "10.1.2.3", "fd00::1", "203.0.113.9"}) {
    const std::string player = proxies.PlayerAddress(peer, forwardedFor, realIp);
    if (player != peer && !IsPrintedAddress(player)) {
      std::abort();
    }
  }
  (void)proxies.Contains(text);
  return 0;
}
