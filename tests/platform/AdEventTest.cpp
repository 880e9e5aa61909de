/*
 * Checks that a connection made with Connect lasts as long as the Subscription token holding it,
 * through moving, replacing and resetting the token, and that a token may outlive its event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/Subscription.h"
#include "platform/AdEvent.h"

namespace {

TEST(AdEventTest, AConnectionHearsTheEventWhileItsTokenLives) {
  platform::AdEvent<int> event;
  std::vector<int> heard;
  {
    engine::Subscription token = event.Connect([&](int value) { heard.push_back(value); });
    event.Raise(1);
    // The connection goes with the move, so resetting the old token leaves it alone and 2 is still
    // heard.
    engine::Subscription moved = std::move(token);
    token.Reset();  // moved from: holds nothing
    event.Raise(2);
  }
  event.Raise(3);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  EXPECT_TRUE(event.empty());
}

TEST(AdEventTest, ATokenMayOutliveItsEventAndAReplacedTokenLetsGoOfItsOwn) {
  std::vector<int> heard;
  engine::Subscription token;
  {
    auto event = std::make_unique<platform::AdEvent<int>>();
    token = event->Connect([&](int value) { heard.push_back(value); });
    // Assigning drops the connection the token held before, so Raise(1) is heard once, as 10.
    token = event->Connect([&](int value) { heard.push_back(10 * value); });
    event->Raise(1);
  }
  EXPECT_TRUE(token);
  token.Reset();
  EXPECT_FALSE(token);
  EXPECT_EQ(heard, std::vector<int>{10});
}

}  // namespace
