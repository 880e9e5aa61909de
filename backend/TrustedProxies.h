#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// The balancers in front of the server, whose word on a player's address is taken: single
// addresses or CIDR ranges, IPv4 or IPv6. A request that comes straight from a player
// keeps its peer address whatever headers it sends, so nobody can pose as another address.
class TrustedProxies {
 public:
  // Adds "ADDRESS" or "ADDRESS/BITS"; false (nothing added) when it is neither.
  bool Add(std::string_view entry);
  bool Empty() const { return ranges.empty(); }
  bool Contains(std::string_view address) const;

  // The address of the player behind a request from `peer`. Only a trusted peer's headers
  // count: the right-most address of X-Forwarded-For that is not a trusted proxy (the
  // left-most when all are), else X-Real-IP. A header that does not parse is ignored and
  // the peer's address kept.
  std::string PlayerAddress(std::string_view peer, std::string_view forwardedFor, std::string_view realIp) const;

 private:
  // IPv4 addresses are kept IPv4-mapped, so one range type covers both.
  using Bytes = std::array<std::uint8_t, 16>;
  struct Range {
    Bytes network{};
    int bits = 0;
  };

  static std::optional<Bytes> ParseAddress(std::string_view text);
  static std::string Print(const Bytes& address);
  bool Covers(const Bytes& address) const;
  // The player's address from an X-Forwarded-For list, or nullopt when the list is malformed.
  std::optional<std::string> FromForwardedFor(std::string_view list) const;

  std::vector<Range> ranges;
};

}  // namespace backend
