/*
 * Runs WebRequest against a small HTTP server that each test starts on the loopback. A test asks
 * for a text with GetText, gets a task back, polls it from the calling thread and compares its
 * text, status and error with what the served page should give. The network settings and the
 * workers are static, so they outlive a test: TearDown ends the workers and puts the settings
 * back, and the next test relies on that. Latency, the offline switch, shutdown and many requests
 * at once are covered too.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "platform/Network.h"
#include "platform/WebRequest.h"

namespace {

using namespace std::chrono_literals;
using platform::WebRequest;
using platform::WebTaskPtr;

// A port on the loopback that nobody listens on: bound once to learn a free number, then
// released, so connecting is refused at once.
int ClosedPort() {
  int socketId = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 makes the kernel choose a free port, which getsockname then reads back into the same
  // address.
  address.sin_port = 0;
  ::bind(socketId, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(socketId);
  return ntohs(address.sin_port);
}

// A small web server on 127.0.0.1 with one page per kind of answer.
class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("hello", "text/plain");
    });
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      response.status = std::stoi(request.matches[1]);
      response.set_content("page of " + std::string(request.matches[1]), "text/html");
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
      // The body "moved" goes out with the redirect, so a result of "" and status 302 shows that
      // the redirect was not followed and its body not passed on.
      response.set_redirect("/ok");
      response.set_content("moved", "text/plain");
    });
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
      // One byte over the limit is the smallest body that must be refused.
      response.set_content(std::string(WebRequest::kMaxBodyBytes + 1, 'x'), "text/plain");
    });
    // Binding before the thread starts means the port number is known when the first Url is built.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits at most about a second, 500 turns of 2 ms, for the listener thread to come up.
    for (int attempt = 0; attempt < 500 && !server_.is_running(); ++attempt) std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(server_.is_running());
  }

  void TearDown() override {
    // Workers end while the server still answers; only then is the server stopped, which lets
    // listen_after_bind return so the join can finish.
    WebRequest::Shutdown();
    platform::Network::SetOnline(true);
    platform::Network::SetLatencySeconds(0.0);
    server_.stop();
    // If SetUp fails before the thread is started, TearDown still runs and there is nothing to
    // join.
    if (listener_.joinable()) listener_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // The game polls from its main thread; so does this, with a generous limit.
  static bool PollUntilDone(const WebTaskPtr& task) {
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!task->IsDone()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  httplib::Server server_;
  std::thread listener_;
  int port_ = 0;
};

TEST_F(WebRequestTest, OnlyStatusesFrom200To298GiveTheBody) {
  // One page and what its task must report; failed stands for a non-empty error text, since an
  // empty result alone can also be a success, as with 204.
  struct Case {
    std::string path;
    std::string result;
    long status;
    bool failed;
  };
  const std::vector<Case> cases = {
      {"/ok", "hello", 200, false},
      {"/status/200", "page of 200", 200, false},
      {"/status/298", "page of 298", 298, false},
      {"/status/204", "", 204, false},
      {"/status/299", "", 299, true},
      {"/redirect", "", 302, true},
      {"/status/404", "", 404, true},
      {"/status/500", "", 500, true},
      {"/huge", "", 200, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    WebTaskPtr task = WebRequest::GetText(Url(test.path));
    // An unfinished task has nothing to compare, so this ends the test instead of going on.
    ASSERT_TRUE(PollUntilDone(task));
    EXPECT_EQ(task->Result(), test.result);
    EXPECT_EQ(task->status(), test.status);
    EXPECT_EQ(!task->error().empty(), test.failed) << task->error();
  }
}

TEST_F(WebRequestTest, UnreachableAddressCompletesWithEmptyText) {
  WebTaskPtr task = WebRequest::GetText("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok");
  ASSERT_TRUE(PollUntilDone(task));
  EXPECT_EQ(task->Result(), "");
  // No HTTP answer arrived, so there is no status to report.
  EXPECT_EQ(task->status(), 0);
  EXPECT_FALSE(task->error().empty());
}

TEST_F(WebRequestTest, MalformedAndNonWebLinksGiveEmptyText) {
  for (const char* link : {"", "not a link", "file:///etc/hostname", "ftp://127.0.0.1/"}) {
    SCOPED_TRACE(link);
    WebTaskPtr task = WebRequest::GetText(link);
    ASSERT_TRUE(PollUntilDone(task));
    EXPECT_EQ(task->Result(), "");
  }
}

TEST_F(WebRequestTest, OfflineGivesEmptyTextAtOnce) {
  platform::Network::SetOnline(false);
  WebTaskPtr task = WebRequest::GetText(Url("/ok"));
  // No polling here: the task has to be complete when GetText returns, without a worker having
  // been started.
  EXPECT_TRUE(task->IsDone());
  EXPECT_EQ(task->Result(), "");
  EXPECT_EQ(WebRequest::workerCount(), 0);
}

TEST_F(WebRequestTest, LatencyDelaysTheAnswerWithoutBlockingTheCaller) {
  platform::Network::SetLatencySeconds(0.3);
  // Taken before the request, so the measured time cannot come out shorter than the latency.
  auto start = std::chrono::steady_clock::now();
  WebTaskPtr task = WebRequest::GetText(Url("/ok"));
  EXPECT_FALSE(task->IsDone());
  EXPECT_EQ(task->Result(), "");
  ASSERT_TRUE(PollUntilDone(task));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_EQ(task->Result(), "hello");
}

TEST_F(WebRequestTest, ShutdownEndsWaitingRequestsAndLaterOnesStillRun) {
  // Far longer than the polling limit, so the test passes only if Shutdown cuts the wait short.
  platform::Network::SetLatencySeconds(600.0);
  WebTaskPtr waiting = WebRequest::GetText(Url("/ok"));
  WebRequest::Shutdown();
  EXPECT_TRUE(waiting->IsDone());
  EXPECT_EQ(waiting->Result(), "");
  EXPECT_EQ(WebRequest::workerCount(), 0);

  platform::Network::SetLatencySeconds(0.0);
  WebTaskPtr later = WebRequest::GetText(Url("/ok"));
  ASSERT_TRUE(PollUntilDone(later));
  EXPECT_EQ(later->Result(), "hello");
}

TEST_F(WebRequestTest, ManyRequestsAtOnceEachGetTheirAnswer) {
  std::vector<WebTaskPtr> tasks;
  for (int index = 0; index < 16; ++index) {
    tasks.push_back(WebRequest::GetText(Url(index % 2 == 0 ? "/ok" : "/status/404")));
  }
  for (int index = 0; index < 16; ++index) {
    // Waiting in list order is enough, whatever order the answers arrive in.
    ASSERT_TRUE(PollUntilDone(tasks[index]));
    EXPECT_EQ(tasks[index]->Result(), index % 2 == 0 ? "hello" : "");
  }
  // Finished workers are joined when the next request starts.
  WebTaskPtr last = WebRequest::GetText(Url("/ok"));
  EXPECT_LE(WebRequest::workerCount(), 1);
  ASSERT_TRUE(PollUntilDone(last));
}

}  // namespace
