/*
 * Stops, starts and restarts a private PostgreSQL cluster under a running backend and checks what
 * HTTP clients see meanwhile. The fixture starts the cluster first, because the database URL is
 * read from a file in the cluster's folder, and then gives that URL and the password file to the
 * server. The tests drive the cluster through a shell script and the backend through the fixture's
 * client by turns. When no cluster can be started, the tests are skipped, or fail where PostgreSQL
 * is required.
 */
#include "StoreFixture.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace backend_test {
namespace {

// A PostgreSQL cluster of this test's own, to stop and start without disturbing the
// other tests' server (scripts/pg_cluster).
class OwnCluster {
 public:
  OwnCluster() : script(std::filesystem::path(CAPY_TEST_DATA_DIR).parent_path().parent_path() / "scripts/pg_cluster") {}
  // The destructor's body runs before the members go, so the script path and the temporary folder
  // still exist while the cluster is being stopped.
  ~OwnCluster() { Run("stop"); }

  // The script's exit status.
  int Run(const std::string& command, const std::string& port = "") {
    // The paths are in single quotes for the shell, but the port is not, so an empty port adds no
    // argument at all.
    const std::string line = "'" + script.string() + "' " + command + " '" + folder.path.string() + "/cluster' " +
                             port + " >/dev/null 2>'" + folder.path.string() + "/script-errors'";
    // std::system gives a wait status, not an exit code. A shell that did not exit normally
    // becomes -1, which callers treat as failure like any other nonzero value.
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Returns the first line without its line feed, or an empty string when the file cannot be
  // opened.
  std::string Read(const char* name) const {
    std::ifstream file(folder.path / "cluster" / name);
    std::string line;
    std::getline(file, line);
    return line;
  }
  std::string PasswordFile() const { return (folder.path / "cluster" / "password").string(); }

 private:
  TempFolder folder;
  std::filesystem::path script;
};

class DatabaseOutageTest : public BackendTest {
 protected:
  void SetUp() override {
    if (cluster.Run("start") != 0) {
      if (MustHavePostgres()) {
        FAIL() << "CI is set, so PostgreSQL is required, and scripts/pg_cluster could not start it";
      }
      GTEST_SKIP() << "PostgreSQL tests skipped: scripts/pg_cluster could not start a cluster";
    }
    backend::ServerOptions options;
    options.databasePath = cluster.Read("url");
    options.databasePasswordFile = cluster.PasswordFile();
    server = std::make_unique<backend::Server>(options);
    ASSERT_TRUE(server->Start());
    client = MakeClient();
  }

  // The status of a PUT of `score` and its answer's body, -1 when none came.
  std::pair<int, std::string> Write(const Credentials& user, int score) {
    auto result = client->Put(("/v1/documents/data/" + user.uid).c_str(), Bearer(user.token),
                              DocumentFor(user.uid, score).dump(), "application/json");
    // A missing response becomes -1, which no HTTP status equals, so the callers' comparisons fail
    // instead of dereferencing an empty result.
    return result ? std::pair(result->status, result->body) : std::pair(-1, std::string());
  }

  OwnCluster cluster;
};

TEST_F(DatabaseOutageTest, WhileTheServerIsAwayRequestsAre503AndTheStoreReconnectsByItself) {
  CapturedLog log;
  const Credentials user = SignIn();
  ASSERT_EQ(Write(user, 1).first, 200);

  ASSERT_EQ(cluster.Run("stop"), 0);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto [status, body] = Write(user, 2);
    EXPECT_EQ(status, 503);
    // Parsing without exceptions turns a body that is not JSON into a discarded value, so it shows
    // as a failed comparison and the loop goes on.
    EXPECT_EQ(nlohmann::json::parse(body, nullptr, false),
              nlohmann::json({{"error", "the database is unavailable, try again later"}}));
  }
  auto read = client->Get(("/v1/documents/data/" + user.uid).c_str());
  auto signIn = client->Post("/v1/auth/anonymous", "", "application/json");
  auto config = client->Get("/v1/config");
  auto probe = client->Get("/probe");
  ASSERT_TRUE(read && signIn && config && probe);
  EXPECT_EQ(read->status, 503);
  EXPECT_EQ(read->get_header_value("Retry-After"), "1");
  EXPECT_EQ(signIn->status, 503);
  EXPECT_EQ(config->status, 503);
  EXPECT_EQ(probe->status, 200);  // the instance itself is well
  // Six requests were refused with 503 above, three writes, a read, a sign-in and a config
  // request, yet the loss is logged once.
  EXPECT_EQ(log.Count("database connection lost"), 1u);

  // The cluster must come back on its old port, since the running server was given its URL once,
  // before the outage.
  ASSERT_EQ(cluster.Run("start", cluster.Read("port")), 0);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Reconnecting may take a moment, so the write is repeated for up to ten seconds. Repeating it
  // is harmless because each try sends the same whole document. After a timeout, status keeps the
  // last refusal and the check below fails.
  while ((status = Write(user, 3).first) != 200 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(status, 200);
  EXPECT_EQ(log.Count("database connection is back"), 1u);
  EXPECT_EQ(Get(user.uid), DocumentFor(user.uid, 3));
}

// A restart closes the pooled connections while they wait; the next request must not pay
// for that with a refusal.
TEST_F(DatabaseOutageTest, ARestartBetweenRequestsCostsNoRefusal) {
  const Credentials user = SignIn();
  ASSERT_EQ(Write(user, 1).first, 200);

  ASSERT_EQ(cluster.Run("restart"), 0);
  // One try without a retry loop, so a single refusal fails the test.
  EXPECT_EQ(Write(user, 2).first, 200);
  EXPECT_EQ(Get(user.uid), DocumentFor(user.uid, 2));
}

}  // namespace
}  // namespace backend_test
