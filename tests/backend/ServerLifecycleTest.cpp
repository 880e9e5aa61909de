/*
 * Starts, stops and restarts servers and checks what each start leaves behind: in the log, in the
 * database folder, in the thread count and in the exit status. Most tests build a backend::Server
 * from ServerOptions within the test process, while two run the built program through a shell and
 * read its stderr from a file. The damaged-database tests write their files first, then start a
 * server on them and compare the bytes afterwards. Where the log is checked, the capture is set up
 * before Start, because the messages are written during it.
 */
#include "BackendFixture.h"

#include "backend/Storage.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace backend_test {
namespace {

using ServerLifecycleTest = BackendTest;

// 200 lines of 50 bytes make 10,000 bytes of plain text. The file is not empty, which SQLite would
// accept as a new database, and it does not begin with SQLite's header, so it cannot be read as
// one.
const std::string kNotADatabase = [] {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text += "these are not the tofu blocks you are looking for\n";
  }
  return text;
}();

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so comparing with non-empty text also proves that the file exists.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Linux lists one entry per thread in this folder, the calling thread included.
int ThreadsOfThisProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// Threads a server adds to the process while it runs with that many workers.
int ThreadsAddedBy(const std::filesystem::path& database, int workers) {
  backend::ServerOptions options;
  options.databasePath = database.string();
  options.workerThreads = workers;
  backend::Server server(options);
  // Counted after the constructor and before Start, so the difference holds just what Start adds.
  // The server is destroyed on return, after the second count, so one measurement does not leak
  // into the next.
  const int before = ThreadsOfThisProcess();
  EXPECT_TRUE(server.Start());
  return ThreadsOfThisProcess() - before;
}

std::set<std::string> FileNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST_F(ServerLifecycleTest, APortInUseFailsInsteadOfBeingShared) {
  StartServer();
  backend::ServerOptions options;
  options.port = server->Port();
  // A database of its own leaves the port as the one thing the two servers compete for.
  options.databasePath = (folder.path / "second.db").string();
  backend::Server second(options);
  EXPECT_FALSE(second.Start());
  EXPECT_FALSE(second.IsRunning());
}

TEST_F(ServerLifecycleTest, StopsAndRestartsOnTheSameDatabase) {
  StartServer();
  const Credentials user = SignIn();
  ASSERT_EQ(Put(user.uid, DocumentFor(user.uid, 77).dump(), Bearer(user.token)), 200);
  client.reset();
  server->Stop();
  EXPECT_FALSE(server->IsRunning());
  // Stopping a stopped server must do no harm: the Start below has to succeed after it.
  server->Stop();

  ASSERT_TRUE(server->Start());
  client = MakeClient();
  EXPECT_EQ(Get(user.uid), DocumentFor(user.uid, 77));
  // The token still works after the restart.
  EXPECT_EQ(Put(user.uid, DocumentFor(user.uid, 78).dump(), Bearer(user.token)), 200);
}

TEST_F(ServerLifecycleTest, UnopenableDatabaseFailsToStart) {
  backend::ServerOptions options;
  // SQLite creates a missing file but not a missing folder, so opening this path fails.
  options.databasePath = (folder.path / "missing-folder" / "backend.db").string();
  backend::Server broken(options);
  EXPECT_FALSE(broken.Start());
}

TEST_F(ServerLifecycleTest, ADamagedDatabaseStopsTheStartAndIsLeftUntouched) {
  const std::filesystem::path database = folder.path / "backend.db";
  std::ofstream(database, std::ios::binary) << kNotADatabase;
  backend::ServerOptions options;
  options.databasePath = database.string();
  backend::Server refusing(options);
  CapturedLog log;

  EXPECT_FALSE(refusing.Start());
  EXPECT_EQ(log.ErrorLines(), 1u);
  EXPECT_TRUE(log.Contains("damaged"));
  EXPECT_EQ(ReadAll(database), kNotADatabase);
  // The full listing shows that the refused start left no journal beside the file and no renamed
  // copy.
  EXPECT_EQ(FileNames(folder.path), std::set<std::string>{"backend.db"});
}

