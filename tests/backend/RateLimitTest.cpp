/*
 * Checks that sign-ins per address and analytics events per user are cut off with 429 once an
 * allowance is spent, and that others keep theirs. Two tests write small limits before they start
 * the server, then spend the allowance request by request. With one unit a minute coming back, a
 * test that runs for seconds sees almost no refill, so its counts are exact. The last test starts
 * no server and gives its text straight to the config parser.
 */
#include "BackendFixture.h"

#include "backend/ServerConfig.h"
#include "backend/Storage.h"

#include <string>
#include <vector>

namespace backend_test {
namespace {

using RateLimitTest = BackendTest;

// Each event counts against the allowance, so count is the cost of the batch: 2 gives two events
// with the levels "0" and "1".
std::string EventsBody(int count) {
  nlohmann::json events = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    events.push_back({{"name", "level_start"}, {"params", {{"level", std::to_string(i)}}}});
  }
  return nlohmann::json{{"events", events}}.dump();
}

TEST_F(RateLimitTest, SignInsFromOneAddressAreLimitedWithRetryAfter) {
  WriteConfig(R"({"values": {}, "limits": {"signInBurst": 3, "signInsPerMinute": 1}})");
  StartServer();
  // Three sign-ins use up the burst of 3, so the request after the loop is the first one without
  // an allowance.
  for (int i = 0; i < 3; ++i) {
    SignIn();
  }
  auto refused = client->Post("/v1/auth/anonymous", "", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  // The full wait is near 60 seconds; 50 leaves about ten seconds for a slow run.
  EXPECT_GE(std::stoi(refused->get_header_value("Retry-After")), 50);  // one sign-in a minute
  EXPECT_TRUE(nlohmann::json::parse(refused->body).contains("error"));

  httplib::Client elsewhere("127.0.0.1", server->Port());
  // Binds the client's end to a second loopback address, so the server sees a different peer on
  // the same machine.
  elsewhere.set_interface("127.0.0.2");
  auto other = elsewhere.Post("/v1/auth/anonymous", "", "application/json");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 200) << "another address has its own allowance";
}

TEST_F(RateLimitTest, TheDefaultsStopASignInFloodFromOneAddress) {
  StartServer();
  int accepted = 0;
  int refused = 0;
  for (int i = 0; i < 200; ++i) {
    auto result = client->Post("/v1/auth/anonymous", "", "application/json");
    ASSERT_TRUE(result);
    accepted += result->status == 200 ? 1 : 0;
    refused += result->status == 429 ? 1 : 0;
  }
  // The bounds are a range because the allowance refills while the 200 requests run.
  EXPECT_GE(accepted, 30) << "a crowded network can still sign in a few players at once";
  EXPECT_LE(accepted, 40);
  // A status other than 200 or 429 is counted in neither sum and shows up here.
  EXPECT_EQ(accepted + refused, 200);
}

TEST_F(RateLimitTest, AnalyticsEventsAreLimitedPerUser) {
  WriteConfig(R"({"values": {}, "limits": {"analyticsEventBurst": 10, "analyticsEventsPerMinute": 1}})");
  StartServer();
  const Credentials first = SignIn();
  const Credentials second = SignIn();
  auto post = [this](const Credentials& user, int count) {
    return client->Post("/v1/analytics/events", Bearer(user.token), EventsBody(count), "application/json");
  };

  // The first user goes from 10 to 2 here. The batch of 5 does not fit and is refused whole
  // without taking anything, so the batch of 2 still passes.
  EXPECT_EQ(post(first, 8)->status, 200);
  auto refused = post(first, 5);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_GE(std::stoi(refused->get_header_value("Retry-After")), 50);
  EXPECT_EQ(post(first, 2)->status, 200) << "what is left of the allowance can still be used";
  EXPECT_EQ(post(second, 10)->status, 200) << "each user has its own allowance";
  // Waiting cannot help here: 11 events never fit a burst of 10, so the answer is 400 and not a
  // 429 that invites a retry.
  EXPECT_EQ(post(second, 11)->status, 400) << "a batch larger than any allowance is refused for good";

  // The first user's 10 are 8 + 2; an event kept from the refused batch of 5 would raise the
  // count.
  EXPECT_EQ(server->GetStorage().EventsOf(first.uid).size(), 10u);
  EXPECT_EQ(server->GetStorage().EventsOf(second.uid).size(), 10u);
}

TEST(ServerConfigLimitsTest, LimitsAreReadWhenValidAndKeepTheirDefaultsOtherwise) {
  const backend::ServerLimits defaults;
  // A fraction is accepted for seconds (0.5) but not for a count (2.5). The negative number, the
  // number in quotes and the unknown name do not spoil the valid entries beside them.
  const backend::ServerConfig config = backend::ServerConfig::Parse(R"({"values": {}, "limits": {
        "signInsPerMinute": 5, "maxConnectionsPerAddress": 8, "requestHeaderSeconds": 0.5,
        "maxHeaderCount": 2.5, "analyticsEventBurst": -1, "keepAliveSeconds": "3", "noSuchLimit": 1}})");
  EXPECT_EQ(config.limits.signInsPerAddress.perMinute, 5.0);
  EXPECT_EQ(config.limits.connections.maxConnectionsPerAddress, 8u);
  EXPECT_EQ(config.limits.connections.headerSeconds, 0.5);
  EXPECT_EQ(config.limits.connections.framing.maxHeaderCount, defaults.connections.framing.maxHeaderCount);
  EXPECT_EQ(config.limits.analyticsEventsPerUser.burst, defaults.analyticsEventsPerUser.burst);
  EXPECT_EQ(config.limits.connections.keepAliveSeconds, defaults.connections.keepAliveSeconds);

  // Limits of the wrong type are passed over as a whole.
  const backend::ServerConfig noLimits = backend::ServerConfig::Parse(R"({"values": {}, "limits": [1]})");
  EXPECT_EQ(noLimits.limits.signInsPerAddress.burst, defaults.signInsPerAddress.burst);
}

}  // namespace
}  // namespace backend_test
