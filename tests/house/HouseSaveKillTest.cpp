/*
 * Checks that a house record survives its process being killed in the middle of a save. Each of
 * five rounds hands KilledSaver two callbacks, one that opens the store and launches a house and
 * one that saves a given balance, then reopens the same store and compares what loads with the
 * last finished and the last attempted save. The balance found becomes the starting value of the
 * next round, so the rounds build on one another's file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/GameAssets.h"
#include "common/KilledSaver.h"
#include "common/TestDataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "house/CapyHouseController.h"
#include "house/Floor.h"

namespace {

class HouseSaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = OpenTestDataFolder("capy-house-kill");
    UseGameAssets();
    engine::WallClock::Pin(*engine::WallClock::ParseIso("2026-12-23T10:00:00Z"));
  }
  void TearDown() override {
    engine.reset();
    engine::WallClock::Unpin();
    CloseTestDataFolder(folder);
  }

  // Stands for a restart of the game. A pointer from an earlier launch must not be used
  // afterwards, since the engine it came from is gone.
  CapyHouseController* Launch() {
    // make_unique would build the new engine before the assignment destroyed the old one, so
    // without this reset two would exist at once.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    engine::GameObject* root = engine::GameObject::Create("House");
    // Kept inactive until the three floors are attached, so that the controller is activated with
    // its floors in place.
    root->SetActive(false);
    auto* house = root->AddComponent<CapyHouseController>();
    for (int i = 0; i < 3; ++i) {
      house->floors.emplace_back(engine::GameObject::Create("Floor", root)->AddComponent<Floor>());
    }
    root->SetActive(true);
    return house;
  }

  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(HouseSaveKillTest, AHouseKilledWhileSavingLoadsTheOldOrTheNewRecord) {
  KilledSaver saver;
  std::mt19937 random(20261223);
  std::vector<std::string> errors;
  auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  int expected = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    engine::KeyValueStore::Close();
    // Filled by openStore and used by save, so openStore has to run first and in the same process.
    CapyHouseController* saving = nullptr;
    auto openStore = [&] {
      engine::KeyValueStore::Open(folder / "prefs.sqlite3");
      saving = Launch();
    };
    auto save = [&](int iceCream) {
      saving->capyHouseData.iceCream = iceCream;
      // Every floor changes with the balance: a torn record would not match.
      for (FloorData& floor : saving->capyHouseData.floorsData) floor.unlockedFurnitures.assign(1, iceCream);
      saving->SaveData();
    };
    ASSERT_NO_FATAL_FAILURE(saver.SaveUntilKilled(expected, random, openStore, save));

    engine::KeyValueStore::Open(folder / "prefs.sqlite3");
    CapyHouseController* house = Launch();
    int iceCream = house->IceCream();
    // If 7 was saved and the kill came while saving 8, then 7 and 8 are both right and nothing
    // else is.
    EXPECT_TRUE(iceCream == saver.saved() || iceCream == saver.attempted())
        << iceCream << " after saving " << saver.saved() << ", killed saving " << saver.attempted();
    for (const FloorData& floor : house->capyHouseData.floorsData) {
      EXPECT_EQ(floor.unlockedFurnitures, std::vector<int>{iceCream});
    }
    expected = iceCream;
  }
  engine::Log::SetObserver(previous);
  // The message is built only when the expectation fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
    EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
  }
}

}  // namespace
