#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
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

// Shared with the saving child: the balance it is about to save and the last one saved.
struct SaveProgress {
  std::atomic<int> attempted{0};
  std::atomic<int> saved{0};
};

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

  CapyHouseController* Launch() {
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    engine::GameObject* root = engine::GameObject::Create("House");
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
  void* shared = ::mmap(nullptr, sizeof(SaveProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* progress = new (shared) SaveProgress;
  std::mt19937 random(20261223);
  std::vector<std::string> errors;
  auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  int expected = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    engine::KeyValueStore::Close();
    progress->attempted = expected;
    progress->saved = expected;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::KeyValueStore::Open(folder / "prefs.sqlite3");
      CapyHouseController* house = Launch();
      for (int iceCream = house->IceCream() + 1;; ++iceCream) {
        progress->attempted = iceCream;
        house->capyHouseData.iceCream = iceCream;
        // Every floor changes with the balance: a torn record would not match.
        for (FloorData& floor : house->capyHouseData.floorsData) floor.unlockedFurnitures.assign(1, iceCream);
        house->SaveData();
        progress->saved = iceCream;
      }
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (progress->saved < expected + 3 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(progress->saved.load(), expected) << "the child never saved";

    engine::KeyValueStore::Open(folder / "prefs.sqlite3");
    CapyHouseController* house = Launch();
    int iceCream = house->IceCream();
    EXPECT_TRUE(iceCream == progress->saved || iceCream == progress->attempted)
        << iceCream << " after saving " << progress->saved << ", killed saving " << progress->attempted;
    for (const FloorData& floor : house->capyHouseData.floorsData) {
      EXPECT_EQ(floor.unlockedFurnitures, std::vector<int>{iceCream});
    }
    expected = iceCream;
  }
  engine::Log::SetObserver(previous);
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
    EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
  }
  progress->~SaveProgress();
  ::munmap(shared, sizeof(SaveProgress));
}

}  // namespace