TEST_F(ServerLifecycleTest, TheGamesDamagedDatabaseIsKeptAsideAndANewOneStarted) {
  const std::filesystem::path database = folder.path / "backend.db";
  std::ofstream(database, std::ios::binary) << kNotADatabase;
  // A journal belongs to the database file it lies beside. Left in place, it would sit next to the
  // new database, so it has to move along with the damaged one.
  std::ofstream(folder.path / "backend.db-wal", std::ios::binary) << "stale journal";
  backend::ServerOptions options;
  options.databasePath = database.string();
  options.moveDamagedDatabaseAside = true;
  server = std::make_unique<backend::Server>(options);
  CapturedLog log;

  ASSERT_TRUE(server->Start());
  EXPECT_EQ(log.ErrorLines(), 1u);
  std::filesystem::path aside;
  for (const std::string& name : FileNames(folder.path)) {
    // The prefix matches both the moved database and its moved journal, so the journal is filtered
    // out by its suffix.
    if (name.rfind("backend.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
      aside = folder.path / name;
    }
  }
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(ReadAll(aside), kNotADatabase);
  std::filesystem::path asideJournal = aside;
  // Appends to the file name without a separator, where /= would start a new path component.
  asideJournal += "-wal";
  EXPECT_EQ(ReadAll(asideJournal), "stale journal");
  EXPECT_TRUE(log.Contains(aside.filename().string()));

  client = MakeClient();
  const Credentials user = SignIn();
  EXPECT_EQ(Put(user.uid, DocumentFor(user.uid, 5).dump(), Bearer(user.token)), 200);
}

// The standalone server, as an operator runs it.
TEST_F(ServerLifecycleTest, TheStandaloneServerRefusesADamagedDatabaseWithOneLineAndAFailure) {
  const std::filesystem::path program = std::filesystem::path(CAPY_BINARY_DIR) / "backend" / "capybara-backend";
  if (!std::filesystem::exists(program)) {
    GTEST_SKIP() << program << " is not built";
  }
  const std::filesystem::path database = folder.path / "operator.db";
  std::ofstream(database, std::ios::binary) << kNotADatabase;
  std::ofstream(folder.path / "operator.db-wal", std::ios::binary) << "the operator's journal";
  const std::filesystem::path errors = folder.path / "stderr.txt";
  // If the program wrongly keeps serving, timeout ends it after 20 seconds and exits with 124, so
  // the check for 1 fails instead of hanging. Output and errors are kept apart so that the line
  // count below covers stderr alone.
  const std::string command = "timeout 20 '" + program.string() + "' --port 0 --database '" + database.string() +
                              "' 2>'" + errors.string() + "' >/dev/null";
  const int status = std::system(command.c_str());

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string printed = ReadAll(errors);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  EXPECT_NE(printed.find("damaged"), std::string::npos) << printed;
  EXPECT_EQ(ReadAll(database), kNotADatabase);
  EXPECT_EQ(ReadAll(folder.path / "operator.db-wal"), "the operator's journal");
  EXPECT_EQ(FileNames(folder.path), (std::set<std::string>{"operator.db", "operator.db-wal", "stderr.txt"}));
}

// The game embeds the server for one player; an operator's serves many.
TEST_F(ServerLifecycleTest, AnswersOnAsManyWorkerThreadsAsItIsGiven) {
  const int withTwo = ThreadsAddedBy(folder.path / "two.db", 2);
  const int withNine = ThreadsAddedBy(folder.path / "nine.db", 9);
  // Threads that do not depend on the worker count cancel out: 9 - 2 = 7.
  EXPECT_EQ(withNine - withTwo, 7);
  // Allows at most three threads besides the two workers.
  EXPECT_LE(withTwo, 2 + 3);
}

TEST_F(ServerLifecycleTest, TheStandaloneServerTakesOneToAThousandAndTwentyFourWorkers) {
  const std::filesystem::path program = std::filesystem::path(CAPY_BINARY_DIR) / "backend" / "capybara-backend";
  if (!std::filesystem::exists(program)) {
    GTEST_SKIP() << program << " is not built";
  }
  // The nearest numbers outside the range on either side, and a word that is no number. Status 2
  // for a bad argument differs from the 1 that a damaged database gives.
  for (const char* workers : {"0", "1025", "many"}) {
    const std::filesystem::path errors = folder.path / "stderr.txt";
    const std::string command = "timeout 20 '" + program.string() + "' --port 0 --workers " + workers +
                                " --database '" + (folder.path / "operator.db").string() + "' 2>'" + errors.string() +
                                "' >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << workers;
    EXPECT_NE(ReadAll(errors).find("--workers takes 1 to 1024"), std::string::npos) << ReadAll(errors);
  }
}

TEST_F(ServerLifecycleTest, AnsweredWritesAreFlushedToDiskUnlessTheOperatorChoosesOtherwise) {
  StartServer();
  EXPECT_TRUE(server->GetStorage().SyncsEveryCommit());
  server->Stop();

  backend::ServerOptions options;
  options.databasePath = (folder.path / "fast.db").string();
  options.durableWrites = false;
  backend::Server fast(options);
  ASSERT_TRUE(fast.Start());
  EXPECT_FALSE(fast.GetStorage().SyncsEveryCommit());
}

}  // namespace
}  // namespace backend_test
