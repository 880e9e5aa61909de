#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/DataFolder.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

constexpr const char* kChildStoreVariable = "CAPY_KV_CHILD_STORE";

fs::path UniqueTempFolder(const std::string& prefix) {
  static std::atomic<int> counter{0};
  std::random_device entropy;
  fs::path folder = fs::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(counter++) + "-" + std::to_string(entropy()));
  fs::create_directories(folder);
  return folder;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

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
    previousObserver_ = engine::Log::SetObserver([this](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) errors_.emplace_back(line);
    });
  }

  void TearDown() override {
    KeyValueStore::Close();
    engine::Log::SetObserver(std::move(previousObserver_));
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void Reopen() {
    KeyValueStore::Close();
    KeyValueStore::Open(file_);
  }

  // A healthy store file with enough values to span several pages.
  std::string HealthyStoreBytes() {
    KeyValueStore::Open(file_);
    for (int i = 0; i < 200; ++i) KeyValueStore::SetString("key" + std::to_string(i), std::string(100, 'v'));
    EXPECT_TRUE(KeyValueStore::Save());
    KeyValueStore::Close();
    return ReadBytes(file_);
  }

  fs::path folder_;
  fs::path file_;
  std::vector<std::string> errors_;
  engine::Log::Observer previousObserver_;
};

TEST_F(KeyValueStoreTest, SavedValuesOfEveryKindAreReadBackAfterReopening) {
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
  EXPECT_EQ(KeyValueStore::GetFloat("volume"), 0.35f);
  EXPECT_TRUE(errors_.empty());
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
  KeyValueStore::DeleteKey("a");
  ASSERT_TRUE(KeyValueStore::Save());
  Reopen();
  EXPECT_FALSE(KeyValueStore::HasKey("a"));
  EXPECT_EQ(KeyValueStore::GetString("b"), "2");

  KeyValueStore::DeleteAll();
  KeyValueStore::SetString("c", "3");
  ASSERT_TRUE(KeyValueStore::Save());
  Reopen();
  EXPECT_FALSE(KeyValueStore::HasKey("b"));
  EXPECT_EQ(KeyValueStore::GetString("c"), "3");
}

TEST_F(KeyValueStoreTest, ClosingSavesPendingChanges) {
  KeyValueStore::Open(file_);
  KeyValueStore::SetInt("floor", 3);
  Reopen();
  EXPECT_EQ(KeyValueStore::GetInt("floor"), 3);
}

TEST_F(KeyValueStoreTest, NaNIsRefusedAndTheOldValueKept) {
  KeyValueStore::Open(file_);
  KeyValueStore::SetFloat("speed", 2.0f);
  KeyValueStore::SetFloat("speed", std::nanf(""));
  EXPECT_EQ(KeyValueStore::GetFloat("speed"), 2.0f);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_TRUE(KeyValueStore::Save());
}

// Runs this test binary again as a second process that runs one of the child tests below
// on the store.
int RunChild(const char* childTest, const fs::path& store) {
  setenv(kChildStoreVariable, store.c_str(), 1);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = std::string("--gtest_filter=KeyValueStoreChildProcess.") + childTest;
  char* arguments[] = {self.data(), filter.data(), nullptr};
  pid_t child = 0;
  int spawned = posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environ);
  unsetenv(kChildStoreVariable);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(KeyValueStoreTest, AnotherProcessReadsSavedValuesButNotUnsavedOnes) {
  KeyValueStore::Open(file_);
  KeyValueStore::SetString("saved", "yes");
  ASSERT_TRUE(KeyValueStore::Save());
  KeyValueStore::SetString("unsaved", "no");

  EXPECT_EQ(RunChild("ReadsWhatTheParentSaved", file_), 0);
}

