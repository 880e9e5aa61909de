/*
 * Checks what is particular to the PostgreSQL store: several instances sharing one database, a
 * connection pool of one, event partitions, commit flushing, and logins that fail without showing
 * the password. Most tests start servers on the URL of the fixture's schema and look at them
 * through HTTP, the Storage interface or direct SQL. The last two run the standalone program
 * through the shell and judge its exit status and stderr, and are skipped when it is not built.
 */
#include "StoreFixture.h"

#include "backend/Storage.h"

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace backend_test {
namespace {

// Two instances of the backend over one database, as behind a load balancer.
class PostgresInstancesTest : public PostgresTest {
 protected:
  void SetUp() override {
    PostgresTest::SetUp();
    // Without a store there is no schema to take a URL from, so other stays null, which TearDown
    // allows for.
    if (NoStore()) {
      return;
    }
    WriteConfig(kManySignInsConfig);
    StartServer();
    backend::ServerOptions options;
    // Both instances get the same database URL and config file; the database is what they have in
    // common.
    options.databasePath = schema->url;
    options.configPath = ConfigPath();
    other = std::make_unique<backend::Server>(options);
    ASSERT_TRUE(other->Start());
  }
  void TearDown() override {
    if (other) {
      other->Stop();
    }
    PostgresTest::TearDown();
  }

  // A client for the given instance, while the fixture's own client and its helpers talk to the
  // first one.
  std::unique_ptr<httplib::Client> ClientOf(backend::Server& instance) const {
    auto made = std::make_unique<httplib::Client>("127.0.0.1", instance.Port());
    made->set_read_timeout(10);
    return made;
  }

  std::unique_ptr<backend::Server> other;
};

TEST_F(PostgresInstancesTest, ATokenIssuedByOneInstanceIsCheckedByTheOther) {
  const Credentials user = SignIn();  // through the first instance
  const Credentials intruder = SignIn();
  auto second = ClientOf(*other);
  const std::string path = "/v1/documents/data/" + user.uid;
  const std::string document = DocumentFor(user.uid, 31).dump();

  auto own = second->Put(path.c_str(), Bearer(user.token), document, "application/json");
  // The intruder's token is genuine but belongs to another uid, which gives 403; the made-up token
  // below belongs to nobody, which gives 401.
  auto foreign =
      second->Put(path.c_str(), Bearer(intruder.token), DocumentFor(user.uid, 99).dump(), "application/json");
  auto forged = second->Put(path.c_str(), Bearer(std::string(64, 'c')), document, "application/json");
  ASSERT_TRUE(own && foreign && forged);
  EXPECT_EQ(own->status, 200);
  EXPECT_EQ(foreign->status, 403);
  EXPECT_EQ(forged->status, 401);
  EXPECT_EQ(Get(user.uid), DocumentFor(user.uid, 31));  // read through the first
}

// Each player writes one document after another, the balancer sending each write to
// either instance: what stays is the write answered last.
TEST_F(PostgresInstancesTest, EachUsersDocumentIsTheirLastAcknowledgedWrite) {
  constexpr int kPlayers = 8;
  constexpr int kWritesEach = 40;
  std::vector<Credentials> players;
  for (int i = 0; i < kPlayers; ++i) {
    players.push_back(SignIn());
  }
  // Each thread writes its own element and the results are read after the joins, so no lock is
  // needed.
  std::vector<int> lastAcknowledged(kPlayers, -1);
  std::vector<std::thread> threads;
  for (int i = 0; i < kPlayers; ++i) {
    threads.emplace_back([&, i] {
      std::unique_ptr<httplib::Client> instances[] = {ClientOf(*server), ClientOf(*other)};
      const std::string path = "/v1/documents/data/" + players[i].uid;
      for (int write = 0; write < kWritesEach; ++write) {
        // Adding i staggers the players: player 0 starts on the first instance and player 1 on the
        // second, so both are busy at once while each player's writes alternate between them.
        auto& instance = instances[(write + i) % 2];
        const auto result = instance->Put(path.c_str(), Bearer(players[i].token),
                                          DocumentFor(players[i].uid, write).dump(), "application/json");
        if (result && result->status == 200) {
          lastAcknowledged[i] = write;
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (int i = 0; i < kPlayers; ++i) {
    // Every write is expected to succeed, so the last one acknowledged is number 39, and that
    // document must be the one stored.
    EXPECT_EQ(lastAcknowledged[i], kWritesEach - 1);
    EXPECT_EQ(Get(players[i].uid), DocumentFor(players[i].uid, kWritesEach - 1));
  }
}

TEST_F(PostgresTest, APoolOfOneConnectionServesManyClientsInTurn) {
  WriteConfig(kManySignInsConfig);
  backend::ServerOptions options;
  options.databasePath = schema->url;
  options.configPath = ConfigPath();
  // Twelve clients write at once over a single database connection, so requests must wait for it
  // rather than be refused.
  options.databasePool = 1;
  server = std::make_unique<backend::Server>(options);
  ASSERT_TRUE(server->Start());
  client = MakeClient();
  constexpr int kClients = 12;
  std::vector<Credentials> players;
  for (int i = 0; i < kClients; ++i) {
    players.push_back(SignIn());
  }
  std::atomic<int> answered = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    threads.emplace_back([&, i] {
      auto own = MakeClient();
      for (int write = 1; write <= 5; ++write) {
        auto result = own->Put(("/v1/documents/data/" + players[i].uid).c_str(), Bearer(players[i].token),
                               DocumentFor(players[i].uid, write * 100 + i).dump(), "application/json");
        // A request without an answer adds 0, like a refused one, and the total of 60 then falls
        // short.
        answered += result && result->status == 200 ? 1 : 0;
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(answered, kClients * 5);
  // Scores are write * 100 + i, so the highest belongs to client 11 after its fifth write, 511.
  // RankingData is JSON held as text inside a JSON value, which is why it is parsed a second time.
  EXPECT_EQ(nlohmann::json::parse(RemoteValues().at("RankingData").get<std::string>()).at(0).at("score"), 500 + 11);
}

// Milliseconds since the Unix epoch, going back in steps of 24 hours.
std::int64_t DaysAgoMs(int days) {
  using namespace std::chrono;
  return duration_cast<milliseconds>((system_clock::now() - hours(24 * days)).time_since_epoch()).count();
}

TEST_F(PostgresTest, EventsGoToAPartitionOfTheirDayAndComeBackInOrder) {
  StartServer();
  backend::Storage& storage = server->GetStorage();
  const backend::AnalyticsEvent first{"level_start", {{"level", "1"}}};
  // The keys are out of alphabetical order on purpose: a store that sorted them would give a
  // before b.
  const backend::AnalyticsEvent second{"player_share", {{"b", 2}, {"a", 1.5}}};
  storage.AddEvents("player", DaysAgoMs(3), {first});
  storage.AddEvents("player", DaysAgoMs(0), {second, first});
  storage.AddEvents("player", DaysAgoMs(0), {first});

  const std::vector<backend::StoredEvent> stored = storage.EventsOf("player");
  // One, two and one events from the three calls. The third one read back is the level_start that
  // followed player_share in the second call, so order within a call is kept too.
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0].event.params, first.params);
  EXPECT_EQ(stored[1].event.params, second.params);  // keys in the order sent
  EXPECT_EQ(stored[2].event.name, "level_start");
  // pg_inherits has a row for each child of the events table: four events on two different days
  // make two partitions.
  EXPECT_EQ(QueryStore("SELECT count(*) FROM pg_inherits WHERE inhparent = 'events'::regclass"), "2");
}

TEST_F(PostgresTest, AnsweredWritesAreFlushedUnlessTheOperatorChoosesOtherwise) {
  StartServer();
  EXPECT_TRUE(server->GetStorage().SyncsEveryCommit());

  backend::ServerOptions options;
  options.databasePath = schema->url;
  options.durableWrites = false;
  // This server shares the schema with the first, which is still running, so the different answer
  // comes from the option and not from the database.
  backend::Server fast(options);
  ASSERT_TRUE(fast.Start());
  EXPECT_FALSE(fast.GetStorage().SyncsEveryCommit());
}

// The server answers, but not to this password: the address of the test server with
// another user part.
std::string WithUserPart(const std::string& url, const std::string& userPart) {
  const std::size_t start = url.find("://") + 3;
  const std::size_t at = url.find('@', start);
  return url.substr(0, start) + userPart + url.substr(at);
}

TEST_F(PostgresTest, ABadUrlOrARefusedLoginStopsTheStartWithOneLineWithoutThePassword) {
  const std::string kPassword = "Wrong-Pass-7f3a";
  const std::string withPassword = WithUserPart(schema->serverUrl, "capy:" + kPassword);
  // The rest of the address from the @ on, so that a malformed password can be put in front of the
  // real host.
  const std::string host = withPassword.substr(withPassword.find('@'));
  const std::vector<std::tuple<const char*, std::string, std::string>> cases = {
      {"password refused", withPassword, "password authentication failed"},
      {"password as a parameter", schema->serverUrl + "?password=" + kPassword, "password authentication failed"},
      {"unclosed address", "postgresql://capy:" + kPassword + "@[::1/capy", "does not parse"},
      {"bad escape in the password", "postgresql://capy:" + kPassword + "%zz" + host, "does not parse"},
      {"unknown parameter", withPassword + "?colour=blue", "does not parse"},
      {"port out of range", "postgres://capy:" + kPassword + "@127.0.0.1:99999/capy", "invalid port"},
  };
  for (const auto& [name, url, reason] : cases) {
    SCOPED_TRACE(name);
    // A new capture for each case, so the counts below start from zero.
    CapturedLog log;
    backend::ServerOptions options;
    options.databasePath = url;
    backend::Server refused(options);
    EXPECT_FALSE(refused.Start());
    EXPECT_EQ(log.ErrorLines(), 1u);
    EXPECT_EQ(log.Count(reason), 1u);
    // Looking for the first part of the password also catches one that was cut short in the
    // message.
    EXPECT_EQ(log.Count("Wrong-Pass"), 0u);
    EXPECT_EQ(log.Count("***"), 1u);
  }
}

TEST_F(PostgresTest, APasswordFileIsUsedAndKeptOutOfTheLog) {
  const std::filesystem::path wrong = folder.path / "wrong-password";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // server reads it.
  std::ofstream(wrong) << "From-File-91c2\n";
  CapturedLog log;
  backend::ServerOptions options;
  options.databasePath = schema->url;
  options.databasePasswordFile = wrong.string();
  backend::Server refused(options);
  EXPECT_FALSE(refused.Start());
  // Counted before the next server starts, because this one capture takes in the messages of both
  // refused starts.
  EXPECT_EQ(log.ErrorLines(), 1u);
  EXPECT_EQ(log.Count("password authentication failed"), 1u);
  EXPECT_EQ(log.Count("From-File"), 0u);

  options.databasePasswordFile = (folder.path / "missing").string();
  backend::Server unread(options);
  EXPECT_FALSE(unread.Start());
  EXPECT_EQ(log.Count("cannot read the password file"), 1u);

  // The right one, without PGPASSFILE to fall back on.
  const char* passFile = std::getenv("PGPASSFILE");
  if (!passFile) {
    GTEST_SKIP() << "PGPASSFILE is unset";
  }
  std::ifstream pgpass(passFile);
  std::string line;
  std::getline(pgpass, line);
  const std::filesystem::path right = folder.path / "password";
  // The password is the last field of a pgpass line, whose fields are separated by colons, so the
  // text after the last colon is taken.
  std::ofstream(right) << line.substr(line.rfind(':') + 1) << "\n";
  // Copied into a string because the pointer from getenv may no longer be valid once the variable
  // is unset.
  const std::string keptPassFile = passFile;
  // libpq takes a missing password from the file named here; with the variable unset, the password
  // file given to the server has to do the work.
  unsetenv("PGPASSFILE");
  options.databasePasswordFile = right.string();
  backend::Server accepted(options);
  const bool started = accepted.Start();
  // Restored before the result is checked, since later tests in this process may need the variable
  // to log in.
  setenv("PGPASSFILE", keptPassFile.c_str(), 1);
  EXPECT_TRUE(started);
}

// As an operator runs it: one line on stderr and exit status 1.
TEST_F(PostgresTest, TheStandaloneServerRefusesALoginWithOneMaskedLineAndAFailure) {
  const std::filesystem::path program = std::filesystem::path(CAPY_BINARY_DIR) / "backend" / "capybara-backend";
  if (!std::filesystem::exists(program)) {
    GTEST_SKIP() << program << " is not built";
  }
  const std::filesystem::path errors = folder.path / "stderr.txt";
  const std::string url = WithUserPart(schema->serverUrl, "capy:Wrong-Pass-7f3a");
  // The timeout ends a server that wrongly keeps running; timeout then exits with 124, which fails
  // the check for 1. Port 0 asks the system for a free port, and the quotes keep the shell from
  // touching the URL.
  const std::string command =
      "timeout 20 '" + program.string() + "' --port 0 --database '" + url + "' 2>'" + errors.string() + "' >/dev/null";
  const int status = std::system(command.c_str());

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(errors);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Exactly one line feed means one line; a second message or a usage text would raise the count.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  EXPECT_NE(printed.find("postgresql://capy:***@"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Wrong-Pass"), std::string::npos) << printed;
}

TEST(BackendFlagsTest, TheConnectionPoolTakesOneToFiveHundred) {
  const std::filesystem::path program = std::filesystem::path(CAPY_BINARY_DIR) / "backend" / "capybara-backend";
  if (!std::filesystem::exists(program)) {
    GTEST_SKIP() << program << " is not built";
  }
  TempFolder folder;
  // The nearest values outside the range at both ends, a negative number and a word that is no
  // number.
  for (const char* pool : {"0", "501", "-3", "many"}) {
    const std::filesystem::path errors = folder.path / "stderr.txt";
    // The database address need not answer, because the flag is expected to be refused by itself.
    // That lets this test do without the PostgreSQL fixture.
    const std::string command = "timeout 20 '" + program.string() + "' --port 0 --db-pool " + pool +
                                " --database postgresql://nobody@127.0.0.1:1/none 2>'" + errors.string() +
                                "' >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Status 2 marks a bad command line, as distinct from the 1 of a refused login. The shell
    // truncates stderr.txt on each run, so the message read below belongs to this value.
    EXPECT_EQ(WEXITSTATUS(status), 2) << pool;
    std::ifstream in(errors);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(printed.find("--db-pool takes 1 to 500"), std::string::npos) << printed;
  }
}

}  // namespace
}  // namespace backend_test
