// The load harness itself: it must see a lost or altered write, count what it retried and
// stop on a refusal, or a passing load test would prove nothing. A small fake backend
// stands in for the deployment, with one way of going wrong per case.
#include "WriteLoad.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace backend_load {
namespace {

// How the fake backend answers one PUT: it may store the body (or something else) and
// answers with a status.
struct PutOutcome {
  int status = 200;
  // Independent of the status, so a case can acknowledge without storing, or store something and
  // still refuse.
  bool store = true;
  std::string stored;  // what is stored instead of the body, when not empty
};

// An HTTP server on a local port, run by its own thread. One mutex covers the handlers, so PUTs
// are numbered without gaps, and a behaviour, called under that lock, needs no locking of its own.
class FakeBackend {
 public:
  using Behaviour = std::function<PutOutcome(int putNumber, const std::string& body)>;

  explicit FakeBackend(Behaviour behaviour) : behaviour(std::move(behaviour)) {
    server.Post("/v1/auth/anonymous", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard<std::mutex> lock(mutex);
      const std::string id = std::to_string(++users);
      response.set_content(nlohmann::json{{"uid", "user" + id}, {"token", "token" + id}}.dump(), "application/json");
    });
    server.Put(R"(/v1/documents/data/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard<std::mutex> lock(mutex);
      const PutOutcome outcome = this->behaviour(++puts, request.body);
      // The outcome alone decides what is kept; the reply below shows the request body on a 200
      // even if something else was stored.
      if (outcome.store) {
        documents[request.matches[1]] = outcome.stored.empty() ? request.body : outcome.stored;
      }
      response.status = outcome.status;
      // Every status other than 200 gets this same text, which the 503 test expects to find as the
      // first excerpt.
      response.set_content(outcome.status == 200 ? request.body : R"({"error": "the store is down"})",
                           "application/json");
    });
    server.Get(R"(/v1/documents/data/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard<std::mutex> lock(mutex);
      const auto found = documents.find(request.matches[1]);
      if (found == documents.end()) {
        response.status = 404;
        return;
      }
      response.set_content(found->second, "application/json");
    });
    server.set_tcp_nodelay(true);
    // High enough that the server does not close a client's connection in mid-run for its number
    // of requests, which would show up as connection handling rather than as the behaviour under
    // test.
    server.set_keep_alive_max_count(100000);
    // Binding comes first so that the port is known when the constructor returns; listening
    // blocks, hence the thread.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // Without this wait a client could connect too early, or the destructor could call stop()
    // before the server runs.
    while (!server.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~FakeBackend() {
    // Ends the blocking listen call so that the join can return; the join comes before the members
    // used by the handlers are destroyed.
    server.stop();
    thread.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

 private:
  Behaviour behaviour;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  int users = 0;
  int puts = 0;
  std::map<std::string, std::string> documents;
};

nlohmann::json WithScore(const std::string& body, int score) {
  nlohmann::json document = nlohmann::json::parse(body);
  document["score"] = score;
  return document;
}

// The defaults give 4 clients 10 writes each, scores 1 to 10, and the expected counts below rest
// on that. No check URL is set, so documents are read back from the backend's own address, one
// check per client.
WriteLoadReport RunAgainst(const FakeBackend& backend, long writes = 40, long faultAfter = -1,
                           const std::string& faultCommand = "") {
  WriteLoadOptions options;
  options.url = backend.Url();
  options.clients = 4;
  options.writes = writes;
  options.faultAfter = faultAfter;
  options.faultCommand = faultCommand;
  options.deadlineSeconds = 30;
  return WriteLoad(options).Run();
}

TEST(WriteLoadTest, ASoundBackendPassesWithEveryWriteAcknowledgedAndChecked) {
  FakeBackend backend([](int, const std::string&) { return PutOutcome{}; });
  const WriteLoadReport report = RunAgainst(backend);
  EXPECT_TRUE(report.Passed()) << report.Summary();
  EXPECT_EQ(report.acknowledged, 40);
  EXPECT_EQ(report.checked, 4);
}

// One way of going wrong, with the counts it must leave in the report.
struct FaultyBackend {
  const char* name;
  FakeBackend::Behaviour behaviour;
  long lost;
  long different;
  long unexpected;
};

TEST(WriteLoadTest, WhatIsStoredOtherThanTheLastAcknowledgedWriteFailsTheRun) {
  const FaultyBackend cases[] = {
      {"acknowledges a last write it drops",
       [](int, const std::string& body) {
         // Score 10 is each client's last write; it is answered with 200 but not stored, so 9
         // remains and all 4 documents count as lost.
         return PutOutcome{200, nlohmann::json::parse(body)["score"] != 10, ""};
       },
       4, 0, 0},
      {"stores an older score",
       [](int, const std::string& body) {
         // Score 0 lies below the acknowledged 10, so each of the 4 documents counts as an older
         // write.
         return PutOutcome{200, true, WithScore(body, 0).dump()};
       },
       4, 0, 0},
      {"stores another name",
       [](int, const std::string& body) {
         nlohmann::json document = nlohmann::json::parse(body);
         // The score still matches, so only the comparison of the whole document can notice this,
         // and it counts as different.
         document["displayName"] = "Someone";
         return PutOutcome{200, true, document.dump()};
       },
       0, 4, 0},
      {"refuses a write",
       [](int put, const std::string&) {
         // The ninth PUT of the whole run, whichever client sends it. A 400 is not retried, so
         // that client stops, and its last acknowledged document is still the stored one: nothing
         // is lost or different, and unexpected alone is 1.
         return PutOutcome{put == 9 ? 400 : 200, put != 9, ""};
       },
       0, 0, 1},
  };
  for (const FaultyBackend& faulty : cases) {
    SCOPED_TRACE(faulty.name);
    // A new backend for each case, so PUT numbers and documents start from nothing.
    FakeBackend backend(faulty.behaviour);
    const WriteLoadReport report = RunAgainst(backend);
    EXPECT_FALSE(report.Passed()) << report.Summary();
    EXPECT_EQ(report.lost, faulty.lost);
    EXPECT_EQ(report.different, faulty.different);
    EXPECT_EQ(report.unexpected, faulty.unexpected);
  }
}

TEST(WriteLoadTest, A503IsRetriedCountedAndNeverTakenForAnAcknowledgement) {
  // The first ten writes meet a store that is down, and nothing of them is stored.
  FakeBackend backend([](int put, const std::string&) {
    // The number counts PUTs, retries included, so exactly ten 503s occur however the clients
    // share them, and all 40 writes still get through afterwards.
    return put <= 10 ? PutOutcome{503, false, ""} : PutOutcome{};
  });
  const WriteLoadReport report = RunAgainst(backend);
  EXPECT_TRUE(report.Passed()) << report.Summary();
  EXPECT_EQ(report.unavailable, 10);
  EXPECT_EQ(report.acknowledged, 40);
  EXPECT_EQ(report.firstUnavailableText, R"({"error": "the store is down"})");
}

TEST(WriteLoadTest, TheFaultRunsMidLoadAndItsFailureFailsTheRun) {
  FakeBackend backend([](int, const std::string&) { return PutOutcome{}; });
  // The shell command exits with 0. Starting it after 50 of 2000 writes leaves plenty to be
  // acknowledged once it has ended.
  const WriteLoadReport ran = RunAgainst(backend, 2000, 50, "true");
  EXPECT_TRUE(ran.Passed()) << ran.Summary();
  EXPECT_EQ(ran.faultExitCode, 0);
  EXPECT_GT(ran.acknowledgedAfterFault, 0);

  // The same backend is reused, but the new clients sign in as user5 to user8, so the first run's
  // documents are not touched. The writes go through; the exit code 3 alone fails the run.
  const WriteLoadReport failed = RunAgainst(backend, 2000, 50, "exit 3");
  EXPECT_FALSE(failed.Passed()) << failed.Summary();
  EXPECT_EQ(failed.faultExitCode, 3);
}

}  // namespace
}  // namespace backend_load
