#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "backend/Server.h"
#include "backend/Storage.h"
#include "platform/BackendClient.h"
#include "platform/Network.h"
#include "platform/OnlineCredentials.h"
#include "platform/OnlineTestSupport.h"

namespace {

using namespace std::chrono_literals;
using engine::Log;
using online_test::LogLines;
using online_test::WaitFor;
using platform::BackendClient;

constexpr const char* kConfig = R"({"values": {"Motto": "tofu", "AdConfigParam": {"blockCount": 7}}})";

template <typename Result>
Result Await(std::future<Result>& future) {
  EXPECT_EQ(future.wait_for(15s), std::future_status::ready);
  return future.get();
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real backend on a free loopback port with its own database, and clients of it that
// keep their account in the test's folder.
class BackendClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder.path() / "config.json") << kConfig;
    backend::ServerOptions options;
    options.databasePath = (folder.path() / "backend.sqlite3").string();
    options.configPath = (folder.path() / "config.json").string();
    server = std::make_unique<backend::Server>(options);
    ASSERT_TRUE(server->Start());
  }

  void TearDown() override {
    platform::Network::SetOnline(true);
    platform::Network::SetLatencySeconds(0.0);
    server->Stop();
  }

  std::filesystem::path credentialsFile() const { return folder.path() / "online_account.json"; }

  std::unique_ptr<BackendClient> MakeClient(std::size_t maxQueuedEvents = 1000) {
    BackendClient::Settings settings;
    settings.baseUrl = "http://127.0.0.1:" + std::to_string(server->Port());
    settings.credentialsFile = credentialsFile();
    settings.backendName = "test";
    settings.maxQueuedEvents = maxQueuedEvents;
    settings.retrySeconds = 0.05;
    return std::make_unique<BackendClient>(settings);
  }

  static platform::SignInResult SignIn(BackendClient& client) {
    std::promise<platform::SignInResult> promise;
    auto future = promise.get_future();
    client.SignInAnonymously([&promise](const platform::SignInResult& result) { promise.set_value(result); });
    return Await(future);
  }

  static platform::ConfigResult Fetch(BackendClient& client) {
    std::promise<platform::ConfigResult> promise;
    auto future = promise.get_future();
    client.FetchConfig([&promise](const platform::ConfigResult& result) { promise.set_value(result); });
    return Await(future);
  }

  static platform::BackendResult Put(BackendClient& client, const nlohmann::ordered_json& document) {
    std::promise<platform::BackendResult> promise;
    auto future = promise.get_future();
    client.PutDocument(document, [&promise](const platform::BackendResult& result) { promise.set_value(result); });
    return Await(future);
  }

  static nlohmann::ordered_json DocumentOf(const std::string& uid, int score) {
    return {{"uid", uid}, {"displayName", "Capybara"}, {"avatarId", 1}, {"accId", 300},
            {"toolId", 1000}, {"score", score}, {"country", "us"}};
  }

  online_test::TempFolder folder;
  std::unique_ptr<backend::Server> server;
};

TEST_F(BackendClientTest, SignInIsKeptInAPrivateFileAndTheSameUserReturnsNextLaunch) {
  std::string uid;
  {
    auto client = MakeClient();
    EXPECT_FALSE(client->HasUser());
    platform::SignInResult result = SignIn(*client);
    ASSERT_TRUE(result.ok) << result.error;
    uid = result.uid;
    EXPECT_EQ(client->uid(), uid);
  }
  struct stat info {};
  ASSERT_EQ(::stat(credentialsFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  auto nextLaunch = MakeClient();
  EXPECT_EQ(nextLaunch->uid(), uid);
  EXPECT_TRUE(Put(*nextLaunch, DocumentOf(uid, 5)).ok) << "the stored token still works";
}

TEST_F(BackendClientTest, AnAccountOfAnotherBackendIsNotUsed) {
  platform::OnlineCredentials{"someone", "abcdef", "elsewhere"}.Save(credentialsFile());
  EXPECT_FALSE(MakeClient()->HasUser());
}

TEST_F(BackendClientTest, ACorruptAccountFileIsMovedAsideAndANewUserSignsIn) {
  std::ofstream(credentialsFile()) << "{\"uid\": 12, garbage";
  LogLines log;
  auto client = MakeClient();
  EXPECT_FALSE(client->HasUser());
  EXPECT_TRUE(log.HasContaining(Log::Level::Error, "online account file"));
  std::filesystem::path aside = credentialsFile();
  aside += ".corrupt";
  EXPECT_EQ(ReadAll(aside), "{\"uid\": 12, garbage");

  platform::SignInResult result = SignIn(*client);
  ASSERT_TRUE(result.ok) << result.error;
  std::optional<platform::OnlineCredentials> stored = platform::OnlineCredentials::Parse(ReadAll(credentialsFile()));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->uid, result.uid);
}

TEST_F(BackendClientTest, FetchedValuesAreTextWithStructuredOnesAsJson) {
  auto client = MakeClient();
  platform::ConfigResult result = Fetch(*client);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.values["Motto"], "tofu");
  EXPECT_EQ(nlohmann::json::parse(result.values["AdConfigParam"])["blockCount"], 7);
  EXPECT_TRUE(result.values.count("RankingData")) << "computed by the backend";
}

