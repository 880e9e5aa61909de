/*
 * Turns socket peers and address texts into strings that can serve as counting keys. PeerAddress
 * prints the numeric address without its port, and ClientAddressKey reduces such a text to its
 * key.
 */
#include "backend/ClientAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace backend {

std::string ClientAddressKey(std::string_view address) {
  const std::string text(address);
  in6_addr v6{};
  // IPv4 text does not parse as IPv6, so it leaves here unchanged.
  if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) {
    return text;
  }
  char printed[INET6_ADDRSTRLEN] = {};
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    in_addr v4{};
    std::memcpy(&v4, &v6.s6_addr[12], sizeof(v4));
    inet_ntop(AF_INET, &v4, printed, sizeof(printed));
    return printed;
  }
  // Clears the lower 64 bits, so hosts of one /64 print the same key.
  std::memset(&v6.s6_addr[8], 0, 8);
  inet_ntop(AF_INET6, &v6, printed, sizeof(printed));
  return std::string(printed) + "/64";
}

std::string PeerAddress(int socket) {
  sockaddr_storage peer{};
  socklen_t length = sizeof(peer);
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
    return {};
  }
  // Zero-filled, so another address family yields an empty string.
  char printed[INET6_ADDRSTRLEN] = {};
  if (peer.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr, printed, sizeof(printed));
  } else if (peer.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr, printed, sizeof(printed));
  }
  return printed;
}

}  // namespace backend
