/*
 * One epoll thread owns the connections and reads their requests, while a pool of workers runs the
 * serve callback. A socket enters through Adopt, is admitted by the loop, and moves between
 * Reading, Serving and Idle, or to Draining after a refusal. Dispatch queues a pointer to the
 * connection and a worker sends it back through the returned list, so one side handles it at a
 * time. One mutex guards the queues and stop flags, and an eventfd wakes the loop. Shutdown ends
 * the loop before the workers, because the loop waits for requests still being served.
 */
#include "backend/ConnectionReactor.h"

#include "backend/ClientAddress.h"
#include "backend/Log.h"
#include "backend/RequestFramer.h"
#include "backend/TrustedProxies.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace backend {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxEvents = 256;
// Upper bound on one wait, so that deadlines are checked even when no socket has anything to
// report.
constexpr int kWaitMs = 50;
constexpr auto kSweepInterval = std::chrono::milliseconds(50);
constexpr std::size_t kReadChunk = 16 * 1024;
// With 16 KiB chunks, one connection gets at most 64 KiB read per wake-up before the others have
// their turn. Epoll is level-triggered here, so unread bytes are reported again by the next wait.
constexpr int kReadsPerWakeUp = 4;
// After a refusal the rest of what the client is still sending is read and dropped for a
// moment, so that closing does not reset the connection before the answer is read.
constexpr auto kDrainTime = std::chrono::milliseconds(1000);
constexpr std::size_t kDrainBytes = 1024 * 1024;
constexpr int kRetryAfterBusySeconds = 1;

Clock::duration Seconds(double seconds) {
  // The cast is needed because a duration counted in double does not convert implicitly to the
  // clock's integer ticks. Fractions survive: 0.25 becomes 250 milliseconds.
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

const char* Reason(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 400:
      return "Bad Request";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 417:
      return "Expectation Failed";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 501:
      return "Not Implemented";
    default:
      return "Error";
  }
}

std::string RefusalAnswer(int status, const std::string& message, int retryAfterSeconds) {
  // Built through the JSON library so that quotes in a message are escaped. Content-Length is then
  // taken from the finished text, in bytes.
  const std::string body = nlohmann::json{{"error", message}}.dump();
  std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  answer += "Content-Type: application/json\r\n";
  answer += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  if (retryAfterSeconds > 0) {
    answer += "Retry-After: " + std::to_string(retryAfterSeconds) + "\r\n";
  }
  answer += "Connection: close\r\n\r\n";
  return answer + body;
}