TEST_F(BackendClientTest, TheOwnDocumentIsStoredAndABadOneIsRefusedWithTheReason) {
  auto client = MakeClient();
  std::string uid = SignIn(*client).uid;
  ASSERT_TRUE(Put(*client, DocumentOf(uid, 42)).ok);
  ASSERT_TRUE(server->GetStorage().GetDocument(uid));
  EXPECT_EQ(server->GetStorage().GetDocument(uid)->score, 42);

  nlohmann::ordered_json extra = DocumentOf(uid, 99);
  extra["rank"] = 1;
  platform::BackendResult refused = Put(*client, extra);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.error.find("status 400"), std::string::npos);
  EXPECT_EQ(server->GetStorage().GetDocument(uid)->score, 42);
}

TEST_F(BackendClientTest, WithoutAUserNoDocumentIsWritten) {
  auto client = MakeClient();
  platform::BackendResult result = Put(*client, DocumentOf("nobody", 1));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "nobody is signed in");
}

TEST_F(BackendClientTest, OfflineRequestsFailAtOnce) {
  auto client = MakeClient();
  platform::Network::SetOnline(false);
  auto started = std::chrono::steady_clock::now();
  platform::ConfigResult result = Fetch(*client);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "offline");
  EXPECT_FALSE(SignIn(*client).ok);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST_F(BackendClientTest, EventsQueuedOfflineAreAllDeliveredInOrderOnceBackOnline) {
  auto client = MakeClient();
  std::string uid = SignIn(*client).uid;
  platform::Network::SetOnline(false);
  constexpr int kEvents = 250;  // more than one batch
  for (int index = 0; index < kEvents; ++index) {
    client->TrackEvent({"level_start", {{"level", std::to_string(index)}}});
  }
  std::this_thread::sleep_for(100ms);  // a few failed attempts
  EXPECT_EQ(client->queuedEventCount(), static_cast<std::size_t>(kEvents));
  EXPECT_TRUE(server->GetStorage().EventsOf(uid).empty());

  platform::Network::SetOnline(true);
  ASSERT_TRUE(WaitFor([&] { return client->deliveredEventCount() == kEvents; }));
  std::vector<backend::StoredEvent> stored = server->GetStorage().EventsOf(uid);
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kEvents));
  for (int index = 0; index < kEvents; ++index) {
    EXPECT_EQ(stored[index].event.params["level"], std::to_string(index));
  }
  EXPECT_EQ(client->queuedEventCount(), 0u);
}

TEST_F(BackendClientTest, EventsWaitForASignInAndKeepTheirParameterTypesAndOrder) {
  auto client = MakeClient();
  client->TrackEvent({"ad_impression",
                      {{"ad_platform", std::string("AppLovin")}, {"value", 0.25}, {"count", std::int64_t{3}}}});
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(client->queuedEventCount(), 1u);
  std::string uid = SignIn(*client).uid;
  ASSERT_TRUE(WaitFor([&] { return client->deliveredEventCount() == 1; }));
  std::vector<backend::StoredEvent> stored = server->GetStorage().EventsOf(uid);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].event.params.dump(), R"({"ad_platform":"AppLovin","value":0.25,"count":3})");
}

