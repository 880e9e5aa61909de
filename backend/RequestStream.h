#pragma once

#include <httplib.h>

#include <chrono>
#include <string_view>

namespace backend {

// One request already read whole, for the HTTP library to parse and answer; the answer goes
// to the connection's socket, which must take it before the deadline.
class RequestStream : public httplib::Stream {
 public:
  RequestStream(int socket, std::string_view request, std::chrono::steady_clock::time_point writeDeadline);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* buffer, size_t size) override;
  using httplib::Stream::write;
  ssize_t write(const char* bytes, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override;

 private:
  int fd;
  std::string_view unread;
  std::chrono::steady_clock::time_point writeDeadline;
};

}  // namespace backend