// Best effort: a refusal is short and goes out on a fresh socket buffer.
void SendNow(int socket, const std::string& bytes) {
  // MSG_NOSIGNAL keeps a peer that has already gone from raising SIGPIPE, and MSG_DONTWAIT keeps a
  // full send buffer from stalling the loop thread.
  [[maybe_unused]] const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

struct ConnectionReactor::State {
  // Reading has part of a request or waits for the first one, Idle waits between requests, Serving
  // belongs to a worker, and Draining discards input after a refusal. In Serving the socket is out
  // of epoll and the deadline is not checked.
  enum class Phase { Reading, Idle, Serving, Draining };

  struct Connection {
    explicit Connection(int fd, FramingLimits framing) : fd(fd), framer(framing) {}
    int fd;
    std::string address;  // counted in perAddress while not empty
    // Bytes read but not yet dispatched; it may already hold the start of the next request.
    std::string received;
    RequestFramer framer;
    Phase phase = Phase::Reading;
    // Set when a stage begins and not extended by arriving bytes, so sending one byte at a time
    // gains no extra time.
    Clock::time_point deadline;
    bool headersSeen = false;
    bool continueSent = false;
    std::size_t served = 0;
    std::size_t drained = 0;
    // Handed to the worker:
    std::string request;
    bool lastRequest = false;
  };

  State(ConnectionLimits limits, ServeRequest serve, const TrustedProxies& proxies)
      : limits(limits), serve(std::move(serve)), proxies(proxies) {}

  void RunLoop();
  void RunWorker();

  void TakeAdopted(Clock::time_point now);
  void Admit(int fd, Clock::time_point now);
  void TakeReturned(Clock::time_point now);
  void OnReadable(Connection& connection, Clock::time_point now);
  void Advance(Connection& connection, Clock::time_point now);
  void Dispatch(Connection& connection);
  void Resume(Connection& connection, Clock::time_point now);
  void Refuse(Connection& connection, int status, const std::string& message, Clock::time_point now,
              int retryAfterSeconds = 0, bool drain = true);
  void Sweep(Clock::time_point now);
  void Close(int fd);
  void Watch(int fd);
  void Unwatch(int fd);
  void Wake();

  const ConnectionLimits limits;
  const ServeRequest serve;
  const TrustedProxies& proxies;
  int epoll = -1;
  int wakeFd = -1;
  std::thread loop;
  std::vector<std::thread> workers;

  std::mutex mutex;  // the fields up to `workersQuit`
  std::condition_variable jobReady;
  std::vector<int> adopted;
  std::vector<std::pair<Connection*, bool>> returned;  // and whether it may stay open
  // The pointers stay valid when the connections map rehashes, because the map holds each
  // Connection through a unique_ptr.
  std::deque<Connection*> jobs;
  bool stopping = false;
  bool stopped = false;
  bool workersQuit = false;

  // The loop thread's own.
  std::unordered_map<int, std::unique_ptr<Connection>> connections;
  std::unordered_map<std::string, std::size_t> perAddress;
  // Requests dispatched and not yet taken back by TakeReturned. Shutdown waits for this to reach
  // 0.
  std::size_t serving = 0;
};

ConnectionReactor::ConnectionReactor(ConnectionLimits limits, int workerThreads, ServeRequest serve,
                                     const TrustedProxies& proxies)
    : state(std::make_unique<State>(limits, std::move(serve), proxies)) {
  state->epoll = ::epoll_create1(EPOLL_CLOEXEC);
  state->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (state->epoll < 0 || state->wakeFd < 0) {
    throw std::runtime_error("cannot create the connection poller");
  }
  epoll_event event{};
  event.events = EPOLLIN;
  // The wake descriptor shares the poller with the client sockets, and RunLoop tells it apart by
  // this value.
  event.data.fd = state->wakeFd;
  ::epoll_ctl(state->epoll, EPOLL_CTL_ADD, state->wakeFd, &event);
  state->loop = std::thread([this] { state->RunLoop(); });
  for (int i = 0; i < workerThreads; ++i) {
    state->workers.emplace_back([this] { state->RunWorker(); });
  }
}

ConnectionReactor::~ConnectionReactor() {
  // Both descriptors are closed only after the threads are joined, since the loop polls them and
  // the workers write to wakeFd.
  Stop();
  ::close(state->epoll);
  ::close(state->wakeFd);
}

void ConnectionReactor::Adopt(int socket) {
  {
    std::lock_guard lock(state->mutex);
    // Checked under the mutex that Stop takes to set the flag, so a socket offered after that
    // point is closed below instead of being queued.
    if (!state->stopping) {
      state->adopted.push_back(socket);
      state->Wake();
      return;
    }
  }
  ::close(socket);
}

void ConnectionReactor::Stop() {
  {
    std::lock_guard lock(state->mutex);
    if (state->stopped) {
      return;
    }
    state->stopped = true;
    state->stopping = true;
    state->Wake();
  }
  if (state->loop.joinable()) {
    state->loop.join();
  }
  {
    std::lock_guard lock(state->mutex);
    // Set only after the loop has been joined. The loop leaves once serving is 0, so no job is
    // left in the queue and the workers can go. Quitting them earlier could leave the loop waiting
    // for answers that nobody writes.
    state->workersQuit = true;
    state->jobReady.notify_all();
  }
  for (std::thread& worker : state->workers) {
    worker.join();
  }
}

void ConnectionReactor::State::Wake() {
  const std::uint64_t one = 1;
  // Adds to the eventfd counter, so several wake-ups before the loop runs merge into one.
  [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof(one));
}

void ConnectionReactor::State::Watch(int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
}

void ConnectionReactor::State::Unwatch(int fd) { ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr); }