TEST_F(BackendClientTest, AFullQueueDropsTheOldestWithAnErrorLine) {
  auto client = MakeClient(3);
  platform::Network::SetOnline(false);
  LogLines log;
  for (const char* name : {"a", "b", "c", "d", "e"}) client->TrackEvent({name, {}});
  EXPECT_EQ(client->queuedEventCount(), 3u);
  EXPECT_EQ(client->droppedEventCount(), 2u);
  EXPECT_TRUE(log.HasContaining(Log::Level::Error, "dropped the oldest, 'a'"));
  EXPECT_TRUE(log.HasContaining(Log::Level::Error, "dropped the oldest, 'b'"));
}

TEST_F(BackendClientTest, EventsThatCannotBeSentAreRefusedAtOnce) {
  auto client = MakeClient();
  LogLines log;
  client->TrackEvent({"", {}});
  client->TrackEvent({"ad_impression", {{"value", std::numeric_limits<double>::infinity()}}});
  EXPECT_EQ(client->queuedEventCount(), 0u);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(BackendClientTest, TheTokenNeverAppearsInALogLine) {
  LogLines log;
  {
    auto client = MakeClient();
    std::string uid = SignIn(*client).uid;
    Put(*client, DocumentOf(uid, 1));
    Put(*client, DocumentOf("someone-else", 1));
    client->TrackEvent({"level_start", {{"level", std::string("1")}}});
    platform::Network::SetOnline(false);
    client->TrackEvent({"level_start", {{"level", std::string("2")}}});
    std::this_thread::sleep_for(100ms);
  }
  std::optional<platform::OnlineCredentials> stored = platform::OnlineCredentials::Parse(ReadAll(credentialsFile()));
  ASSERT_TRUE(stored);
  ASSERT_FALSE(log.lines().empty());
  for (const LogLines::Line& line : log.lines()) EXPECT_EQ(line.text.find(stored->token), std::string::npos) << line.text;
}

TEST_F(BackendClientTest, StoppingCancelsWaitingRequestsAndJoinsPromptly) {
  platform::Network::SetLatencySeconds(5.0);
  auto client = MakeClient();
  std::promise<platform::ConfigResult> first, second;
  auto firstResult = first.get_future();
  auto secondResult = second.get_future();
  client->FetchConfig([&](const platform::ConfigResult& result) { first.set_value(result); });
  client->FetchConfig([&](const platform::ConfigResult& result) { second.set_value(result); });
  std::this_thread::sleep_for(50ms);
  auto started = std::chrono::steady_clock::now();
  client->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_TRUE(Await(firstResult).cancelled);
  EXPECT_TRUE(Await(secondResult).cancelled);
}

// ---------------------------------------------------------------- parsers

TEST(BackendClientParseTest, RemoteValuesMustBeAnObjectOfValues) {
  for (const char* body : {"", "garbage", "[]", "{}", R"({"values": 3})", R"({"values": []})", "null"}) {
    std::string error;
    EXPECT_FALSE(BackendClient::ParseConfigValues(body, &error)) << body;
    EXPECT_FALSE(error.empty()) << body;
  }
  auto values = BackendClient::ParseConfigValues(R"({"values": {"A": "text", "B": {"x": 1}, "C": [1, 2], "D": 5}})");
  ASSERT_TRUE(values);
  EXPECT_EQ((*values)["A"], "text");
  EXPECT_EQ((*values)["B"], R"({"x":1})");
  EXPECT_EQ((*values)["C"], "[1,2]");
  EXPECT_EQ((*values)["D"], "5");
}

TEST(OnlineCredentialsTest, OnlyAWellFormedAccountIsAccepted) {
  const char* refused[] = {
      "",
      "not json",
      "[]",
      R"({"uid": "u1", "token": "t"})",
      R"({"uid": 1, "token": "t", "backend": "b"})",
      R"({"uid": "", "token": "t", "backend": "b"})",
      R"({"uid": "a/b", "token": "t", "backend": "b"})",
      R"({"uid": "u1", "token": "", "backend": "b"})",
      R"({"uid": "u1", "token": "abc\r\nX-Injected: 1", "backend": "b"})",
  };
  for (const char* text : refused) EXPECT_FALSE(platform::OnlineCredentials::Parse(text)) << text;
  auto accepted = platform::OnlineCredentials::Parse(R"({"uid": "u_1-A", "token": "0af9", "backend": "embedded"})");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->uid, "u_1-A");
  EXPECT_EQ(platform::OnlineCredentials::Parse(accepted->ToText())->token, "0af9");
}

}  // namespace
