/*
 * Runs the online client against a real backend server on a loopback port and checks both ends of
 * sign-in, remote values, document writes and queued analytics events. The fixture starts the
 * server over a fresh folder, and its clients share one account file there, so a second client
 * plays the part of the next launch. Small helpers turn the callback calls into blocking ones
 * through a promise and a future, and the tests then read the server's storage directly to see
 * what arrived. The online switch and the latency belong to the whole process, so they are put
 * back after each test. One test swaps in a small scripted server, and the last two call the
 * parsers with no server at all.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

// One plain text and one nested object, so that a fetch has to show both forms: the text unchanged
// and the object as JSON text.
constexpr const char* kConfig = R"({"values": {"Motto": "tofu", "AdConfigParam": {"blockCount": 7}}})";

// Uses EXPECT because ASSERT macros can't be used in a function that returns a value. get() takes
// the result out, so a future can be awaited once.
template <typename Result>
Result Await(std::future<Result>& future) {
  EXPECT_EQ(future.wait_for(15s), std::future_status::ready);
  return future.get();
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string, because the stream iterator is then at its end from the start.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real backend on a free loopback port with its own database, and clients of it that
// keep their account in the test's folder.
class BackendClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the server is built with this path.
    std::ofstream(folder.path() / "config.json") << kConfig;
    backend::ServerOptions options;
    options.databasePath = (folder.path() / "backend.sqlite3").string();
    options.configPath = (folder.path() / "config.json").string();
    server = std::make_unique<backend::Server>(options);
    // A fatal failure here makes gtest skip the test body, so the tests can rely on a running
    // server and a known port.
    ASSERT_TRUE(server->Start());
  }

  // The clients are locals of the test bodies, so they are gone before this runs. The two network
  // settings are static and would otherwise carry over into the next test in the process.
  void TearDown() override {
    platform::Network::SetOnline(true);
    platform::Network::SetLatencySeconds(0.0);
    server->Stop();
  }

  std::filesystem::path credentialsFile() const { return folder.path() / "online_account.json"; }

  // The port is read from the running server, so this works after Start(). An account file is
  // taken up only when its backend name matches the "test" set here. The short retry time lets
  // several attempts fit into the 100 ms sleeps of the tests below.
  std::unique_ptr<BackendClient> MakeClient(std::size_t maxQueuedEvents = 1000) {
    BackendClient::Settings settings;
    settings.baseUrl = "http://127.0.0.1:" + std::to_string(server->Port());
    settings.credentialsFile = credentialsFile();
    settings.backendName = "test";
    settings.maxQueuedEvents = maxQueuedEvents;
    settings.retrySeconds = 0.05;
    return std::make_unique<BackendClient>(settings);
  }

  // The promise lives on this stack frame and the callback refers to it, so the function has to
  // wait for the result before it returns. The callback must run exactly once: a second set_value
  // would throw, and without the first there would be nothing to wait for.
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

  // Does not sign in first. A refusal comes back as a normal result with its status and error
  // text, so callers can check both outcomes.
  static platform::BackendResult Put(BackendClient& client, const nlohmann::ordered_json& document) {
    std::promise<platform::BackendResult> promise;
    auto future = promise.get_future();
    client.PutDocument(document, [&promise](const platform::BackendResult& result) { promise.set_value(result); });
    return Await(future);
  }

  // The nested braces become a JSON object because each inner pair starts with a string. Callers
  // vary the uid and the score; a field beyond these seven gets the document refused, as the
  // "rank" case below shows.
  static nlohmann::ordered_json DocumentOf(const std::string& uid, int score) {
    return {{"uid", uid},     {"displayName", "Capybara"},
            {"avatarId", 1},  {"accId", 300},
            {"toolId", 1000}, {"score", score},
            {"country", "us"}};
  }

  // Declared before the server so that it is destroyed after it: members go in reverse order, and
  // the folder holds the server's database.
  online_test::TempFolder folder;
  std::unique_ptr<backend::Server> server;
};

// The first client is destroyed at the end of the inner block, so the second one can know the user
// only from the account file.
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
  // The mask drops the file type bits and keeps the permissions; 0600 means that the owner may
  // read and write and nobody else may do either.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  auto nextLaunch = MakeClient();
  EXPECT_EQ(nextLaunch->uid(), uid);
  EXPECT_TRUE(Put(*nextLaunch, DocumentOf(uid, 5)).ok) << "the stored token still works";
}

TEST_F(BackendClientTest, AnAccountOfAnotherBackendIsNotUsed) {
  // The account is well formed. What rules it out is the backend name "elsewhere", where the
  // client's settings say "test".
  platform::OnlineCredentials{"someone", "abcdef", "elsewhere"}.Save(credentialsFile());
  EXPECT_FALSE(MakeClient()->HasUser());
}

// The texts of the moved-aside account files, oldest name first.
std::vector<std::string> MovedAsideAccounts(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // rfind with position 0 can match only at the start of the name, so this is a starts-with
    // test.
    if (entry.path().filename().string().rfind("online_account.json.corrupt-", 0) == 0) files.push_back(entry.path());
  }
  // A directory iterator gives its entries in no fixed order, so the names are sorted to make the
  // result comparable.
  std::sort(files.begin(), files.end());
  std::vector<std::string> texts;
  for (const auto& file : files) texts.push_back(ReadAll(file));
  return texts;
}

TEST_F(BackendClientTest, ACorruptAccountFileIsMovedAsideAndANewUserSignsIn) {
  std::ofstream(credentialsFile()) << "{\"uid\": 12, garbage";
  // Set up before the client, because the account file is read, and the error logged, while the
  // client is being built.
  LogLines log;
  auto client = MakeClient();
  EXPECT_FALSE(client->HasUser());
  EXPECT_TRUE(log.HasContaining(Log::Level::Error, "online account file"));
  EXPECT_EQ(MovedAsideAccounts(folder.path()), std::vector<std::string>{"{\"uid\": 12, garbage"});

  // A second unusable file in the same second is kept beside the first.
  std::ofstream(credentialsFile()) << "second";
  // The new client is built before the assignment destroys the old one, so for a moment both exist
  // over the same account file.
  client = MakeClient();
  // The extra parentheses stop the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(MovedAsideAccounts(folder.path()), (std::vector<std::string>{"{\"uid\": 12, garbage", "second"}));

  platform::SignInResult result = SignIn(*client);
  ASSERT_TRUE(result.ok) << result.error;
  // Parsed from disk and not asked of the client, to show that the new sign-in was saved where the
  // unusable file had been.
  std::optional<platform::OnlineCredentials> stored = platform::OnlineCredentials::Parse(ReadAll(credentialsFile()));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->uid, result.uid);
}

TEST_F(BackendClientTest, FetchedValuesAreTextWithStructuredOnesAsJson) {
  auto client = MakeClient();
  // No sign-in comes before this: the remote values can be read without an account.
  platform::ConfigResult result = Fetch(*client);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.values["Motto"], "tofu");
  // The object arrives as JSON text inside a text value, so it has to be parsed a second time
  // before blockCount can be compared.
  EXPECT_EQ(nlohmann::json::parse(result.values["AdConfigParam"])["blockCount"], 7);
  // This key does not occur in kConfig, so a fetch returns more than the contents of the config
  // file.
  EXPECT_TRUE(result.values.count("RankingData")) << "computed by the backend";
}

TEST_F(BackendClientTest, TheOwnDocumentIsStoredAndABadOneIsRefusedWithTheReason) {
  auto client = MakeClient();
  std::string uid = SignIn(*client).uid;
  ASSERT_TRUE(Put(*client, DocumentOf(uid, 42)).ok);
  // Checked for presence first, since the next line dereferences the optional that comes back.
  ASSERT_TRUE(server->GetStorage().GetDocument(uid));
  EXPECT_EQ(server->GetStorage().GetDocument(uid)->score, 42);

  // Same user and a new score, plus one unknown field. If the refusal came too late, the stored
  // score would be 99 and not 42.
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
  // A write without an account fails; it does not create a user on the way. An account that the
  // backend has forgotten is treated differently and is renewed, as a later test shows.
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
  // The limit covers the fetch and the sign-in together and is far below the 15 s of Await, so a
  // request that waited for a timeout would be noticed.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST_F(BackendClientTest, EventsQueuedOfflineAreAllDeliveredInOrderOnceBackOnline) {
  auto client = MakeClient();
  // Signing in while still online leaves the connection as the one thing that holds the events
  // back.
  std::string uid = SignIn(*client).uid;
  platform::Network::SetOnline(false);
  constexpr int kEvents = 250;  // more than one batch
  for (int index = 0; index < kEvents; ++index) {
    client->TrackEvent({"level_start", {{"level", std::to_string(index)}}});
  }
  std::this_thread::sleep_for(100ms);  // a few failed attempts
  // The failed attempts must leave the events in the queue. The default limit of 1000 is well
  // above 250, so none is dropped for lack of room either.
  EXPECT_EQ(client->queuedEventCount(), static_cast<std::size_t>(kEvents));
  EXPECT_TRUE(server->GetStorage().EventsOf(uid).empty());

  platform::Network::SetOnline(true);
  ASSERT_TRUE(WaitFor([&] { return client->deliveredEventCount() == kEvents; }));
  std::vector<backend::StoredEvent> stored = server->GetStorage().EventsOf(uid);
  // Exactly 250 stored events means that none was lost and none was stored twice when the batches
  // went out.
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kEvents));
  for (int index = 0; index < kEvents; ++index) {
    // Each event carries its own index as its level, so a swap within a batch or between two
    // batches would show here.
    EXPECT_EQ(stored[index].event.params["level"], std::to_string(index));
  }
  EXPECT_EQ(client->queuedEventCount(), 0u);
}

TEST_F(BackendClientTest, EventsWaitForASignInAndKeepTheirParameterTypesAndOrder) {
  auto client = MakeClient();
  client->TrackEvent(
      {"ad_impression", {{"ad_platform", std::string("AppLovin")}, {"value", 0.25}, {"count", std::int64_t{3}}}});
  // Gives the client time to attempt a delivery. The event must still be queued afterwards,
  // because there is no account to send it for.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(client->queuedEventCount(), 1u);
  std::string uid = SignIn(*client).uid;
  ASSERT_TRUE(WaitFor([&] { return client->deliveredEventCount() == 1; }));
  std::vector<backend::StoredEvent> stored = server->GetStorage().EventsOf(uid);
  ASSERT_EQ(stored.size(), 1u);
  // Comparing the whole text checks order and types at once: 0.25 stays a number, 3 stays an
  // integer and does not become 3.0, and the keys keep the order in which they were given.
  EXPECT_EQ(stored[0].event.params.dump(), R"({"ad_platform":"AppLovin","value":0.25,"count":3})");
}

TEST_F(BackendClientTest, AFullQueueDropsTheOldestWithAnErrorLine) {
  // With room for three, "d" pushes out "a" and "e" pushes out "b", which leaves c, d and e: three
  // queued and two dropped. Being offline keeps deliveries from making room in the meantime.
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
  // JSON has no way to write infinity, so this value could not be sent as a number.
  client->TrackEvent({"ad_impression", {{"value", std::numeric_limits<double>::infinity()}}});
  client->TrackEvent({"level_start", {{"level", std::string("1\n2")}}});  // the backend would refuse the batch
  EXPECT_EQ(client->queuedEventCount(), 0u);
  // One line per refused event: the empty name, the infinite value and the line break inside a
  // text.
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(BackendClientTest, TheTokenNeverAppearsInALogLine) {
  // Lives outside the block below, so it also catches what the client logs while it is being
  // destroyed.
  LogLines log;
  {
    auto client = MakeClient();
    std::string uid = SignIn(*client).uid;
    Put(*client, DocumentOf(uid, 1));
    // A document that names a different user, to bring further log lines into the check besides
    // those of a normal write.
    Put(*client, DocumentOf("someone-else", 1));
    client->TrackEvent({"level_start", {{"level", std::string("1")}}});
    // From here on the deliveries fail, and the sleep leaves time for several retries and whatever
    // they log.
    platform::Network::SetOnline(false);
    client->TrackEvent({"level_start", {{"level", std::string("2")}}});
    std::this_thread::sleep_for(100ms);
  }
  std::optional<platform::OnlineCredentials> stored = platform::OnlineCredentials::Parse(ReadAll(credentialsFile()));
  ASSERT_TRUE(stored);
  // Without this check an empty log would let the loop below pass without comparing a single line.
  ASSERT_FALSE(log.lines().empty());
  for (const LogLines::Line& line : log.lines())
    EXPECT_EQ(line.text.find(stored->token), std::string::npos) << line.text;
}

// The backend started with a new database (the old one was damaged): the stored token is
// unknown to it.
TEST_F(BackendClientTest, AStoredAccountTheBackendNoLongerKnowsIsReplacedByANewSignIn) {
  const std::string formerUid = "0123456789abcdef0123456789abcdef";
  // Name and form match what the client accepts, so it starts out with this account; the new
  // server has never issued the token.
  platform::OnlineCredentials{formerUid, std::string(64, 'c'), "test"}.Save(credentialsFile());
  auto client = MakeClient();
  ASSERT_EQ(client->uid(), formerUid);

  // One call covers the whole recovery: the client replaces the account, and the document is
  // stored under the new uid although it names the former one. The checks below confirm that its
  // uid field was changed as well.
  platform::BackendResult written = Put(*client, DocumentOf(formerUid, 7));
  ASSERT_TRUE(written.ok) << written.error;
  const std::string uid = client->uid();
  EXPECT_NE(uid, formerUid);
  std::optional<backend::Document> stored = server->GetStorage().GetDocument(uid);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->score, 7);
  EXPECT_EQ(stored->uid, uid);
  std::optional<platform::OnlineCredentials> kept = platform::OnlineCredentials::Parse(ReadAll(credentialsFile()));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->uid, uid);

  // Analytics must use the renewed account too, so the event is looked up under the new uid.
  client->TrackEvent({"level_start", {{"level", std::string("1")}}});
  ASSERT_TRUE(WaitFor([&] { return client->deliveredEventCount() == 1; }));
  EXPECT_EQ(server->GetStorage().EventsOf(uid).size(), 1u);
}

// Here the event queue alone meets the unknown account, with no explicit sign-in and no document
// write. The uid is read after the delivery, when the renewal has already taken place.
TEST_F(BackendClientTest, QueuedAnalyticsAlsoRenewAnAccountTheBackendNoLongerKnows) {
  const std::string formerUid = "fedcba9876543210fedcba9876543210";
  platform::OnlineCredentials{formerUid, std::string(64, 'd'), "test"}.Save(credentialsFile());
  auto client = MakeClient();
  client->TrackEvent({"level_start", {{"level", std::string("2")}}});
  ASSERT_TRUE(WaitFor([&] { return client->deliveredEventCount() == 1; }));
  EXPECT_NE(client->uid(), formerUid);
  EXPECT_EQ(server->GetStorage().EventsOf(client->uid()).size(), 1u);
}

// A stand-in backend that asks for pauses: analytics once for 1 s, documents for 30 s.
class PausingBackend {
 public:
  // The handlers run on the server's own threads while the test reads the same records, hence the
  // lock in each. Both routes are registered before Start() begins to listen.
  PausingBackend() {
    local.server.Post("/v1/analytics/events", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex);
      analyticsCalls.push_back(std::chrono::steady_clock::now());
      // Only the first call is refused. Retry-After counts in seconds, so the client is asked to
      // wait 1 s; later calls are accepted.
      if (analyticsCalls.size() == 1) {
        response.status = 429;
        response.set_header("Retry-After", "1");
        response.set_content(R"({"error": "too many analytics events"})", "application/json");
        return;
      }
      response.set_content(R"({"stored": 1})", "application/json");
    });
    // The pattern takes a uid of letters, digits and underscores, such as "pauseduser". Every
    // write is answered with the same refusal.
    local.server.Put(R"(/v1/documents/data/(\w+))", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex);
      ++documentCalls;
      response.status = 429;
      response.set_header("Retry-After", "30");
      response.set_content(R"({"error": "slow down"})", "application/json");
    });
    local.Start();
  }

  online_test::LocalServer local;
  // Guards analyticsCalls and documentCalls.
  std::mutex mutex;
  std::vector<std::chrono::steady_clock::time_point> analyticsCalls;
  int documentCalls = 0;
};

TEST_F(BackendClientTest, RetryAfterIsHonoured) {
  PausingBackend pausing;
  // The account is put in place beforehand because this server has no sign-in route.
  platform::OnlineCredentials{"pauseduser", std::string(64, 'e'), "test"}.Save(credentialsFile());
  BackendClient::Settings settings;
  settings.baseUrl = pausing.local.Url();
  settings.credentialsFile = credentialsFile();
  settings.backendName = "test";
  // Far shorter than the pause of 1 s, so a client that followed its own retry time would be back
  // after about 50 ms and fail the 950 ms check.
  settings.retrySeconds = 0.05;
  BackendClient client(settings);

  client.TrackEvent({"level_start", {{"level", std::string("1")}}});
  ASSERT_TRUE(WaitFor([&] { return client.deliveredEventCount() == 1; }));
  {
    // The block releases the lock before the document writes: their handler takes the same mutex,
    // and Put would wait for an answer that could not come.
    std::lock_guard lock(pausing.mutex);
    ASSERT_EQ(pausing.analyticsCalls.size(), 2u) << "one refused send, one after the pause";
    EXPECT_GE(pausing.analyticsCalls[1] - pausing.analyticsCalls[0], 950ms);
  }

  platform::BackendResult first = Put(client, DocumentOf("pauseduser", 1));
  EXPECT_EQ(first.status, 429);
  // Within the 30 s pause the client answers by itself with the same status 429 and a text that
  // mentions waiting, so documentCalls stays at 1.
  platform::BackendResult second = Put(client, DocumentOf("pauseduser", 2));
  EXPECT_EQ(second.status, 429);
  EXPECT_NE(second.error.find("wait"), std::string::npos) << second.error;
  std::lock_guard lock(pausing.mutex);
  EXPECT_EQ(pausing.documentCalls, 1) << "the second write waited instead of asking again";
}

TEST_F(BackendClientTest, StoppingCancelsWaitingRequestsAndJoinsPromptly) {
  // Each request is held back for 5 s, so both are still open when Stop() is called about 50 ms
  // later. Stopping within 2 s shows that the latency is not waited out.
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
  // Stopping must still run both callbacks, with cancelled set, so that a caller waiting for an
  // answer gets one.
  EXPECT_TRUE(Await(firstResult).cancelled);
  EXPECT_TRUE(Await(secondResult).cancelled);
}

// ---------------------------------------------------------------- parsers

TEST(BackendClientParseTest, RemoteValuesMustBeAnObjectOfValues) {
  // An empty text, broken JSON, a wrong outer type, a missing "values" and a "values" that is not
  // an object each have to give no result and a reason.
  for (const char* body : {"", "garbage", "[]", "{}", R"({"values": 3})", R"({"values": []})", "null"}) {
    std::string error;
    EXPECT_FALSE(BackendClient::ParseConfigValues(body, &error)) << body;
    EXPECT_FALSE(error.empty()) << body;
  }
  // The error pointer may be left out. Texts come back without their quotes and other values as
  // compact JSON, so {"x": 1} turns into {"x":1} and the number 5 into "5".
  auto values = BackendClient::ParseConfigValues(R"({"values": {"A": "text", "B": {"x": 1}, "C": [1, 2], "D": 5}})");
  ASSERT_TRUE(values);
  EXPECT_EQ((*values)["A"], "text");
  EXPECT_EQ((*values)["B"], R"({"x":1})");
  EXPECT_EQ((*values)["C"], "[1,2]");
  EXPECT_EQ((*values)["D"], "5");
}

TEST(OnlineCredentialsTest, OnlyAWellFormedAccountIsAccepted) {
  // Most entries are a usable account with one thing wrong: no backend, a number as uid, an empty
  // uid or token, a slash in the uid, or a line break in the token.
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
  // Writing the account out and parsing it again must keep the token, since this is the way it
  // gets from one launch to the next.
  EXPECT_EQ(platform::OnlineCredentials::Parse(accepted->ToText())->token, "0af9");
}

}  // namespace
