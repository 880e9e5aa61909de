#include <gtest/gtest.h>

#include "engine/Assert.h"

namespace {

int evaluations = 0;

bool Counted(bool value) {
  ++evaluations;
  return value;
}

}  // namespace

// Test builds are debug builds, where a broken promise stops the program and says where.
TEST(AssertDeathTest, ABrokenPromiseStopsWithTheConditionAndItsPlace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int* missing = nullptr;
  EXPECT_DEATH(ENGINE_ASSERT(missing != nullptr), "assertion failed: missing != nullptr at .*AssertTest.cpp:[0-9]+");
}

TEST(AssertDeathTest, AKeptPromiseIsCheckedOnceAndGoesOn) {
  evaluations = 0;
  ENGINE_ASSERT(Counted(true));
  EXPECT_EQ(evaluations, 1);
}