// ---------------------------------------------------------------- the loop thread

void ConnectionReactor::State::RunLoop() {
  epoll_event events[kMaxEvents];
  Clock::time_point lastSweep = Clock::now();
  for (;;) {
    const int count = ::epoll_wait(epoll, events, kMaxEvents, kWaitMs);
    const Clock::time_point now = Clock::now();
    // A failed wait, such as one interrupted by a signal, returns -1 and skips this loop; the
    // queues and deadlines are still handled below.
    for (int i = 0; i < count; ++i) {
      const int fd = events[i].data.fd;
      if (fd == wakeFd) {
        std::uint64_t ignored = 0;
        // Resets the counter before the queues are emptied. An entry added after they are swapped
        // brings its own wake-up, so it is picked up in the next round.
        [[maybe_unused]] const ssize_t read = ::read(wakeFd, &ignored, sizeof(ignored));
        continue;
      }
      // Looked up again for each event, because a connection may have been closed since the wait
      // returned. New sockets are admitted only after this loop, so a reused descriptor number
      // cannot receive an old event.
      auto found = connections.find(fd);
      if (found != connections.end() && found->second->phase != Phase::Serving) {
        OnReadable(*found->second, now);
      }
    }
    TakeAdopted(now);
    TakeReturned(now);
    if (now - lastSweep >= kSweepInterval) {
      Sweep(now);
      lastSweep = now;
    }
    bool stop = false;
    {
      std::lock_guard lock(mutex);
      stop = stopping;
    }
    if (stop) {
      // Collected first because Close erases from the map being walked. Connections in Serving are
      // left to their workers, and TakeReturned closes them when they come back.
      std::vector<int> idle;
      for (const auto& [fd, connection] : connections) {
        if (connection->phase != Phase::Serving) {
          idle.push_back(fd);
        }
      }
      for (int fd : idle) {
        Close(fd);
      }
      if (serving == 0) {
        break;
      }
    }
  }
}

void ConnectionReactor::State::TakeAdopted(Clock::time_point now) {
  std::vector<int> taken;
  {
    std::lock_guard lock(mutex);
    taken.swap(adopted);
  }
  for (int fd : taken) {
    Admit(fd, now);
  }
}

