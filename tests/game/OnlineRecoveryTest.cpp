/*
 * Checks that the game's online client carries on when its server is replaced by one that knows
 * none of its accounts. The test signs in against one server, stops it, records two events while
 * nothing listens, and starts a second server on the same port with another database file. A write
 * made then has to reach the new server together with the waiting events, after a single new
 * sign-in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "OnlineGameFixture.h"
#include "backend/Server.h"
#include "backend/Storage.h"
#include "engine/GameObject.h"
#include "platform/BackendClient.h"
#include "services/FirebaseController.h"

namespace {

using engine::Log;
using online_test::LogLines;

// A standalone backend that can be stopped and started again, on the same port, with a new
// database: the players' accounts are gone then.
class OnlineRecoveryTest : public OnlineGameTest {
 protected:
  // Port 0 lets the system choose a free port, which Port() reports once the server runs. A failed
  // start ends only this helper, not the calling test.
  void StartBackend(const std::string& database, int port) {
    backend::ServerOptions options;
    options.port = port;
    options.databasePath = (folder.path() / database).string();
    server = std::make_unique<backend::Server>(options);
    ASSERT_TRUE(server->Start());
  }

  // The base class ends the client's services first, while the server still runs.
  void TearDown() override {
    OnlineGameTest::TearDown();
    if (server) server->Stop();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server->Port()); }

  std::size_t EventsOf(const std::string& uid, const std::string& name) {
    std::size_t count = 0;
    for (const auto& event : server->GetStorage().EventsOf(uid)) count += event.event.name == name ? 1 : 0;
    return count;
  }

  std::unique_ptr<backend::Server> server;
};

TEST_F(OnlineRecoveryTest, ABackendStartedAnewGetsTheNextWriteAndTheQueuedEventsAfterOneSignIn) {
  StartBackend("first.sqlite3", 0);
  const int port = server->Port();
  StartServices("{}", Url());
  auto* firebase = engine::GameObject::Create("FirebaseController")->AddComponent<FirebaseController>();
  ASSERT_TRUE(StepUntil([&] { return firebase->authed && firebase->keysGenerated; }));
  const std::string formerUid = firebase->uid();
  platform::BackendClient& client = *services->client();

  server->Stop();
  // With no server listening, both events have to wait in the client's queue.
  firebase->TrackEvent("level_start", "level", std::int64_t{1});
  firebase->TrackEvent("player_share");
  StartBackend("second.sqlite3", port);
  LogLines log;
  bool written = false;
  firebase->SetData({{"uid", formerUid},
                     {"displayName", "Capybara"},
                     {"avatarId", 1},
                     {"accId", 300},
                     {"toolId", 1000},
                     {"score", 42},
                     {"country", "us"}},
                    [&] { written = true; });
  // Pauses of 2 ms over 3000 frames give at least 6 s for reconnecting and signing in.
  ASSERT_TRUE(StepUntil([&] { return written && client.queuedEventCount() == 0; }, 3000));

  const std::string uid = firebase->uid();
  EXPECT_NE(uid, formerUid);
  std::optional<backend::Document> document = server->GetStorage().GetDocument(uid);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->score, 42);
  EXPECT_EQ(EventsOf(uid, "level_start"), 1u);
  EXPECT_EQ(EventsOf(uid, "player_share"), 1u);
  EXPECT_EQ(client.droppedEventCount(), 0u);
  // The write and the events share one sign-in, so the line may appear only once.
  int signIns = 0;
  for (const LogLines::Line& line : log.lines()) {
    signIns += line.text.find("signing in anew") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(signIns, 1);
  EXPECT_FALSE(log.HasContaining(Log::Level::Error, "401"));
}

}  // namespace
