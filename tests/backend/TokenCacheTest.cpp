/*
 * Checks that a small token cache returns the uid stored for a hash, keeps entries that are looked
 * up and lets go of the others.
 */
#include "backend/TokenCache.h"

#include <gtest/gtest.h>

#include <string>

namespace backend_test {
namespace {

TEST(TokenCacheTest, RemembersWhatItWasToldAndNothingElse) {
  backend::TokenCache cache(4);
  EXPECT_FALSE(cache.Find("hash-a"));
  cache.Remember("hash-a", "uid-a");
  cache.Remember("hash-b", "uid-b");
  EXPECT_EQ(cache.Find("hash-a"), "uid-a");
  EXPECT_EQ(cache.Find("hash-b"), "uid-b");
  EXPECT_FALSE(cache.Find("hash-c"));
}

TEST(TokenCacheTest, TokensInUseStayWhileThoseOfPlayersGoneDropOut) {
  backend::TokenCache cache(3);
  cache.Remember("kept", "uid-kept");
  for (int i = 0; i < 100; ++i) {
    cache.Remember("passing-" + std::to_string(i), "uid");
    // This lookup is the use that keeps the entry: 100 others pass through a cache of 3 meanwhile.
    ASSERT_EQ(cache.Find("kept"), "uid-kept") << "after " << i;
  }
  int remembered = 0;
  for (int i = 0; i < 100; ++i) {
    remembered += cache.Find("passing-" + std::to_string(i)).has_value();
  }
  EXPECT_LE(remembered, 6) << "two generations of 3 at most";
  EXPECT_GE(remembered, 1);
}

}  // namespace
}  // namespace backend_test
