/*
 * Tests a key-value store kept in an SQLite file, and the data folder it lives in, through their
 * static interfaces. The fixture gives a test its own temporary folder and a log capture, and most
 * store tests save, close and reopen so that values must come back from disk. What one process
 * cannot show runs in a second one: the test binary is spawned again for sharing and sudden death,
 * and forked for full, read-only or forbidden disks. Throughout, an unusable file must be reported
 * in a single log line, and only a damaged one moved aside.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "common/LogLines.h"
#include "engine/AppFolderName.h"
#include "engine/DataFolder.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

// Passed to posix_spawn so that the child inherits the variable set just before the spawn.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

// Carries the store's path to the spawned process; while it is unset the child tests skip
// themselves.
constexpr const char* kChildStoreVariable = "CAPY_KV_CHILD_STORE";

// The process id keeps parallel runs apart, the counter separates calls within one process, and
// the random number guards against folders left by an earlier run that had the same id.
fs::path UniqueTempFolder(const std::string& prefix) {
  static std::atomic<int> counter{0};
  std::random_device entropy;
  fs::path folder = fs::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(counter++) + "-" + std::to_string(entropy()));
  fs::create_directories(folder);
  return folder;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Leaves out the -wal and -shm companions, so a store moved aside together with its journal still
// counts as one.
std::vector<fs::path> MovedAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = UniqueTempFolder("capy-kv");
    file_ = folder_ / "prefs.sqlite3";
  }

  void TearDown() override {
    // The store is static and outlives the fixture, so it is closed before its folder goes;
    // otherwise the next test would start with this one's store open.
    KeyValueStore::Close();
    // The overload with an error code does not throw, so a failed clean-up does not fail the test.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Closing first drops what is held in memory, so later reads show what reached the file. Closing
  // also saves pending changes, so a test of Save() itself must check its result beforehand.
  void Reopen() {
    KeyValueStore::Close();
    KeyValueStore::Open(file_);
  }

  // A healthy store file with enough values to span several pages.
  std::string HealthyStoreBytes() {
    KeyValueStore::Open(file_);
    // These are 20,000 bytes of values alone, well past the first 4096 bytes that the zeroed-pages
    // case leaves whole.
    for (int i = 0; i < 200; ++i) KeyValueStore::SetString("key" + std::to_string(i), std::string(100, 'v'));
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(KeyValueStore::Save());
    KeyValueStore::Close();
    return ReadBytes(file_);
  }

  fs::path folder_;
  fs::path file_;
  LogLines log_;
};

TEST_F(KeyValueStoreTest, SavedValuesOfEveryKindAreReadBackAfterReopening) {
  // The zero byte is added as a character because a literal converted to std::string would end at
  // it. It checks that text is stored by length, and the four escaped bytes that UTF-8 beyond
  // ASCII survives.
  const std::string text = std::string("gold \xF0\x9F\x8D\xA6 with a ") + '\0' + " inside";
  KeyValueStore::Open(file_);
  KeyValueStore::SetString("PlayerData", text);
  KeyValueStore::SetInt("lowest", std::numeric_limits<int>::min());
  KeyValueStore::SetInt("highest", std::numeric_limits<int>::max());
  KeyValueStore::SetFloat("volume", 0.35f);
  ASSERT_TRUE(KeyValueStore::Save());

  Reopen();

  EXPECT_TRUE(KeyValueStore::IsOpen());
  EXPECT_EQ(KeyValueStore::GetString("PlayerData"), text);
  EXPECT_EQ(KeyValueStore::GetInt("lowest"), std::numeric_limits<int>::min());
  EXPECT_EQ(KeyValueStore::GetInt("highest"), std::numeric_limits<int>::max());
  // Exact equality is meant: 0.35f has to come back as the same float, without rounding through
  // text.
  EXPECT_EQ(KeyValueStore::GetFloat("volume"), 0.35f);
  EXPECT_TRUE(log_.errors().empty());
}

TEST_F(KeyValueStoreTest, MissingKeysAndKeysOfAnotherKindReadAsTheDefault) {
  KeyValueStore::Open(file_);
  KeyValueStore::SetString("name", "capy");

  EXPECT_EQ(KeyValueStore::GetString("absent", "fallback"), "fallback");
  EXPECT_EQ(KeyValueStore::GetInt("name", 7), 7);
  EXPECT_EQ(KeyValueStore::GetFloat("name", 1.5f), 1.5f);
  EXPECT_FALSE(KeyValueStore::HasKey("absent"));
  EXPECT_TRUE(KeyValueStore::HasKey("name"));
}

TEST_F(KeyValueStoreTest, DeletionsReachTheFileOnSave) {
  KeyValueStore::Open(file_);
  KeyValueStore::SetString("a", "1");
  KeyValueStore::SetString("b", "2");
  ASSERT_TRUE(KeyValueStore::Save());
  // The key is already in the file from the first save, so forgetting it in memory would not be
  // enough.
  KeyValueStore::DeleteKey("a");
  ASSERT_TRUE(KeyValueStore::Save());
  Reopen();
  EXPECT_FALSE(KeyValueStore::HasKey("a"));
  EXPECT_EQ(KeyValueStore::GetString("b"), "2");

  KeyValueStore::DeleteAll();
  // Set after DeleteAll and before the save, so the wipe must not take the newer value with it.
  KeyValueStore::SetString("c", "3");
  ASSERT_TRUE(KeyValueStore::Save());
  Reopen();
  EXPECT_FALSE(KeyValueStore::HasKey("b"));
  EXPECT_EQ(KeyValueStore::GetString("c"), "3");
}

TEST_F(KeyValueStoreTest, ClosingSavesPendingChanges) {
  KeyValueStore::Open(file_);
  KeyValueStore::SetInt("floor", 3);
  // Save() is not called; only the Close() inside Reopen() can have written the value.
  Reopen();
  EXPECT_EQ(KeyValueStore::GetInt("floor"), 3);
}

TEST_F(KeyValueStoreTest, NaNIsRefusedAndTheOldValueKept) {
  KeyValueStore::Open(file_);
  KeyValueStore::SetFloat("speed", 2.0f);
  KeyValueStore::SetFloat("speed", std::nanf(""));
  EXPECT_EQ(KeyValueStore::GetFloat("speed"), 2.0f);
  EXPECT_EQ(log_.errors().size(), 1u);
  // The refused value must not linger as a pending change that makes later saves fail.
  EXPECT_TRUE(KeyValueStore::Save());
}

// Runs this test binary again as a second process that runs one of the child tests below
// on the store.
int RunChild(const char* childTest, const fs::path& store) {
  // Set only around the spawn, so the child tests still skip when this process reaches them
  // itself.
  setenv(kChildStoreVariable, store.c_str(), 1);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = std::string("--gtest_filter=KeyValueStoreChildProcess.") + childTest;
  // posix_spawn wants writable strings and a null pointer at the end; self and filter own the
  // characters and live until the call is done.
  char* arguments[] = {self.data(), filter.data(), nullptr};
  pid_t child = 0;
  int spawned = posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environ);
  unsetenv(kChildStoreVariable);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  // The exit code is 0 when the child's test passed. A failed spawn, a failed wait and death by a
  // signal all give -1, so callers need only compare with 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(KeyValueStoreTest, AnotherProcessReadsSavedValuesButNotUnsavedOnes) {
  KeyValueStore::Open(file_);
  KeyValueStore::SetString("saved", "yes");
  ASSERT_TRUE(KeyValueStore::Save());
  KeyValueStore::SetString("unsaved", "no");

  // The parent still has the store open here, so this also shows that an open store does not lock
  // out a reader.
  EXPECT_EQ(RunChild("ReadsWhatTheParentSaved", file_), 0);
}

TEST_F(KeyValueStoreTest, ValuesSavedByAProcessThatDiesWithoutClosingSurvive) {
  ASSERT_EQ(RunChild("SavesAndDiesWithoutClosing", file_), 0);

  KeyValueStore::Open(file_);
  EXPECT_EQ(KeyValueStore::GetInt("saved"), 42);
  EXPECT_FALSE(KeyValueStore::HasKey("unsaved"));
  EXPECT_TRUE(log_.errors().empty());
}

// The second-process halves of the tests above; they do nothing in an ordinary run.
const char* ChildStore() { return std::getenv(kChildStoreVariable); }

TEST(KeyValueStoreChildProcess, ReadsWhatTheParentSaved) {
  if (ChildStore() == nullptr) GTEST_SKIP() << "runs only as the second process of a store test";
  KeyValueStore::Open(ChildStore());
  EXPECT_TRUE(KeyValueStore::IsOpen());
  EXPECT_EQ(KeyValueStore::GetString("saved"), "yes");
  EXPECT_FALSE(KeyValueStore::HasKey("unsaved"));
  KeyValueStore::Close();
}

TEST(KeyValueStoreChildProcess, SavesAndDiesWithoutClosing) {
  if (ChildStore() == nullptr) GTEST_SKIP() << "runs only as the second process of a store test";
  KeyValueStore::Open(ChildStore());
  KeyValueStore::SetInt("saved", 42);
  bool saved = KeyValueStore::Save();
  KeyValueStore::SetInt("unsaved", 1);
  // _Exit ends the process without destructors or test teardown, so nothing closes the store or
  // saves the second value. GoogleTest gets no chance to report either, so the exit code carries
  // the result.
  std::_Exit(saved && KeyValueStore::IsOpen() ? 0 : 1);
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsTakenAsAFreshStore) {
  // SQLite itself accepts a zero-length file as an empty database, so nothing is damaged here.
  WriteBytes(file_, "");
  KeyValueStore::Open(file_);
  EXPECT_TRUE(KeyValueStore::IsOpen());
  EXPECT_TRUE(log_.errors().empty());
  EXPECT_TRUE(MovedAside(folder_).empty());
}

enum class Damage { RandomBytes, ZeroedPages, Truncated, ForeignTable, WrongFreelistCount };

struct DamageCase {
  const char* name;
  Damage damage;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const DamageCase& damageCase, std::ostream* out) { *out << damageCase.name; }

class DamagedStoreTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamageCase> {
 protected:
  // Returns the exact bytes left in the file, which the test later compares with the file that was
  // moved aside.
  std::string MakeDamagedFile() {
    switch (GetParam().damage) {
      case Damage::RandomBytes: {
        // The fixed seed gives the same bytes on every run.
        std::mt19937 generator(42);
        std::string bytes(8192, '\0');
        for (char& byte : bytes) byte = static_cast<char>(generator());
        WriteBytes(file_, bytes);
        // A journal beside the store has to move with it; left behind, it would lie next to the
        // fresh store under the matching name.
        WriteBytes(fs::path(file_.string() + "-wal"), "stale journal");
        return bytes;
      }
      case Damage::ZeroedPages: {
        std::string bytes = HealthyStoreBytes();
        // The first 4096 bytes stay whole, SQLite's header among them, so the file still looks
        // like a database at its start.
        std::fill(bytes.begin() + 4096, bytes.end(), '\0');
        WriteBytes(file_, bytes);
        return bytes;
      }
      case Damage::Truncated: {
        std::string bytes = HealthyStoreBytes();
        bytes.resize(bytes.size() / 2);
        WriteBytes(file_, bytes);
        return bytes;
      }
      case Damage::WrongFreelistCount: {
        // Opens, but the integrity check finds it: its verdict spans lines.
        std::string bytes = HealthyStoreBytes();
        // Bytes 36 to 39 of an SQLite header hold the number of free pages, highest byte first, so
        // this changes the lowest byte of that count and leaves the pages themselves alone.
        bytes[39] = 5;
        WriteBytes(file_, bytes);
        return bytes;
      }
      case Damage::ForeignTable: {
        sqlite3* db = nullptr;
        sqlite3_open(file_.c_str(), &db);
        // A sound SQLite file whose prefs table has the wrong columns: the damage is in the
        // schema, not in the bytes.
        sqlite3_exec(db, "CREATE TABLE prefs (something INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return ReadBytes(file_);
      }
    }
    return {};
  }
};

TEST_P(DamagedStoreTest, IsMovedAsideWithOneErrorLineAndAFreshStoreIsUsed) {
  const std::string original = MakeDamagedFile();
  // Making the file may have opened and closed a healthy store; only lines from opening the
  // damaged one should count.
  log_.Clear();

  KeyValueStore::Open(file_);

  std::vector<fs::path> moved = MovedAside(folder_);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadBytes(moved[0]), original);
  ASSERT_EQ(log_.errors().size(), 1u);
  EXPECT_NE(log_.errors()[0].find(file_.string()), std::string::npos) << log_.errors()[0];
  EXPECT_NE(log_.errors()[0].find(moved[0].string()), std::string::npos) << log_.errors()[0];
  EXPECT_EQ(log_.errors()[0].find('\n'), std::string::npos) << "one line: " << log_.errors()[0];
  if (GetParam().damage == Damage::RandomBytes) {
    EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), "stale journal");
  }

  EXPECT_TRUE(KeyValueStore::IsOpen());
  // The healthy stores held key1, so this shows that the replacement starts empty.
  EXPECT_FALSE(KeyValueStore::HasKey("key1"));
  KeyValueStore::SetString("after", "works");
  ASSERT_TRUE(KeyValueStore::Save());
  Reopen();
  EXPECT_EQ(KeyValueStore::GetString("after"), "works");
  // Still the one line from the first opening: the fresh store reopens without complaint.
  EXPECT_EQ(log_.errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest,
                         ::testing::Values(DamageCase{"RandomBytes", Damage::RandomBytes},
                                           DamageCase{"ZeroedPages", Damage::ZeroedPages},
                                           DamageCase{"Truncated", Damage::Truncated},
                                           DamageCase{"ForeignTable", Damage::ForeignTable},
                                           DamageCase{"WrongFreelistCount", Damage::WrongFreelistCount}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, ADirectoryInPlaceOfTheFileIsMovedAside) {
  fs::create_directories(file_);
  WriteBytes(file_ / "inside.txt", "kept");

  KeyValueStore::Open(file_);

  std::vector<fs::path> moved = MovedAside(folder_);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadBytes(moved[0] / "inside.txt"), "kept");
  EXPECT_EQ(log_.errors().size(), 1u);
  EXPECT_TRUE(KeyValueStore::IsOpen());
}

TEST_F(KeyValueStoreTest, AStoreThatCanNeitherOpenNorMoveKeepsValuesInMemory) {
  // The parent folder does not exist, so SQLite cannot create the file and there is nothing to
  // move aside.
  fs::path unreachable = folder_ / "no-such-folder" / "prefs.sqlite3";

  KeyValueStore::Open(unreachable);

  EXPECT_FALSE(KeyValueStore::IsOpen());
  ASSERT_EQ(log_.errors().size(), 1u);
  EXPECT_NE(log_.errors()[0].find(unreachable.string()), std::string::npos) << log_.errors()[0];
  KeyValueStore::SetInt("gold", 5);
  EXPECT_EQ(KeyValueStore::GetInt("gold"), 5);
  // Save() reports the failure by its result but adds no second line to the log, as the next check
  // shows.
  EXPECT_FALSE(KeyValueStore::Save());
  EXPECT_EQ(log_.errors().size(), 1u);
}

// ---------------------------------------------------------------- faults of the disk

// Runs body in a child process prepared first by prepare (false: it cannot be, and the
// test is skipped). The child's failed expectations are printed there and fail the test
// here.
constexpr int kChildSkipped = 77;

// Forking lets body use the test's own variables, but as copies: what it changes in memory is lost
// to the parent, and only files and the exit code come back.
template <typename Prepare, typename Body>
void RunInChild(const char* needs, Prepare prepare, Body body) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::cout.flush();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!prepare()) std::_Exit(kChildSkipped);
    body();
    // A failed ASSERT leaves only body, so the store is closed here either way, and anything
    // Close() does is finished before the exit code is worked out.
    KeyValueStore::Close();
    std::cout.flush();
    // _Exit keeps the child from going on with the parent's remaining tests or running the
    // fixture's teardown, which would delete the folder the parent still uses.
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died";
  // The skip returns from this helper only; statements after the call in the test still run.
  if (WEXITSTATUS(status) == kChildSkipped) GTEST_SKIP() << "needs " << needs;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's failures above";
}

// folder becomes a small disk of the child's own: a tmpfs in a private mount namespace.
template <typename Body>
void RunOnSmallDisk(const fs::path& folder, Body body) {
  auto mountDisk = [&] {
    // The order matters: a mount table of its own first, then private propagation from the root
    // down, and only then the tmpfs, so that the mount does not show up outside the child. It
    // disappears together with the child's namespace.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0777") == 0;
  };
  RunInChild("root and a private mount namespace for a small disk", mountDisk, body);
}

// File permissions hold for the child: root gives up its rights first.
template <typename Body>
void RunAsOrdinaryUser(Body body) {
  auto dropRoot = [] {
    constexpr uid_t kNobody = 65534;
    // The group goes first, because a process that has given up root may no longer change it. A
    // process that is not root to begin with has nothing to give up.
    return ::geteuid() != 0 || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
  };
  RunInChild("an ordinary user to run as", dropRoot, body);
}

// Fills the disk holding folder up to `leftBytes` free bytes.
fs::path FillDisk(const fs::path& folder, std::size_t leftBytes) {
  fs::path filler = folder / "filler";
  {
    std::ofstream out(filler, std::ios::binary);
    std::string block(4096, 'x');
    // Writes until the stream fails, which on a full disk is the expected end. The enclosing block
    // then closes the file before it is resized.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  // Shrinking the filler frees the space again: 200 KiB with 8 KiB to leave becomes 192 KiB. Sizes
  // are unsigned, so a filler smaller than leftBytes is cut to 0 instead of wrapping round.
  fs::resize_file(filler, fs::file_size(filler) > leftBytes ? fs::file_size(filler) - leftBytes : 0);
  return filler;
}

TEST_F(KeyValueStoreTest, AFullDiskAtOpeningKeepsTheStoreAndItsValuesAndSavesOnceThereIsSpace) {
  RunOnSmallDisk(folder_, [&] {
    KeyValueStore::Open(file_);
    KeyValueStore::SetString("PlayerData", "{\"gold\":20}");
    ASSERT_TRUE(KeyValueStore::Save());
    KeyValueStore::Close();
    fs::path filler = FillDisk(folder_, 8 * 1024);
    log_.Clear();

    KeyValueStore::Open(file_);
    EXPECT_EQ(KeyValueStore::GetString("PlayerData"), "{\"gold\":20}");
    KeyValueStore::SetString("PlayerData", "{\"gold\":32}");
    EXPECT_FALSE(KeyValueStore::Save());
    // The second failure must stay silent: the log check below allows one line for both.
    EXPECT_FALSE(KeyValueStore::Save());
    EXPECT_TRUE(MovedAside(folder_).empty());
    ASSERT_EQ(log_.errors().size(), 1u);
    EXPECT_NE(log_.errors()[0].find("cannot save: disk full"), std::string::npos) << log_.errors()[0];

    fs::remove(filler);
    // Nothing is set again before this save, so the failed ones must have kept the change pending.
    EXPECT_TRUE(KeyValueStore::Save());
    Reopen();
    EXPECT_EQ(KeyValueStore::GetString("PlayerData"), "{\"gold\":32}");
    EXPECT_EQ(log_.errors().size(), 1u);
  });
}

TEST_F(KeyValueStoreTest, ADiskThatFillsWhilePlayingCostsOneLineAndTheNextSaveWritesTheChanges) {
  RunOnSmallDisk(folder_, [&] {
    KeyValueStore::Open(file_);
    KeyValueStore::SetString("PlayerData", "{\"gold\":20}");
    ASSERT_TRUE(KeyValueStore::Save());
    fs::path filler = FillDisk(folder_, 0);
    log_.Clear();

    // The 20,000 spaces make the value far larger than the one it replaces, so it cannot fit into
    // the space the old one used.
    KeyValueStore::SetString("PlayerData", "{\"gold\":32," + std::string(20000, ' ') + "}");
    EXPECT_FALSE(KeyValueStore::Save());
    EXPECT_FALSE(KeyValueStore::Save());
    ASSERT_EQ(log_.errors().size(), 1u);
    EXPECT_NE(log_.errors()[0].find("cannot save: disk full"), std::string::npos) << log_.errors()[0];

    fs::remove(filler);
    EXPECT_TRUE(KeyValueStore::Save());
    Reopen();
    // The first 11 characters, up to the comma, are enough to tell the new value from the old.
    EXPECT_EQ(KeyValueStore::GetString("PlayerData").substr(0, 11), "{\"gold\":32,");
    EXPECT_TRUE(MovedAside(folder_).empty());
  });
}

TEST_F(KeyValueStoreTest, AReadOnlyDiskKeepsTheStoreAndItsValuesAndSavesOnceWritable) {
  RunOnSmallDisk(folder_, [&] {
    KeyValueStore::Open(file_);
    KeyValueStore::SetInt("gold", 20);
    ASSERT_TRUE(KeyValueStore::Save());
    // Linux refuses to remount a file system read-only while a file on it is open for writing, so
    // the store is closed first.
    KeyValueStore::Close();
    ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    log_.Clear();

    KeyValueStore::Open(file_);
    EXPECT_EQ(KeyValueStore::GetInt("gold"), 20);
    KeyValueStore::SetInt("gold", 32);
    EXPECT_FALSE(KeyValueStore::Save());
    ASSERT_EQ(log_.errors().size(), 1u);
    EXPECT_NE(log_.errors()[0].find("cannot save: read-only file system"), std::string::npos) << log_.errors()[0];

    ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
    EXPECT_TRUE(KeyValueStore::Save());
    Reopen();
    EXPECT_EQ(KeyValueStore::GetInt("gold"), 32);
    EXPECT_TRUE(MovedAside(folder_).empty());
  });
}

TEST_F(KeyValueStoreTest, AStoreThePlayerMayNotReadIsLeftAsItIsAndNeverWrittenOver) {
  KeyValueStore::Open(file_);
  KeyValueStore::SetInt("gold", 20);
  ASSERT_TRUE(KeyValueStore::Save());
  KeyValueStore::Close();
  const std::string original = ReadBytes(file_);
  fs::permissions(file_, fs::perms::none);
  // Anyone may rename or create files in the folder, so the system would allow the store to be
  // moved or replaced; that it stays is up to KeyValueStore alone.
  fs::permissions(folder_, fs::perms::all);

  RunAsOrdinaryUser([&] {
    KeyValueStore::Open(file_);
    EXPECT_FALSE(KeyValueStore::HasKey("gold"));
    KeyValueStore::SetInt("gold", 0);
    EXPECT_FALSE(KeyValueStore::Save());
    // Closing tries to save pending changes, so it is done before the count to include any line it
    // might log.
    KeyValueStore::Close();
    ASSERT_EQ(log_.errors().size(), 1u);
    EXPECT_NE(log_.errors()[0].find("permission denied"), std::string::npos) << log_.errors()[0];
  });

  // Gives the parent its access back so that it can compare the bytes; this runs whether or not
  // the child was skipped.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadBytes(file_), original);
  EXPECT_TRUE(MovedAside(folder_).empty());
}

TEST_F(KeyValueStoreTest, ADataFolderThatCannotBeMadeIsToldOnce) {
  fs::path blocked = folder_ / "a-file" / "data";
  // A regular file where a parent folder is needed makes creating the data folder fail, even for
  // root.
  WriteBytes(folder_ / "a-file", "");
  engine::DataFolder::Set(blocked);

  engine::DataFolder::Path();
  EXPECT_EQ(engine::DataFolder::FileNamed("ad_id.txt"), std::nullopt);
  engine::DataFolder::Path();
  // The folder setting is global, so it is reset before the assertions, which could leave the test
  // early.
  engine::DataFolder::Reset();

  ASSERT_EQ(log_.errors().size(), 1u);
  EXPECT_NE(log_.errors()[0].find(blocked.string()), std::string::npos) << log_.errors()[0];
}

TEST_F(KeyValueStoreTest, TheStoreLivesInTheChosenDataFolderWhichIsMadeOnDemand) {
  fs::path chosen = folder_ / "data" / "nested";
  engine::DataFolder::Set(chosen);

  KeyValueStore::OpenInDataFolder();
  KeyValueStore::SetString("PlayerData", "{}");
  KeyValueStore::Close();
  engine::DataFolder::Reset();

  EXPECT_TRUE(fs::is_regular_file(chosen / "prefs.sqlite3"));
}

TEST_F(KeyValueStoreTest, TheDefaultDataFolderFollowsXdgDataHome) {
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv; the pointer itself is later used
  // only to tell an unset variable from an empty one.
  std::string saved = previous != nullptr ? previous : "";
  setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  engine::AppFolderName::Set("a-game");
  EXPECT_EQ(engine::DataFolder::DefaultPath(), folder_ / "a-game");
  // The XDG rules call for relative paths to be ignored, so the default must fall back to some
  // absolute path.
  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  EXPECT_TRUE(engine::DataFolder::DefaultPath().is_absolute());
  if (previous != nullptr) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST_F(KeyValueStoreTest, DataFileNamesMustBePlainNames) {
  engine::DataFolder::Set(folder_);
  EXPECT_EQ(engine::DataFolder::FileNamed("prefs.sqlite3"), folder_ / "prefs.sqlite3");
  for (const char* name : {"", ".", "..", "../x", "a/b", "/abs", "a\\b"}) {
    // Cleared for each name, so that every refusal has to log its own single line.
    log_.Clear();
    EXPECT_EQ(engine::DataFolder::FileNamed(name), std::nullopt) << name;
    EXPECT_EQ(log_.errors().size(), 1u) << name;
  }
  engine::DataFolder::Reset();
}

}  // namespace
