#include <gtest/gtest.h>

#include <optional>

#include "data/Notification.h"

// Screens hold their tokens in members that go when the screen goes, which can be before or
// after the data service, and may drop another's token while the notification is fired.
TEST(NotificationTest, ListenersLeaveWithTheirTokensWhicheverGoesFirst) {
  std::optional<Notification<int>> gold;
  gold.emplace();
  int told = 0;
  engine::Subscription later;
  engine::Subscription closer = gold->Listen([&](int) { later.Reset(); });
  later = gold->Listen([&](int amount) { told += amount; });
  gold->Fire(10);
  EXPECT_EQ(told, 0) << "a listener dropped during the fire is not told";

  engine::Subscription kept = gold->Listen([&](int amount) { told += amount; });
  gold->Fire(5);
  EXPECT_EQ(told, 5);

  gold.reset();
  kept.Reset();  // after its notification is gone
  EXPECT_FALSE(kept);
}
