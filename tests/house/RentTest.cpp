/*
 * Checks how rent builds up with the wall clock, how collecting it moves a floor's start time, and
 * how the house record is loaded, including when the stored text can't be read. Time is pinned and
 * moves only when a test pins or advances it, so the accrued units can be stated exactly. Launch
 * builds the controller and its floors, and calling it again within a test stands for a restart,
 * with the record coming back through the key-value store.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/GameAssets.h"
#include "common/TestDataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "house/CapyHouseController.h"
#include "house/Floor.h"

namespace {

// A house of two floors whose rent is 1 gold per 10 s up to 30, on a pinned wall clock.
class RentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = OpenTestDataFolder("capy-house");
    UseGameAssets();
    Pin("2026-12-23T10:00:00Z");
  }
  void TearDown() override {
    engine.reset();
    engine::WallClock::Unpin();
    CloseTestDataFolder(folder);
  }

  // The parsed time is dereferenced without a check, so iso must be well formed.
  static void Pin(const char* iso) { engine::WallClock::Pin(*engine::WallClock::ParseIso(iso)); }
  static void Advance(double seconds) { engine::WallClock::Advance(seconds); }

  // The floors are attached while the root is inactive. The hold and InitFloor come after
  // activation because they index the controller's furnitureData and floorsData, which must have
  // two entries by then.
  CapyHouseController* Launch() {
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    engine::GameObject* root = engine::GameObject::Create("House");
    root->SetActive(false);
    house = root->AddComponent<CapyHouseController>();
    for (int i = 0; i < 2; ++i) {
      auto* floor = engine::GameObject::Create("Floor" + std::to_string(i), root)->AddComponent<Floor>();
      house->floors.emplace_back(floor);
    }
    root->SetActive(true);
    for (std::size_t i = 0; i < 2; ++i) {
      house->furnitureData[i].hold = 30;
      house->floors[i]->InitFloor(&house->furnitureData[i], &house->capyHouseData.floorsData[i], nullptr);
    }
    return house;
  }

  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
  CapyHouseController* house = nullptr;
};

// Periods are rounded down: 9.9 s gives 0 and 299 s gives 29, while 1000 s would give 100 but
// stops at 30. Only the first floor pays, as the second is still locked.
TEST_F(RentTest, UnitsAccrueByWholeRentPeriodsUpToTheHold) {
  Launch();
  struct Case {
    double after;
    int units;
  };
  // Each case is measured from this start and not from the case before it.
  engine::WallClock::TimePoint start = engine::WallClock::Now();
  for (Case c : {Case{9.9, 0}, Case{10.0, 1}, Case{299.0, 29}, Case{1000.0, 30}}) {
    // Rounded, because 9.9 * 1e6 need not be exact in floating point and a plain cast would cut it
    // down.
    engine::WallClock::Pin(start + std::chrono::microseconds(std::llround(c.after * 1e6)));
    EXPECT_EQ(house->GetRent(), c.units) << "after " << c.after << " s";
  }
}

// After 1005 s, 100 whole periods have passed. Collecting pays 30 units but moves the start by all
// 100 periods, so 70 units are lost and the 5 s left over count towards the next one.
TEST_F(RentTest, CollectingKeepsTheUnfinishedUnitAndForfeitsThoseBeyondTheHold) {
  Launch();
  house_time::Moment start = house->capyHouseData.floorsData[0].rentStartTime;
  Advance(1005.0);
  EXPECT_EQ(house->GetRent(), 30);
  house->OnCollectRent();
  EXPECT_EQ(house->GetRent(), 0);
  EXPECT_EQ(house->capyHouseData.floorsData[0].rentStartTime, start + std::chrono::seconds(1000));
  Advance(5.0);
  EXPECT_EQ(house->GetRent(), 1);
}

TEST_F(RentTest, AClockSetBackCountsNothingAndCollectingBringsTheStartBack) {
  Launch();
  Advance(-25.0);
  EXPECT_EQ(house->GetRent(), 0);
  house->OnCollectRent();
  // The start has to land at or before the present, less than one period behind, or the floor
  // would earn nothing until the clock caught up. Moving it back three whole periods, for
  // instance, leaves it 5 s behind.
  double behind = house_time::SecondsBetween(house->capyHouseData.floorsData[0].rentStartTime, house_time::Now());
  EXPECT_GE(behind, 0.0);
  EXPECT_LT(behind, 10.0);
}

TEST_F(RentTest, EveryBoughtFloorAddsItsRentAndLockedOnesNothing) {
  Launch();
  Advance(50.0);
  EXPECT_EQ(house->GetRent(), 5);
  // Writing the flag leaves the floor's start time alone, so it counts the same 50 s and adds its
  // own 5 units.
  house->capyHouseData.floorsData[1].unlocked = true;
  EXPECT_EQ(house->GetRent(), 10);
}

TEST_F(RentTest, TheRecordLoadsBackEqualAfterARestart) {
  Launch();
  // A balance other than a fresh house's 0 keeps a load that fell back to defaults from comparing
  // equal.
  house->capyHouseData.iceCream = 12;
  house->capyHouseData.floorsData[0].unlockedCapybaras.push_back({});
  house->capyHouseData.floorsData[0].unlockedFurnitures = {2};
  house->SaveData();
  // Copied before the relaunch, which destroys the engine this house belongs to.
  CapyHouseData saved = house->capyHouseData;
  Launch();
  EXPECT_EQ(house->capyHouseData, saved);
}

TEST_F(RentTest, AnUnreadableRecordIsKeptBesideTheStoreAndAFreshHouseUsed) {
  // The texts fail in different ways: JSON that is cut off, a string where a number belongs, and a
  // floor entry with nothing but an id.
  for (const char* stored : {"{\"iceCream\": 12,", R"({"iceCream":"lots"})", R"({"floorsData":[{"id":1}]})"}) {
    SCOPED_TRACE(stored);
    engine::KeyValueStore::SetString(CapyHouseController::kCapyHouseDataKey, stored);
    std::vector<std::string> errors;
    auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) errors.emplace_back(line);
    });
    Launch();
    // Put back before the first ASSERT, which may return early and would leave an observer that
    // refers to the local errors.
    engine::Log::SetObserver(previous);
    ASSERT_EQ(errors.size(), 1u);
    // Even the 12 that stands in the cut-off text must not find its way into the fresh house.
    EXPECT_EQ(house->capyHouseData.iceCream, 0);
    ASSERT_EQ(house->capyHouseData.floorsData.size(), 2u);
    EXPECT_TRUE(house->capyHouseData.floorsData[0].unlocked);
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::string name = entry.path().filename().string();
      // A search limited to position 0 can match only at the start, which makes this a prefix
      // test.
      if (name.rfind("CapyHouseData.unreadable-", 0) != 0) continue;
      std::ifstream file(entry.path());
      std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      // Copies from earlier rounds stay in the folder, so only the one with this round's text is
      // counted.
      if (text == stored) ++copies;
    }
    EXPECT_EQ(copies, 1);
  }
}

}  // namespace
