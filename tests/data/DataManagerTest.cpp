/*
 * Tests the player's record across launches of the app, against a real SQLite store in a folder
 * made for each test. Launch() replaces the engine, so calling it again acts as a restart that
 * finds what the previous run stored. The clock is pinned, which gives login days and seasonal
 * windows fixed answers. Two tests fork a child that saves and then dies, and the parent reopens
 * the store to see what survived. Others plant a damaged record and check both the values loaded
 * and the copy kept in the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "common/GameAssets.h"
#include "common/KilledSaver.h"
#include "data/DataManager.h"
#include "engine/AudioClip.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteLibrary.h"
#include "engine/WallClock.h"
#include "foundation/SoundNames.h"

namespace {

class DataManagerTest : public ::testing::Test {
 protected:
  // The folder, store, assets and clock must all be in place before Launch(), whose manager has
  // its record and catalogues loaded by the time it is returned. The process id and test name keep
  // test processes running side by side apart, and remove_all clears what an earlier process with
  // the same id left behind.
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("capy-data-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::DataFolder::Set(folder);
    engine::KeyValueStore::Open(folder / "prefs.sqlite3");
    UseGameAssets();
    PinClock("2026-12-23T10:00:00");
  }
  // The engine goes first, so that its objects end while the store is still open and the clock
  // still pinned. The folder goes last, once the database file in it is closed.
  void TearDown() override {
    engine.reset();
    engine::KeyValueStore::Close();
    engine::WallClock::Unpin();
    std::filesystem::remove_all(folder);
  }

  // The text must be one that ParseIso accepts, as the result is dereferenced at once.
  static void PinClock(const char* iso) { engine::WallClock::Pin(*engine::WallClock::ParseIso(iso)); }

  // A launch of the app: a fresh engine whose boot creates the data manager.
  DataManager* Launch() {
    // Destroys the old engine before the new one is built. Assigning the new one directly would
    // have both alive for a moment, because make_unique runs before the assignment frees the old.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    auto* object = engine::GameObject::Create("DataManager");
    auto* manager = object->AddComponent<DataManager>();
    return manager;
  }

  std::filesystem::path folder;
  // Replaced by each Launch(), so a manager pointer from an earlier launch must not be used after
  // the next.
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(DataManagerTest, FirstLaunchCountsDayZeroWithTheDefaultOutfit) {
  DataManager* manager = Launch();
  const PlayerData& data = manager->playerData;
  EXPECT_EQ(data.dayLoginCount, 0);
  // Days of the year count from 1: in 2026 the eleven months before December have 334 days, and
  // 334 + 23 = 357.
  EXPECT_EQ(data.lastDayLogin, 357);
  EXPECT_EQ(data.gold, 0);
  EXPECT_EQ(data.PLAYER_SKIN, "cat_1");
  EXPECT_EQ(data.TOFU_SKIN, "tofu_13");
  EXPECT_EQ(data.ACCESSORY_SKIN, "300");
  EXPECT_EQ(data.THEME, "500");
  EXPECT_EQ(data.TOOL, "1000");
  EXPECT_TRUE(manager->cataloguesLoaded) << manager->catalogueError;
  EXPECT_FALSE(manager->itemDatas.empty());
  EXPECT_EQ(manager->spaceChallengeData.size(), 12u);
}

// From 31 December to 1 January the stored day falls from 365 to 1. Counting must therefore react
// to a different day, not to a larger one. Twelve hours later on the same date adds nothing.
TEST_F(DataManagerTest, LoginDaysCountOncePerCalendarDay) {
  PinClock("2026-12-31T09:00:00");
  Launch()->Save();
  PinClock("2026-12-31T21:00:00");
  DataManager* sameDay = Launch();
  EXPECT_EQ(sameDay->playerData.dayLoginCount, 0);
  sameDay->Save();
  PinClock("2027-01-01T08:00:00");
  DataManager* nextYear = Launch();
  EXPECT_EQ(nextYear->playerData.dayLoginCount, 1);
  EXPECT_EQ(nextYear->playerData.lastDayLogin, 1);
}

// GoldBefore takes the amount held before each write: 0 at the first SetGold(40), 40 at the
// second, and 40 again when 10 is written. The second write changes nothing and still notifies,
// hence two notifications.
TEST_F(DataManagerTest, GoldWritesRememberThePreviousValueAndAlwaysNotify) {
  DataManager* manager = Launch();
  int notifications = 0;
  engine::Subscription listener = manager->onGoldChange.Listen([&] { ++notifications; });
  manager->SetGold(40);
  manager->SetGold(40);
  EXPECT_EQ(manager->GoldBefore, 40);
  EXPECT_EQ(notifications, 2);
  // Resetting the subscription ends the listening, so the next write leaves the counter at 2.
  listener.Reset();
  manager->SetGold(10);
  EXPECT_EQ(notifications, 2);
  EXPECT_EQ(manager->GoldBefore, 40);
}

TEST_F(DataManagerTest, PauseSavesAndAKillWithoutPauseLosesTheRun) {
  // An SQLite connection must not be carried across fork(), so the store is closed first and each
  // process opens its own.
  engine::KeyValueStore::Close();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::KeyValueStore::Open(folder / "prefs.sqlite3");
    DataManager* manager = Launch();
    manager->SetGold(75);
    engine->SendApplicationPause(true);
    // This amount must not survive. _exit skips destructors and exit handlers, so after the pause
    // saved 75 nothing gets another chance to write.
    manager->SetGold(500);
    ::_exit(0);  // killed from the foreground: nothing else reaches the disk
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Tells a child that ran to its end from one that crashed on the way, which would make the
  // loaded gold meaningless.
  ASSERT_TRUE(WIFEXITED(status));
  engine::KeyValueStore::Open(folder / "prefs.sqlite3");
  EXPECT_EQ(Launch()->playerData.gold, 75);
}

TEST_F(DataManagerTest, RecordKilledWhileSavingLoadsWithTheOldOrTheNewGold) {
  KilledSaver saver;
  // The fixed seed gives the same series of kill delays in each run of the test.
  std::mt19937 random(20240611);
  std::vector<std::string> errors;
  auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  int expectedGold = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // Closes the store that SetUp opened, or the one the previous round reopened, so that the fork
    // happens without a connection.
    engine::KeyValueStore::Close();
    DataManager* saving = nullptr;
    // Both lambdas run only in the child. The parent's saving stays null, and the parent learns of
    // progress through the saver's shared memory.
    auto openStore = [&] {
      engine::KeyValueStore::Open(folder / "prefs.sqlite3");
      saving = Launch();
    };
    auto save = [&](int gold) {
      saving->SetGold(gold);
      saving->Save();
    };
    // An ASSERT inside SaveUntilKilled only leaves that method; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(saver.SaveUntilKilled(expectedGold, random, openStore, save));

    engine::KeyValueStore::Open(folder / "prefs.sqlite3");
    int gold = Launch()->playerData.gold;
    int saved = saver.saved();
    int attempted = saver.attempted();
    // The kill can land after the store took the number but before saved was raised. With saved at
    // 41 and attempted at 42, both 41 and 42 are right, and anything else is a lost or torn
    // record.
    EXPECT_TRUE(gold == saved || gold == attempted)
        << gold << " after saving " << saved << ", killed saving " << attempted;
    // The next round goes on from what was loaded, so the numbers keep growing and an old amount
    // cannot pass for a new one.
    expectedGold = gold;
  }
  engine::Log::SetObserver(previous);
  EXPECT_TRUE(errors.empty()) << errors.front();
  // A record or store set aside as damaged would show up as an extra file, even if the gold
  // happened to be right.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
    EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
  }
}

TEST_F(DataManagerTest, UnreadableRecordIsKeptBesideTheStoreAndAFreshOneUsed) {
  // The text breaks off inside the object, so no member can be recovered and the whole record
  // falls back to defaults.
  engine::KeyValueStore::SetString(DataManager::kPlayerDataKey, "{\"gold\": 12,");
  engine::KeyValueStore::Save();
  std::vector<std::string> errors;
  auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  DataManager* manager = Launch();
  engine::Log::SetObserver(previous);
  EXPECT_EQ(manager->playerData.gold, 0);
  ASSERT_EQ(errors.size(), 1u);
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    if (entry.path().filename().string().rfind("PlayerData.unreadable-", 0) != 0) continue;
    std::ifstream file(entry.path());
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    kept = text == "{\"gold\": 12,";
  }
  EXPECT_TRUE(kept);
}

// The texts kept beside the store as unreadable records.
std::vector<std::string> KeptRecords(const std::filesystem::path& folder) {
  // Reads in binary so that the bytes compare exactly. A directory is listed in no particular
  // order, so callers expecting several copies must sort.
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("PlayerData.unreadable-", 0) != 0) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    kept.emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  return kept;
}

// A record with one bad member keeps everything else, tells it in one line and keeps the
// stored text beside the store before the next save overwrites it.
TEST_F(DataManagerTest, ARecordWithOneBadMemberKeepsTheRestWithOneLineAndACopy) {
  struct Case {
    const char* text;
    int gold;
    int highScore;
    const char* named;
  };
  // The byte 0xFF occurs nowhere in valid UTF-8, so the first nickname is unreadable while the
  // gold beside it is kept. A bad member falls back to its default: nickname to "Capybara", gold
  // to 0.
  const Case cases[] = {
      {"{\"gold\":20,\"nickname\":\"Capy\xFF\",\"highScore\":7}", 20, 7, "nickname"},
      {R"({"gold":-5,"highScore":7})", 0, 7, "gold is negative"},
      {R"({"gold":1e300,"highScore":7})", 0, 7, "gold is out of range"},
  };
  // The clock stands still, so every copy is made in the same second; none replaces another.
  std::vector<std::string> keptSoFar;
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    engine::KeyValueStore::SetString(DataManager::kPlayerDataKey, testCase.text);
    engine::KeyValueStore::Save();
    std::vector<std::string> errors;
    auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) errors.emplace_back(line);
    });
    DataManager* manager = Launch();
    engine::Log::SetObserver(previous);
    EXPECT_EQ(manager->playerData.gold, testCase.gold);
    EXPECT_EQ(manager->playerData.highScore, testCase.highScore);
    EXPECT_EQ(manager->playerData.nickname, "Capybara");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(testCase.named), std::string::npos) << errors[0];
    // Copies from earlier cases stay in the folder, so the third case expects three files. Both
    // lists are sorted before comparing, as the directory order says nothing about age.
    keptSoFar.push_back(testCase.text);
    std::vector<std::string> kept = KeptRecords(folder);
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = keptSoFar;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
  }
}

// Another writer may have stored the record as bytes rather than text.
TEST_F(DataManagerTest, ARecordStoredAsBytesIsReadOrKeptBesideTheStore) {
  // Writes the record through SQLite itself, bound as a blob, since the test needs a column type
  // other than text. The store is closed meanwhile and reopened afterwards, so that it meets the
  // row as another program left it.
  auto storeBytes = [&](const std::string& bytes) {
    engine::KeyValueStore::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES ('PlayerData', ?1)", -1, &statement,
                       nullptr);
    sqlite3_bind_blob(statement, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    engine::KeyValueStore::Open(folder / "prefs.sqlite3");
  };
  storeBytes(R"({"gold":20})");
  EXPECT_EQ(Launch()->playerData.gold, 20);
  EXPECT_TRUE(KeptRecords(folder).empty());

  // The length is given because the first byte is zero; without it the string would end there and
  // be empty.
  const std::string binary("\x00\x01gold\xFF\x80", 8);
  storeBytes(binary);
  std::vector<std::string> errors;
  auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  DataManager* manager = Launch();
  engine::Log::SetObserver(previous);
  EXPECT_EQ(manager->playerData.gold, 0);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(KeptRecords(folder), std::vector<std::string>{binary});
}

TEST_F(DataManagerTest, TrackGameEventRaisesBestAndAddsTotals) {
  DataManager* manager = Launch();
  manager->playerData.playerEventDatas = {{EventType::TotalScore, 80}, {EventType::HighScore, 80}};
  // HighScore keeps the larger of 80 and 50, while TotalScore adds up to 80 + 50 = 130. Entries
  // are found by their type, not by their position.
  manager->TrackGameEvent(EventType::HighScore, 50);
  manager->TrackGameEvent(EventType::TotalScore, 50);
  EXPECT_EQ(manager->playerData.playerEventDatas[0].value, 130);
  EXPECT_EQ(manager->playerData.playerEventDatas[1].value, 80);
  manager->playerData.playerEventDatas = {{EventType::TotalScore, 5}};
  // With no HighScore entry in the list, the event must leave the TotalScore entry at 5.
  manager->TrackGameEvent(EventType::HighScore, 50);
  EXPECT_EQ(manager->playerData.playerEventDatas[0].value, 5);
}

TEST_F(DataManagerTest, SeasonalWindowsFollowTheCurrentYear) {
  DataManager* manager = Launch();
  // tm_mon counts from 0, so 9 is October, and tm_year counts from 1900. At the pinned date of 23
  // December 2026 the Halloween window is still open, and the Christmas window is one that ended
  // in 2025.
  std::tm start = engine::WallClock::ToLocal(manager->halloweenStartTime);
  std::tm christmasEnd = engine::WallClock::ToLocal(manager->christmasEndTime);
  EXPECT_EQ(start.tm_year + 1900, 2026);
  EXPECT_EQ(start.tm_mon, 9);
  EXPECT_EQ(start.tm_mday, 1);
  EXPECT_EQ(christmasEnd.tm_year + 1900, 2025);
  auto now = std::chrono::time_point_cast<std::chrono::seconds>(engine::WallClock::Now());
  EXPECT_LT(manager->christmasEndTime, now);
  EXPECT_GT(manager->halloweenEndTime, now);
}

TEST_F(DataManagerTest, EverySoundCueHasAClipKeyedByItsName) {
  DataManager* manager = Launch();
  for (const std::string& name : sound_names::AllClipNames()) {
    auto clip = manager->audioClips.find(name);
    ASSERT_NE(clip, manager->audioClips.end()) << name;
    // Looks at the clip itself, so that a clip filed under another cue's name is caught.
    EXPECT_EQ(clip->second->name(), name);
  }
}

TEST_F(DataManagerTest, MissingCatalogueStopsLoadingWithAnErrorNamingIt) {
  std::filesystem::path assets = folder / "assets";
  std::filesystem::create_directories(assets);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // launch. An empty array is a valid catalogue; loading gets past the items and stops at the
  // shop, the first one absent.
  std::ofstream(assets / "ItemData.json") << "[]";
  engine::Resources::SetRoot(assets);
  DataManager* manager = Launch();
  EXPECT_FALSE(manager->cataloguesLoaded);
  EXPECT_NE(manager->catalogueError.find("ShopData"), std::string::npos);
}

}  // namespace
