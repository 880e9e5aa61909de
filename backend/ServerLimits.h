#pragma once

#include <cstddef>

namespace backend {

// What one request may bring: the header block, the number of headers and the body
// (chunked bodies counted after removing their framing).
struct FramingLimits {
  std::size_t maxHeaderBytes = 16 * 1024;  // request line and headers, with their line ends
  std::size_t maxHeaderCount = 64;
  std::size_t maxBodyBytes = 64 * 1024;
};

// How long and how many: a connection holds a socket and a little memory while the server
// waits for it, never a worker thread.
struct ConnectionLimits {
  std::size_t maxConnections = 1024;
  // Enough for the players behind one shared address (a school, a carrier's NAT), each of
  // whom holds a connection only for a request and a short keep-alive.
  std::size_t maxConnectionsPerAddress = 64;  // IPv6 addresses counted by their /64
  double headerSeconds = 5.0;                 // from the start of a request to the end of its headers
  double bodySeconds = 5.0;                   // from the end of the headers to the end of the body
  double keepAliveSeconds = 2.0;              // an open connection waiting for its next request
  double writeSeconds = 5.0;                  // to write one answer
  std::size_t maxRequestsPerConnection = 100000;
  FramingLimits framing;
};

// A token bucket: `burst` at once, refilled at `perMinute`.
struct RateLimit {
  double perMinute = 60.0;
  double burst = 60.0;
};

// The operator's limits (configuration file, "limits"). The defaults let a player sign in
// from a crowded network and flush a long offline queue of analytics at once, while one
// address or one token cannot flood the database.
struct ServerLimits {
  ConnectionLimits connections;
  RateLimit signInsPerAddress{30.0, 30.0};
  RateLimit analyticsEventsPerUser{600.0, 1000.0};
};

}  // namespace backend
