/*
 * Burdens a running server with clients that dawdle or hoard connections, and checks that it cuts
 * them off or turns them away while still answering others. SlowSenders keeps many half-sent
 * requests open from one background thread and passes its counts to the test through atomics. The
 * test thread meanwhile asks as a normal client and measures the answers. The remaining tests
 * lower the limits in the config before starting the server, then use RawConnection to watch
 * single connections.
 */
#include "BackendFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace backend_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kSlowConnections = 200;
// No config is written for this load, so the server's default share per address has to admit these
// 20 for the total to reach 200.
constexpr int kSlowSourceAddresses = 10;  // 127.0.0.2 to 127.0.0.11, 20 connections each
constexpr auto kHoldTime = 20s;

// Connections that send a request head one byte a second and never finish it, each reopened
// as soon as the server closes it, so that about `count` stay open the whole time. One
// thread drives them all; it stops by itself after `duration`.
class SlowSenders {
 public:
  SlowSenders(int port, int count)
      : port(port), sockets(static_cast<std::size_t>(count), -1), sent(static_cast<std::size_t>(count), 0) {}
  // The order matters: the driving thread uses the sockets until it is joined, so closing them
  // earlier could hand it a descriptor that has been closed or reused. The join is skipped when
  // Start was never called.
  ~SlowSenders() {
    stop = true;
    if (thread.joinable()) {
      thread.join();
    }
    for (int fd : sockets) {
      if (fd >= 0) {
        ::close(fd);
      }
    }
  }

  // Call it once per object: assigning over a thread that has not been joined ends the process.
  void Start(std::chrono::seconds duration) {
    thread = std::thread([this, duration] { Run(Clock::now() + duration); });
  }
  bool Running() const { return !finished; }
  int Open() const { return open; }
  int ClosedByServer() const { return closedByServer; }

 private:
  int Connect(std::size_t index) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(0x7f000002u + static_cast<std::uint32_t>(index % kSlowSourceAddresses));
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On Linux the send timeout also bounds connect, so an unresponsive server holds up the single
    // driving thread for two seconds per socket at most.
    timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof(source)) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  // False when the server has closed the connection (after answering 408, or at once).
  static bool StillOpen(int fd) {
    char answer[512];
    // Reads away anything waiting, such as a 408 answer, to reach the state behind it. A count of
    // 0 means the peer closed; an error other than "nothing to read yet" counts as closed too.
    for (;;) {
      const ssize_t count = ::recv(fd, answer, sizeof(answer), MSG_DONTWAIT);
      if (count > 0) {
        continue;
      }
      return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }

  void Run(Clock::time_point end) {
    // The head is 146 bytes long and lacks the closing blank line. At one byte a second it
    // outlasts the 20 second hold, so the request never completes.
    const std::string head = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(100, 's');
    while (!stop && Clock::now() < end) {
      int openNow = 0;
      for (std::size_t i = 0; i < sockets.size(); ++i) {
        int& fd = sockets[i];
        if (fd >= 0 && !StillOpen(fd)) {
          ::close(fd);
          fd = -1;
          ++closedByServer;
        }
        // Reopening in the same pass lets the connection count as open again at once. If Connect
        // fails, the slot stays at -1 and is tried again in the next pass.
        if (fd < 0) {
          fd = Connect(i);
          sent[i] = 0;
        }
        if (fd < 0) {
          continue;
        }
        const char byte = head[sent[i]++ % head.size()];
        ::send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ++openNow;
      }
      // Published once per pass, so a reader never sees a half-finished count.
      open = openNow;
      // 20 naps of 50 ms make the one second between bytes, while a stop is noticed within about
      // 50 ms.
      for (int tick = 0; tick < 20 && !stop; ++tick) {
        std::this_thread::sleep_for(50ms);
      }
    }
    finished = true;
  }

  const int port;
  // One slot per connection, -1 when there is none; sent holds the bytes sent on the same slot.
  // Neither is locked: the driving thread owns both until the destructor has joined it.
  std::vector<int> sockets;
  std::vector<std::size_t> sent;
  std::atomic<bool> stop = false;
  std::atomic<bool> finished = false;
  std::atomic<int> open = 0;
  std::atomic<int> closedByServer = 0;
  std::thread thread;
};

using SlowClientTest = BackendTest;

