/*
 * Works out which address a request is attributed to when it may have come through balancers. Add
 * turns each configured entry into sixteen bytes and a prefix length; PlayerAddress checks the
 * peer against those ranges and only then reads the forwarding headers. Every address passes
 * through ParseAddress before it is compared, so IPv4 and IPv6 share one comparison. Nothing here
 * locks, so ranges must all be added before threads start asking.
 */
#include "backend/TrustedProxies.h"

#include "backend/Log.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cstring>

namespace backend {
namespace {

// An IPv4 address fills the last 4 of the 16 bytes, so its prefix length is counted from bit 96: a
// /20 is stored as 116.
constexpr int kIpv4MappedPrefixBits = 96;
// INET6_ADDRSTRLEN counts the terminating zero, hence the >= where this is compared.
constexpr std::size_t kLongestAddressText = INET6_ADDRSTRLEN;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

bool SamePrefix(const std::array<std::uint8_t, 16>& a, const std::array<std::uint8_t, 16>& b, int bits) {
  const int whole = bits / 8;
  if (std::memcmp(a.data(), b.data(), static_cast<std::size_t>(whole)) != 0) {
    return false;
  }
  const int rest = bits % 8;
  if (rest == 0) {
    return true;
  }
  // Masks the one byte the prefix ends in. For 116 bits, 14 bytes are compared whole and 4 bits
  // are left, so the mask is 0xF0. With no bits left the function has already returned, which also
  // keeps a 128-bit prefix from reading a 17th byte.
  const auto mask = static_cast<std::uint8_t>(0xFF << (8 - rest));
  return (a[static_cast<std::size_t>(whole)] & mask) == (b[static_cast<std::size_t>(whole)] & mask);
}

}  // namespace

std::optional<TrustedProxies::Bytes> TrustedProxies::ParseAddress(std::string_view text) {
  if (text.empty() || text.size() >= kLongestAddressText) {
    return std::nullopt;
  }
  // inet_pton needs a terminated string, which a view into a header is not.
  const std::string terminated(text);
  Bytes bytes{};
  in_addr v4{};
  if (inet_pton(AF_INET, terminated.c_str(), &v4) == 1) {
    bytes[10] = 0xFF;
    bytes[11] = 0xFF;
    std::memcpy(&bytes[12], &v4, sizeof(v4));
    return bytes;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, terminated.c_str(), &v6) == 1) {
    std::memcpy(bytes.data(), &v6, sizeof(v6));
    return bytes;
  }
  return std::nullopt;
}

std::string TrustedProxies::Print(const Bytes& address) {
  char printed[INET6_ADDRSTRLEN] = {};
  in6_addr v6{};
  std::memcpy(&v6, address.data(), sizeof(v6));
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    inet_ntop(AF_INET, &address[12], printed, sizeof(printed));
  } else {
    inet_ntop(AF_INET6, &v6, printed, sizeof(printed));
  }
  return printed;
}

bool TrustedProxies::Add(std::string_view entry) {
  const std::size_t slash = entry.find('/');
  const std::optional<Bytes> network = ParseAddress(entry.substr(0, slash));
  if (!network) {
    return false;
  }
  in6_addr v6{};
  std::memcpy(&v6, network->data(), sizeof(v6));
  // An IPv6 entry written in IPv4-mapped form counts as IPv4 too, so its length may be 32 at most.
  const bool isV4 = IN6_IS_ADDR_V4MAPPED(&v6);
  int bits = 128;
  if (slash != std::string_view::npos) {
    const std::string_view length = entry.substr(slash + 1);
    int given = -1;
    const auto [end, failure] = std::from_chars(length.data(), length.data() + length.size(), given);
    // from_chars stops at the first character that is no digit, so `end` must be checked to refuse
    // "8x"; it also reads a minus sign, hence the test for negatives.
    if (length.empty() || failure != std::errc() || end != length.data() + length.size() || given < 0 ||
        given > (isV4 ? 32 : 128)) {
      return false;
    }
    bits = isV4 ? kIpv4MappedPrefixBits + given : given;
  }
  ranges.push_back({*network, bits});
  return true;
}

bool TrustedProxies::Covers(const Bytes& address) const {
  for (const Range& range : ranges) {
    if (SamePrefix(range.network, address, range.bits)) {
      return true;
    }
  }
  return false;
}

bool TrustedProxies::Contains(std::string_view address) const {
  const std::optional<Bytes> bytes = ParseAddress(address);
  return bytes && Covers(*bytes);
}

std::optional<std::string> TrustedProxies::FromForwardedFor(std::string_view list) const {
  std::optional<Bytes> furthest;
  while (true) {
    const std::size_t comma = list.rfind(',');
    // Proxies append to the right, so the list is read from its end. Reading stops at the first
    // untrusted hop, and whatever stands further left, which the sender could have written, is
    // never looked at.
    const std::string_view item = Trim(comma == std::string_view::npos ? list : list.substr(comma + 1));
    const std::optional<Bytes> hop = ParseAddress(item);
    if (!hop) {
      return std::nullopt;
    }
    if (!Covers(*hop)) {
      return Print(*hop);
    }
    furthest = hop;
    if (comma == std::string_view::npos) {
      return Print(*furthest);
    }
    list = list.substr(0, comma);
  }
}

std::string TrustedProxies::PlayerAddress(std::string_view peer, std::string_view forwardedFor,
                                          std::string_view realIp) const {
  if (ranges.empty() || !Contains(peer)) {
    return std::string(peer);
  }
  if (!Trim(forwardedFor).empty()) {
    if (std::optional<std::string> player = FromForwardedFor(forwardedFor)) {
      return *player;
    }
    // A malformed list does not fall through to X-Real-IP: the peer's own address is the answer.
    Log()->debug("X-Forwarded-For from proxy {} is malformed, using the proxy's address", peer);
    return std::string(peer);
  }
  if (!Trim(realIp).empty()) {
    if (const std::optional<Bytes> player = ParseAddress(Trim(realIp))) {
      return Print(*player);
    }
    Log()->debug("X-Real-IP from proxy {} is malformed, using the proxy's address", peer);
  }
  return std::string(peer);
}

}  // namespace backend
