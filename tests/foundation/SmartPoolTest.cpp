/*
 * Exercises a pool that hands out copies of a template, parks them inactive under its own
 * container when they are given back, and reuses them before creating more. Templates are built in
 * code, and each copy carries a counter that shows how often it was spawned. Most tests spawn
 * under a board object, despawn, and then compare pointers, names and counts to tell a reused copy
 * from a new one. The rest cover preloading, null templates, destroyed copies and a pool whose own
 * object is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "foundation/ISpawnable.h"
#include "foundation/Pool.h"
#include "foundation/PoolIdentify.h"
#include "foundation/SmartPool.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts the OnSpawn calls of one copy. The pool reaches it through the ISpawnable interface.
class CountingSpawnable : public engine::Component, public ISpawnable {
  ENGINE_COMPONENT(CountingSpawnable, engine::Component)

 public:
  int spawns = 0;
  void OnSpawn() override { ++spawns; }
};

// Makes a prefab without any asset file. Its function runs on each new copy, so each copy gets a
// counter of its own that starts at 0.
engine::PrefabPtr MakeTemplate(const std::string& name) {
  return std::make_shared<engine::Prefab>(
      engine::Prefab{name, [](engine::GameObject& copy) { copy.AddComponent<CountingSpawnable>(); }});
}

class SmartPoolTest : public ::testing::Test {
 protected:
  // The loader is static, and the one set below captures locals of its test by reference. Left in
  // place, it would refer to dead variables in later tests.
  void TearDown() override { SmartPool::SetTemplateLoader(nullptr); }

  // A template without a pool counts as 0 idle copies, so a caller that must tell a missing pool
  // from an empty one has to ask PoolFor itself.
  std::size_t IdleCount(const engine::PrefabPtr& templateObject) const {
    Pool* pool = smartPool->PoolFor(templateObject);
    return pool ? pool->idleCount() : 0;
  }

  // Must stay the first member. Members are initialised in order of declaration, and the pool and
  // the board below are created inside this engine.
  engine::Engine engine;
  SmartPool* smartPool = SmartPool::Instance();
  engine::PrefabPtr coin = MakeTemplate("Coin");
  engine::GameObject* board = engine::GameObject::Create("Board");
};

TEST_F(SmartPoolTest, InstanceCreatesThePoolObjectOnDemand) {
  ASSERT_NE(smartPool, nullptr);
  EXPECT_EQ(smartPool->Container()->name(), "SmartPool");
  EXPECT_EQ(SmartPool::Instance(), smartPool);
}

TEST_F(SmartPoolTest, SpawnedCopyIsActiveUnderParentAndMarkedWithItsPool) {
  engine::GameObject* copy = smartPool->Spawn(coin, board);

  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), board);
  EXPECT_TRUE(copy->activeInHierarchy());
  ASSERT_NE(copy->GetComponent<PoolIdentify>(), nullptr);
  // The mark is how a copy finds its way back: Despawn receives only the object, not the template
  // it was made from.
  EXPECT_EQ(copy->GetComponent<PoolIdentify>()->pool.get(), smartPool->PoolFor(coin));
}

struct NamingCase {
  int copyIndex;
  const char* expectedName;
};

void PrintTo(const NamingCase& naming, std::ostream* out) { *out << naming.expectedName; }

class PoolNamingTest : public SmartPoolTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(PoolNamingTest, CopiesAreNumberedWithAtLeastTwoDigits) {
  std::vector<engine::GameObject*> copies;
  // The bound is inclusive, so copyIndex 10 spawns eleven copies and the last is "Coin_10". None
  // is given back in between, which forces a new copy each time.
  for (int index = 0; index <= GetParam().copyIndex; ++index) copies.push_back(smartPool->Spawn(coin, board));

  EXPECT_EQ(copies.back()->name(), GetParam().expectedName);
}

// The step from 9 to 10 is where the leading zero has to disappear.
INSTANTIATE_TEST_SUITE_P(Copies, PoolNamingTest,
                         ::testing::Values(NamingCase{0, "Coin_00"}, NamingCase{1, "Coin_01"}, NamingCase{2, "Coin_02"},
                                           NamingCase{9, "Coin_09"}, NamingCase{10, "Coin_10"},
                                           NamingCase{11, "Coin_11"}),
                         [](const auto& info) { return std::string(info.param.expectedName); });

TEST_F(SmartPoolTest, DespawnedCopyIsParkedAndHandedOutAgain) {
  engine::GameObject* copy = smartPool->Spawn(coin, board);
  smartPool->Despawn(copy);

  EXPECT_EQ(copy->parent(), smartPool->Container());
  EXPECT_FALSE(copy->activeSelf());

  engine::GameObject* other = engine::GameObject::Create("Other");
  // A different parent shows that reuse moves the copy to where it is asked for, not to where it
  // was before.
  EXPECT_EQ(smartPool->Spawn(coin, other), copy);
  EXPECT_EQ(copy->parent(), other);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(smartPool->PoolFor(coin)->createdCount(), 1);
}

TEST_F(SmartPoolTest, DoubleDespawnKeepsTheCopyOnceInTheIdleStack) {
  engine::GameObject* copy = smartPool->Spawn(coin, board);
  smartPool->Despawn(copy);
  smartPool->Despawn(copy);

  EXPECT_EQ(IdleCount(coin), 1u);
  EXPECT_EQ(smartPool->Spawn(coin, board), copy);
  // Had the second Despawn stored the copy again, this call would hand out the same object as the
  // one before, and two callers would share it.
  engine::GameObject* fresh = smartPool->Spawn(coin, board);
  EXPECT_NE(fresh, copy);
  EXPECT_EQ(fresh->name(), "Coin_01");
}

struct DestroyedIdleCase {
  const char* label;
  // True lets a frame remove the object first; false leaves it in place, only marked for
  // destruction.
  bool sweepBeforeSpawning;
};

void PrintTo(const DestroyedIdleCase& timing, std::ostream* out) { *out << timing.label; }

class DestroyedIdleTest : public SmartPoolTest, public ::testing::WithParamInterface<DestroyedIdleCase> {};

TEST_P(DestroyedIdleTest, DestroyedIdleCopyIsNeverHandedOutAgain) {
  engine::GameObject* kept = smartPool->Spawn(coin, board);
  engine::GameObject* doomed = smartPool->Spawn(coin, board);
  smartPool->Despawn(kept);
  // doomed goes back last, so a last-in first-out stack would offer it first. The next Spawn has
  // to pass over it to reach kept.
  smartPool->Despawn(doomed);

  engine::Destroy(doomed);
  if (GetParam().sweepBeforeSpawning) engine.Step(kFrame);

  EXPECT_EQ(smartPool->Spawn(coin, board), kept);
  engine::GameObject* fresh = smartPool->Spawn(coin, board);
  // Numbers follow the copies created so far: kept took 00 and doomed 01. The number of a
  // destroyed copy is not given out again.
  EXPECT_EQ(fresh->name(), "Coin_02");
  EXPECT_FALSE(fresh->IsDestroyPending());
}

INSTANTIATE_TEST_SUITE_P(Timing, DestroyedIdleTest,
                         ::testing::Values(DestroyedIdleCase{"destroyed", true},
                                           DestroyedIdleCase{"markedForDestruction", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SmartPoolTest, OnSpawnRunsOnCreationAndOnEveryReuse) {
  engine::GameObject* copy = smartPool->Spawn(coin, board);
  auto* spawnable = copy->GetComponent<CountingSpawnable>();
  ASSERT_NE(spawnable, nullptr);
  EXPECT_EQ(spawnable->spawns, 1);

  smartPool->Despawn(copy);
  smartPool->Spawn(coin, board);
  // The pointer taken earlier still serves, because Spawn returns the same copy with its counter
  // intact.
  EXPECT_EQ(spawnable->spawns, 2);
}

TEST_F(SmartPoolTest, DespawnOfAnObjectNotFromAPoolOnlyDeactivatesIt) {
  engine::GameObject* loose = engine::GameObject::Create("Loose", board);

  smartPool->Despawn(loose);
  // A frame gives a pending destruction the chance to happen, so finding the object afterwards
  // proves that none was requested. It also still hangs under the board, not under the pool's
  // container.
  engine.Step(kFrame);

  EXPECT_EQ(board->Find("Loose"), loose);
  EXPECT_FALSE(loose->activeSelf());
  EXPECT_FALSE(loose->IsDestroyPending());
}

struct PreloadCase {
  int quantity;
  std::size_t expectedIdle;
};

void PrintTo(const PreloadCase& preload, std::ostream* out) { *out << "quantity " << preload.quantity; }

class PreloadTest : public SmartPoolTest, public ::testing::WithParamInterface<PreloadCase> {};

TEST_P(PreloadTest, PreloadRegistersThePoolAndLeavesQuantityIdle) {
  smartPool->Preload(coin, GetParam().quantity);

  // The pool must exist even for a quantity of 0 or -2, where no copy is made.
  Pool* pool = smartPool->PoolFor(coin);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->idleCount(), GetParam().expectedIdle);
  // Equal counts of created and idle copies mean that preloading kept none in use.
  EXPECT_EQ(pool->createdCount(), static_cast<int>(GetParam().expectedIdle));
  EXPECT_EQ(smartPool->Container()->childCount(), GetParam().expectedIdle);
  for (const auto& child : smartPool->Container()->children()) EXPECT_FALSE(child->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Quantities, PreloadTest,
                         ::testing::Values(PreloadCase{3, 3u}, PreloadCase{1, 1u}, PreloadCase{0, 0u},
                                           PreloadCase{-2, 0u}),
                         [](const auto& info) {
                           int quantity = info.param.quantity;
                           // Test names may not contain a minus sign, so -2 becomes "minus2".
                           return quantity < 0 ? "minus" + std::to_string(-quantity) : std::to_string(quantity);
                         });

TEST_F(SmartPoolTest, PreloadTopsUpAPoolThatAlreadyHasIdleCopies) {
  smartPool->Despawn(smartPool->Spawn(coin, board));

  // The quantity is the idle count to reach, not a number to add. One copy is idle already, so 3
  // creates two more.
  smartPool->Preload(coin, 3);

  EXPECT_EQ(IdleCount(coin), 3u);
  EXPECT_EQ(smartPool->PoolFor(coin)->createdCount(), 3);
}

TEST_F(SmartPoolTest, EmptyTemplateIsRefused) {
  // Init must pass over a null template without registering a pool for it, which the PoolFor check
  // below confirms.
  smartPool->Init(nullptr, 3);

  EXPECT_EQ(smartPool->Spawn(nullptr, board), nullptr);
  EXPECT_EQ(smartPool->PoolFor(nullptr), nullptr);
}

TEST_F(SmartPoolTest, PreloadResourcePreloadsEveryTemplateOfTheFolder) {
  engine::PrefabPtr gem = MakeTemplate("Gem");
  std::string askedFolder;
  SmartPool::SetTemplateLoader([&](const std::string& folder) {
    askedFolder = folder;
    return std::vector<engine::PrefabPtr>{coin, gem};
  });

  smartPool->PreloadResource("Pickups", 2);

  EXPECT_EQ(askedFolder, "Pickups");
  EXPECT_EQ(IdleCount(coin), 2u);
  EXPECT_EQ(IdleCount(gem), 2u);
}

TEST_F(SmartPoolTest, PreloadResourceWithoutLoaderDoesNothing) {
  smartPool->PreloadResource("Pickups", 2);

  // Each test leaves the loader cleared, so there are no templates to ask for and the container
  // stays empty.
  EXPECT_EQ(smartPool->Container()->childCount(), 0u);
}

TEST_F(SmartPoolTest, CopyOutlivingItsPoolObjectCanStillBeGivenBack) {
  engine::GameObject* copy = smartPool->Spawn(coin, board);
  // The copy hangs under the board, so it survives while the pool's object goes. After the step
  // smartPool no longer points to a live component, which is why the rest uses the replacement.
  engine::Destroy(smartPool->Container());
  engine.Step(kFrame);

  SmartPool* replacement = SmartPool::Instance();
  // The copy still carries the mark of the old pool, and the new pool must park it all the same.
  replacement->Despawn(copy);

  EXPECT_EQ(copy->parent(), replacement->Container());
  EXPECT_FALSE(copy->activeSelf());
}

}  // namespace