void ConnectionReactor::State::Admit(int fd, Clock::time_point now) {
  // The total cap counts draining and serving connections too. Over it the socket is closed
  // without an answer, before any state is made for it.
  if (connections.size() >= limits.maxConnections) {
    Log()->debug("connection refused: {} open already", connections.size());
    ::close(fd);
    return;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
  auto made = std::make_unique<Connection>(fd, limits.framing);
  Connection& connection = *made;
  connections.emplace(fd, std::move(made));
  Watch(fd);
  const std::string peer = PeerAddress(fd);
  connection.deadline = now + Seconds(limits.headerSeconds);
  // A proxy peer returns before the counting, so its address stays empty. That also leaves the
  // address blank in this connection's log lines.
  if (!proxies.Empty() && proxies.Contains(peer)) {
    return;
  }
  const std::string address = ClientAddressKey(peer);
  auto counted = perAddress.find(address);
  // With a cap of 2, the third connection from an address finds a count of 2 and gets the 429. It
  // is refused before it is counted, so closing it later takes nothing off the others.
  if (counted != perAddress.end() && counted->second >= limits.maxConnectionsPerAddress) {
    Log()->debug("connection from {} refused: {} open already", address, counted->second);
    Refuse(connection, 429, "too many connections from this address", now, kRetryAfterBusySeconds);
    return;
  }
  ++perAddress[address];
  connection.address = address;
}

void ConnectionReactor::State::TakeReturned(Clock::time_point now) {
  std::vector<std::pair<Connection*, bool>> taken;
  bool stop = false;
  {
    std::lock_guard lock(mutex);
    taken.swap(returned);
    stop = stopping;
  }
  for (auto [connection, keepOpen] : taken) {
    // Lowered for every returned connection, whether it resumes or closes, to match the increment
    // in Dispatch.
    --serving;
    if (keepOpen && !stop) {
      Resume(*connection, now);
    } else {
      Close(connection->fd);
    }
  }
}

void ConnectionReactor::State::OnReadable(Connection& connection, Clock::time_point now) {
  char chunk[kReadChunk];
  for (int reads = 0; reads < kReadsPerWakeUp; ++reads) {
    const ssize_t count = ::recv(connection.fd, chunk, sizeof(chunk), 0);
    // A count of 0 means that the peer has finished sending. That closes the connection even if
    // part of a request has arrived.
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      Close(connection.fd);
      return;
    }
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    if (connection.phase == Phase::Draining) {
      connection.drained += static_cast<std::size_t>(count);
      // Caps the discarded input at 1 MiB, so a client that keeps sending is cut off before the
      // drain time is over.
      if (connection.drained > kDrainBytes) {
        Close(connection.fd);
        return;
      }
      continue;
    }
    if (connection.phase == Phase::Idle) {
      // The first bytes of a new request end the keep-alive wait and start the header deadline.
      connection.phase = Phase::Reading;
      connection.deadline = now + Seconds(limits.headerSeconds);
    }
    connection.received.append(chunk, static_cast<std::size_t>(count));
    Advance(connection, now);
    // Once dispatched, the connection belongs to a worker and must not be read here. After a
    // refusal the loop goes on and discards input. The reference is still valid then, because
    // Advance refuses with draining, which does not close; a closing refusal there would leave
    // this line reading freed memory.
    if (connection.phase == Phase::Serving) {
      return;
    }
  }
}

void ConnectionReactor::State::Advance(Connection& connection, Clock::time_point now) {
  switch (connection.framer.Scan(connection.received)) {
    case RequestFramer::Progress::NeedMore:
      // Switches once per request from the header deadline to the body deadline; without
      // headersSeen, each further chunk would push the deadline back.
      if (connection.framer.HeadersComplete() && !connection.headersSeen) {
        connection.headersSeen = true;
        connection.deadline = now + Seconds(limits.bodySeconds);
      }
      if (connection.framer.WantsContinue() && !connection.continueSent) {
        connection.continueSent = true;
        SendNow(connection.fd, "HTTP/1.1 100 Continue\r\n\r\n");
      }
      return;
    case RequestFramer::Progress::Complete:
      return Dispatch(connection);
    case RequestFramer::Progress::Refused:
      Log()->debug("request from {} refused: {} {}", connection.address, connection.framer.RefusalStatus(),
                   connection.framer.RefusalReason());
      return Refuse(connection, connection.framer.RefusalStatus(), connection.framer.RefusalReason(), now);
  }
}

void ConnectionReactor::State::Dispatch(Connection& connection) {
  connection.request = connection.framer.RequestText(connection.received);
  // Removes just this request, so bytes of a following one stay for Resume.
  connection.received.erase(0, connection.framer.RequestLength());
  // With a limit of 100, the 100th request raises served to 100 and is marked as the last.
  connection.lastRequest = ++connection.served >= limits.maxRequestsPerConnection;
  connection.phase = Phase::Serving;
  // Taken out of epoll because it is level-triggered: pipelined input or a hang-up would otherwise
  // wake the loop over and over while the worker is busy.
  Unwatch(connection.fd);
  ++serving;
  // All fields are set before the pointer is queued, and the mutex makes them visible to the
  // worker. After the push the loop must leave the connection alone until it is returned.
  std::lock_guard lock(mutex);
  jobs.push_back(&connection);
  jobReady.notify_one();
}