// 200 connections sending one header byte a second, held for 20 s, while a normal client
// asks five times a second and must be answered within 1 s every time.
TEST_F(SlowClientTest, TwoHundredSlowConnectionsDoNotStopTheAnswers) {
  StartServer();
  SlowSenders slow(server->Port(), kSlowConnections);
  slow.Start(std::chrono::duration_cast<std::chrono::seconds>(kHoldTime));
  auto normal = MakeClient();
  // With these limits a stalled answer becomes a failed one, which the comparison of answered with
  // asked then catches.
  normal->set_connection_timeout(1);
  normal->set_read_timeout(1);

  int asked = 0;
  int answered = 0;
  int mostOpen = 0;
  auto slowest = Clock::duration::zero();
  while (slow.Running()) {
    mostOpen = std::max(mostOpen, slow.Open());
    const auto start = Clock::now();
    auto result = normal->Get("/probe");
    slowest = std::max(slowest, Clock::now() - start);
    ++asked;
    answered += result && result->status == 200 ? 1 : 0;
    std::this_thread::sleep_for(200ms);
  }

  EXPECT_EQ(mostOpen, kSlowConnections);
  EXPECT_GT(slow.ClosedByServer(), 0) << "the slow requests were never cut off";
  // 20 seconds at about 200 ms a round give close to 100 requests; too few would make the checks
  // on the answers mean little.
  EXPECT_GT(asked, 20);
  EXPECT_EQ(answered, asked);
  EXPECT_LT(slowest, 1s);
}

struct SlowRequest {
  const char* name;
  std::string start;     // sent at once
  std::string trickled;  // then one byte every 100 ms
};

TEST_F(SlowClientTest, ARequestThatTakesTooLongIsCutOffWith408) {
  // Each case trickles 100 bytes at 100 ms, about 10 seconds against a limit of one. The gaps stay
  // far below a second, so a limit on silence alone would not fire; the total time has to count.
  WriteConfig(R"({"values": {}, "limits": {"requestHeaderSeconds": 1, "requestBodySeconds": 1}})");
  StartServer();
  const std::vector<SlowRequest> cases = {
      {"headers", "GET /probe HTTP/1.1\r\n", "X-Slow: " + std::string(100, 's')},
      {"body", "POST /v1/analytics/events HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"events\"", std::string(100, ' ')},
  };
  for (const SlowRequest& request : cases) {
    SCOPED_TRACE(request.name);
    RawConnection connection(server->Port());
    ASSERT_TRUE(connection.connected);
    connection.Send(request.start);
    std::atomic<bool> done = false;
    std::thread trickle([&] {
      for (char byte : request.trickled) {
        if (done || !connection.Send(std::string(1, byte))) {
          return;
        }
        std::this_thread::sleep_for(100ms);
      }
    });
    const std::string answer = connection.ReadAnswer(4s);
    // Tells the trickling thread to give up. It must be joined before the connection and the flag
    // it refers to go out of scope.
    done = true;
    trickle.join();
    EXPECT_EQ(StatusOf(answer), 408) << answer;
    EXPECT_TRUE(connection.ClosedWithin(1s));
  }
}

TEST_F(SlowClientTest, OneAddressMayHoldOnlyItsShareOfConnections) {
  WriteConfig(R"({"values": {}, "limits": {"maxConnectionsPerAddress": 4}})");
  StartServer();
  std::vector<std::unique_ptr<RawConnection>> held;
  // These connections take their places without having sent a byte.
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawConnection>(server->Port(), "127.0.0.3"));
    ASSERT_TRUE(held.back()->connected);
  }
  const std::string probe = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

  RawConnection fifth(server->Port(), "127.0.0.3");
  fifth.Send(probe);
  const std::string refused = fifth.ReadAnswer();
  EXPECT_EQ(StatusOf(refused), 429) << refused;
  EXPECT_FALSE(HeaderOf(refused, "Retry-After").empty());

  auto other = client->Get("/probe");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 200) << "another address is still served";

  held.front()->Send(probe);
  EXPECT_EQ(StatusOf(held.front()->ReadAnswer()), 200) << "the admitted ones are served";
  held.pop_back();
  int status = -1;
  // The server may notice the dropped connection a little late, so the test tries up to 50 times
  // with 20 ms between, about a second.
  for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
    RawConnection again(server->Port(), "127.0.0.3");
    again.Send(probe);
    status = StatusOf(again.ReadAnswer());
    if (status != 200) {
      std::this_thread::sleep_for(20ms);
    }
  }
  EXPECT_EQ(status, 200) << "a freed place is given again";
}

}  // namespace
}  // namespace backend_test
