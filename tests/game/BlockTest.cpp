/*
 * Spawns blocks in a built run and checks what the spawner and the character make of them: the
 * side they come from, how they stop, and which buffs they carry. The tests set the run's flags
 * directly, call SpawnBlock, and read the newest block from the back of controller->blocks.
 * BuffRollTest adds up the buff flags over many spawns, because one block says little about a
 * roll. The coin bag's gold is checked apart from any run.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "run/CoinBag.h"

namespace {

TEST_F(RunTest, BlockFromTheLeftShowsTheLeftStickAndIsMirrored) {
  BuildRun();
  controller->started = true;
  int left = 0, right = 0;
  for (int k = 0; k < 20; ++k) {
    spawner->SpawnBlock(false);
    Block& block = *controller->blocks.back();
    // A negative x scale flips the block, so one shape serves both sides.
    bool mirrored = block.transform().localScale().x < 0.0f;
    EXPECT_EQ(block.fromLeft, block.transform().position().x < 0.0f);
    EXPECT_EQ(mirrored, block.fromLeft);
    EXPECT_EQ(block.stickLeft->activeSelf(), block.fromLeft);
    EXPECT_EQ(block.stickRight->activeSelf(), !block.fromLeft);
    (block.fromLeft ? left : right) += 1;
  }
  // Both sides have to turn up among the twenty spawns, or one half of the checks above would pass
  // without being tried.
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

TEST_F(RunTest, BlockLandedOnWhileSlidingStopsWhereItIs) {
  BuildRun();
  controller->started = true;
  spawner->SpawnBlock(false);
  Block& block = *controller->blocks.back();
  StepSeconds(0.3);
  float x = block.transform().position().x;
  character->Land(block);
  // Four more seconds would carry a block that was still sliding well away from x.
  StepSeconds(4.0);
  EXPECT_FLOAT_EQ(block.transform().position().x, x);
  EXPECT_FALSE(block.isCentered);
}

TEST_F(RunTest, BalloonBlocksSlideInAFifthOfASecondAndNeverCount) {
  BuildRun();
  controller->started = true;
  // The true argument asks for a balloon block, which is neutralized as soon as it is spawned.
  spawner->SpawnBlock(true);
  Block& block = *controller->blocks.back();
  EXPECT_TRUE(block.neutralized);
  EXPECT_FLOAT_EQ(block.tw.Duration(), 0.2f);
}

struct BuffCounts {
  int shield = 0, rocket = 0, reward = 0;
};

class BuffRollTest : public RunTest {
 protected:
  // No frame is stepped between spawns, so the counts show what each block was given at its
  // creation; each flag adds 0 or 1.
  BuffCounts Roll(int blocks) {
    BuffCounts counts;
    for (int k = 0; k < blocks; ++k) {
      spawner->SpawnBlock(false);
      const Block& block = *controller->blocks.back();
      counts.shield += block.isShieldBuff;
      counts.rocket += block.isRocketBuff;
      counts.reward += block.isSkinReward;
    }
    return counts;
  }
};

TEST_F(BuffRollTest, ClassicRunsRollEveryBuff) {
  BuildRun();
  controller->started = true;
  // The sample is large so that a rare buff still shows up at least once.
  BuffCounts counts = Roll(600);
  EXPECT_GT(counts.shield, 0);
  EXPECT_GT(counts.rocket, 0);
  EXPECT_GT(counts.reward, 0);
}

TEST_F(BuffRollTest, NoBuffsInGravityModeOrUnderAShield) {
  BuildRun();
  controller->started = true;
  controller->classicMode = false;
  BuffCounts gravity = Roll(300);
  EXPECT_EQ(gravity.shield + gravity.rocket + gravity.reward, 0);
  // Classic mode is put back so that the shield alone accounts for the second set of zeros.
  controller->classicMode = true;
  character->shielded = true;
  BuffCounts shielded = Roll(300);
  EXPECT_EQ(shielded.shield + shielded.rocket + shielded.reward, 0);
}

TEST_F(BuffRollTest, NoFoundItemOnceOneWasFoundOrWhenEveryCollectibleIsOwned) {
  BuildRun();
  controller->started = true;
  controller->skinReward = data->itemDatas.front();
  EXPECT_EQ(Roll(400).reward, 0);
  // Cleared so that the found item does not hide whether owning the collectibles is enough by
  // itself.
  controller->skinReward.reset();
  for (const ItemData& item : data->itemDatas) {
    if (item.unlocktype == ItemUnlockType::Collect) {
      SaveDataItem owned;
      owned.id = item.id;
      owned.name = item.name;
      data->playerData.collections.push_back(owned);
    }
  }
  BuffCounts owned = Roll(400);
  EXPECT_EQ(owned.reward, 0);
  // The other buffs still roll, so the zero above is not the result of buffs being off altogether.
  EXPECT_GT(owned.shield + owned.rocket, 0);
}

// Both conditions are needed: (11, 50) falls one short on the second argument and (10, 60) one
// short on the first, and each gives 5.
TEST(CoinBagGoldTest, PractisedPlayersGetTenFromFiftyOnePointsOnFiveOtherwise) {
  EXPECT_EQ(CoinBag::GoldFor(11, 60), 10);
  EXPECT_EQ(CoinBag::GoldFor(11, 51), 10);
  EXPECT_EQ(CoinBag::GoldFor(11, 50), 5);
  EXPECT_EQ(CoinBag::GoldFor(10, 60), 5);
}

}  // namespace