void ConnectionReactor::State::Resume(Connection& connection, Clock::time_point now) {
  connection.framer.Reset();
  connection.headersSeen = false;
  connection.continueSent = false;
  connection.request.clear();
  // Watched again before Advance, because a request that is already whole goes straight to
  // Dispatch, which takes the socket out of epoll.
  Watch(connection.fd);
  if (connection.received.empty()) {
    connection.phase = Phase::Idle;
    connection.deadline = now + Seconds(limits.keepAliveSeconds);
    return;
  }
  // The client sent its next request before this answer: it may be whole already.
  connection.phase = Phase::Reading;
  connection.deadline = now + Seconds(limits.headerSeconds);
  Advance(connection, now);
}

void ConnectionReactor::State::Refuse(Connection& connection, int status, const std::string& message,
                                      Clock::time_point now, int retryAfterSeconds, bool drain) {
  // A timeout answer goes out and the socket is closed at once; the other refusals keep it open
  // for draining. Closing the sending side tells the client that the answer is complete while its
  // own bytes can still be read.
  SendNow(connection.fd, RefusalAnswer(status, message, retryAfterSeconds));
  if (!drain) {
    Close(connection.fd);
    return;
  }
  ::shutdown(connection.fd, SHUT_WR);
  connection.received.clear();
  connection.received.shrink_to_fit();
  connection.phase = Phase::Draining;
  connection.deadline = now + kDrainTime;
}

void ConnectionReactor::State::Sweep(Clock::time_point now) {
  // Gathered before acting, since both branches below end in Close, which would invalidate the
  // iteration.
  std::vector<int> expired;
  for (const auto& [fd, connection] : connections) {
    if (connection->phase != Phase::Serving && connection->deadline <= now) {
      expired.push_back(fd);
    }
  }
  for (int fd : expired) {
    Connection& connection = *connections.at(fd);
    if (connection.phase == Phase::Reading) {
      Log()->debug("request from {} timed out", connection.address);
      Refuse(connection, 408, "the request took too long to arrive", now, 0, false);
    } else {
      Close(fd);
    }
  }
}

void ConnectionReactor::State::Close(int fd) {
  auto found = connections.find(fd);
  if (found == connections.end()) {
    return;
  }
  Connection& connection = *found->second;
  // A connection in Serving has already left epoll in Dispatch.
  if (connection.phase != Phase::Serving) {
    Unwatch(fd);
  }
  // Proxy peers and connections refused in Admit have no address here and hold no place in the
  // count.
  if (!connection.address.empty()) {
    auto counted = perAddress.find(connection.address);
    if (counted != perAddress.end() && --counted->second == 0) {
      perAddress.erase(counted);
    }
  }
  ::close(fd);
  // Destroys the Connection, so a reference to it must not be used after Close returns.
  connections.erase(found);
}

// ---------------------------------------------------------------- the workers

void ConnectionReactor::State::RunWorker() {
  for (;;) {
    Connection* connection = nullptr;
    {
      std::unique_lock lock(mutex);
      jobReady.wait(lock, [this] { return workersQuit || !jobs.empty(); });
      // Jobs come before quitting: a worker leaves only when it is told to and the queue is empty.
      if (jobs.empty()) {
        return;
      }
      connection = jobs.front();
      jobs.pop_front();
    }
    // Stays false when serve throws, so the connection is closed instead of reused after an answer
    // that may be half written.
    bool keepOpen = false;
    try {
      keepOpen = serve(connection->fd, connection->request, connection->lastRequest);
    } catch (const std::exception& e) {
      Log()->error("serving a request failed: {}", e.what());
    }
    std::lock_guard lock(mutex);
    // The last request closes the connection even if serve reports that it may stay open. The
    // worker must not touch the connection after this.
    returned.emplace_back(connection, keepOpen && !connection->lastRequest);
    Wake();
  }
}

}  // namespace backend
