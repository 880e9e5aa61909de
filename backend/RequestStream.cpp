/*
 * Lets cpp-httplib parse a request held in memory as if it came from a connection, and sends the
 * answer to the real socket. Reads use up the `unread` view, whose text must outlive the stream;
 * writes go to `fd` until the bytes are taken, and share one deadline for the whole answer.
 */
#include "backend/RequestStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace backend {
namespace {

// For a family other than IPv4 and IPv6 the text becomes empty and the port keeps the caller's
// value.
void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  char printed[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, printed, sizeof(printed));
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, printed, sizeof(printed));
    port = ntohs(v6.sin6_port);
  }
  ip = printed;
}

}  // namespace

RequestStream::RequestStream(int socket, std::string_view request, std::chrono::steady_clock::time_point writeDeadline)
    : fd(socket), unread(request), writeDeadline(writeDeadline) {}

bool RequestStream::is_readable() const {
  return true;  // reading past the request gives the end of the stream at once
}

bool RequestStream::is_writable() const { return std::chrono::steady_clock::now() < writeDeadline; }

ssize_t RequestStream::read(char* buffer, size_t size) {
  const std::size_t count = std::min(size, unread.size());
  std::memcpy(buffer, unread.data(), count);
  unread.remove_prefix(count);
  return static_cast<ssize_t>(count);
}

ssize_t RequestStream::write(const char* bytes, size_t size) {
  std::size_t written = 0;
  while (written < size) {
    // MSG_NOSIGNAL turns a peer that has gone into an EPIPE error; otherwise SIGPIPE would by
    // default end the process.
    const ssize_t count = ::send(fd, bytes + written, size - written, MSG_NOSIGNAL);
    if (count > 0) {
      written += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The wait is what remains of the whole answer's time, not a fresh allowance: with 5 s given
      // and 3 s gone, poll waits at most 2000 ms.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(writeDeadline - std::chrono::steady_clock::now());
      pollfd waiting{fd, POLLOUT, 0};
      if (left.count() > 0 && ::poll(&waiting, 1, static_cast<int>(left.count())) > 0) {
        continue;
      }
    }
    // Reported even when some of the bytes went out, so a partly sent answer counts as failed.
    return -1;
  }
  return static_cast<ssize_t>(written);
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    AddressOf(address, ip, port);
  }
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    AddressOf(address, ip, port);
  }
}

socket_t RequestStream::socket() const { return fd; }

}  // namespace backend