TEST_F(KeyValueStoreTest, ValuesSavedByAProcessThatDiesWithoutClosingSurvive) {
  ASSERT_EQ(RunChild("SavesAndDiesWithoutClosing", file_), 0);

  KeyValueStore::Open(file_);
  EXPECT_EQ(KeyValueStore::GetInt("saved"), 42);
  EXPECT_FALSE(KeyValueStore::HasKey("unsaved"));
  EXPECT_TRUE(errors_.empty());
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
  std::_Exit(saved && KeyValueStore::IsOpen() ? 0 : 1);
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsTakenAsAFreshStore) {
  WriteBytes(file_, "");
  KeyValueStore::Open(file_);
  EXPECT_TRUE(KeyValueStore::IsOpen());
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(MovedAside(folder_).empty());
}

enum class Damage { RandomBytes, ZeroedPages, Truncated, ForeignTable };

struct DamageCase {
  const char* name;
  Damage damage;
};

void PrintTo(const DamageCase& damageCase, std::ostream* out) { *out << damageCase.name; }

class DamagedStoreTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamageCase> {
 protected:
  std::string MakeDamagedFile() {
    switch (GetParam().damage) {
      case Damage::RandomBytes: {
        std::mt19937 generator(42);
        std::string bytes(8192, '\0');
        for (char& byte : bytes) byte = static_cast<char>(generator());
        WriteBytes(file_, bytes);
        WriteBytes(fs::path(file_.string() + "-wal"), "stale journal");
        return bytes;
      }
      case Damage::ZeroedPages: {
        std::string bytes = HealthyStoreBytes();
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
      case Damage::ForeignTable: {
        sqlite3* db = nullptr;
        sqlite3_open(file_.c_str(), &db);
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
  errors_.clear();

  KeyValueStore::Open(file_);

  std::vector<fs::path> moved = MovedAside(folder_);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadBytes(moved[0]), original);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(file_.string()), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find(moved[0].string()), std::string::npos) << errors_[0];
  if (GetParam().damage == Damage::RandomBytes) {
    EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), "stale journal");
  }

  EXPECT_TRUE(KeyValueStore::IsOpen());
  EXPECT_FALSE(KeyValueStore::HasKey("key1"));
  KeyValueStore::SetString("after", "works");
  ASSERT_TRUE(KeyValueStore::Save());
  Reopen();
  EXPECT_EQ(KeyValueStore::GetString("after"), "works");
  EXPECT_EQ(errors_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest,
                         ::testing::Values(DamageCase{"RandomBytes", Damage::RandomBytes},
                                           DamageCase{"ZeroedPages", Damage::ZeroedPages},
                                           DamageCase{"Truncated", Damage::Truncated},
                                           DamageCase{"ForeignTable", Damage::ForeignTable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, ADirectoryInPlaceOfTheFileIsMovedAside) {
  fs::create_directories(file_);
  WriteBytes(file_ / "inside.txt", "kept");

  KeyValueStore::Open(file_);

  std::vector<fs::path> moved = MovedAside(folder_);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadBytes(moved[0] / "inside.txt"), "kept");
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_TRUE(KeyValueStore::IsOpen());
}

TEST_F(KeyValueStoreTest, AStoreThatCanNeitherOpenNorMoveKeepsValuesInMemory) {
  fs::path unreachable = folder_ / "no-such-folder" / "prefs.sqlite3";

  KeyValueStore::Open(unreachable);

  EXPECT_FALSE(KeyValueStore::IsOpen());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(unreachable.string()), std::string::npos) << errors_[0];
  KeyValueStore::SetInt("gold", 5);
  EXPECT_EQ(KeyValueStore::GetInt("gold"), 5);
  EXPECT_FALSE(KeyValueStore::Save());
  EXPECT_EQ(errors_.size(), 1u);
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
  std::string saved = previous != nullptr ? previous : "";
  setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  EXPECT_EQ(engine::DataFolder::DefaultPath(), folder_ / "capybara-tofu");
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
    errors_.clear();
    EXPECT_EQ(engine::DataFolder::FileNamed(name), std::nullopt) << name;
    EXPECT_EQ(errors_.size(), 1u) << name;
  }
  engine::DataFolder::Reset();
}

}  // namespace
