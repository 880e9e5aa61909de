#pragma once

#include "backend/ServerLimits.h"

#include <functional>
#include <memory>
#include <string>

namespace backend {

class TrustedProxies;

// The server's connections. One thread waits on every open socket at once and reads each
// request whole (within the deadlines and caps of ConnectionLimits) before a worker thread
// serves it, so a client that sends slowly, or not at all, holds a socket and a little
// memory but never a worker. Refusals (over a cap, too slow, malformed framing) are
// answered here with a short JSON error, and the connection is closed.
class ConnectionReactor {
 public:
  // Serves one whole request read from `socket`, writing its answer there; true when the
  // connection may stay open. `lastRequest` asks to close it after this answer.
  using ServeRequest = std::function<bool(int socket, const std::string& request, bool lastRequest)>;

  // Connections from `proxies` (the balancers, which carry many players' requests) are not
  // held to maxConnectionsPerAddress; `proxies` must outlive the reactor.
  ConnectionReactor(ConnectionLimits limits, int workerThreads, ServeRequest serve, const TrustedProxies& proxies);
  ~ConnectionReactor();
  ConnectionReactor(const ConnectionReactor&) = delete;
  ConnectionReactor& operator=(const ConnectionReactor&) = delete;

  // Takes over an accepted socket. Safe from any thread; closes it once stopped.
  void Adopt(int socket);

  // Lets the requests already read be answered, closes every connection and joins the
  // threads. Safe to call twice.
  void Stop();

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace backend
