/*
 * Checks the analytics endpoint against each store that EveryStore() yields, by posting batches
 * over HTTP and reading the outcome straight from the server's storage. One test posts a good
 * batch and compares names, parameter types, user and time; the other posts bad batches and
 * expects the right status and an empty store. Both sign in first, since events are looked up by
 * the user's uid.
 */
#include "StoreFixture.h"

#include "backend/Storage.h"

#include <chrono>

namespace backend_test {
namespace {

class AnalyticsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // The base SetUp returning does not end this one, so the store is checked again before a
    // server is started on it.
    if (!NoStore()) {
      StartServer();
    }
  }

  int PostEvents(const std::string& body, const httplib::Headers& headers) {
    // A request that gets no answer yields -1, which matches no expected status and so fails the
    // caller's check.
    auto result = client->Post("/v1/analytics/events", headers, body, "application/json");
    return result ? result->status : -1;
  }
};

INSTANTIATE_TEST_SUITE_P(Stores, AnalyticsTest, EveryStore(), StoreName);

TEST_P(AnalyticsTest, EventsAreStoredWithUserTimeAndTypedParams) {
  const Credentials user = SignIn();
  // The posted events carry no time, so this gives a lower bound for the stored one; the check
  // allows equality because both may fall in the same millisecond.
  const auto before =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // An ordered_json keeps insertion order and compares by it, so the equality check below also
  // fails if the parameters come back rearranged.
  const nlohmann::ordered_json impression = {{"ad_platform", "AppLovin"}, {"ad_source", "Net"},
                                             {"ad_unit_name", "unit"},    {"ad_format", "INTER"},
                                             {"value", 0.0125},           {"currency", "USD"}};
  const nlohmann::ordered_json body = {
      {"events",
       {{{"name", "level_start"}, {"params", {{"level", "3"}}}},
        {{"name", "ad_impression"}, {"params", impression}},
        {{"name", "typed"}, {"params", {{"count", 7}, {"whole", 2.0}, {"flag", true}}}},
        {{"name", "player_share"}}}}};
  ASSERT_EQ(PostEvents(body.dump(), Bearer(user.token)), 200);

  const std::vector<backend::StoredEvent> stored = server->GetStorage().EventsOf(user.uid);
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0].event.name, "level_start");
  EXPECT_TRUE(stored[0].event.params.at("level").is_string());
  EXPECT_EQ(stored[1].event.params, impression);  // same order, same types
  EXPECT_TRUE(stored[1].event.params.at("value").is_number_float());
  EXPECT_TRUE(stored[2].event.params.at("count").is_number_integer());
  // 2.0 is sent with its fraction, so a store that turned it into the integer 2 would fail here.
  EXPECT_TRUE(stored[2].event.params.at("whole").is_number_float());
  EXPECT_TRUE(stored[2].event.params.at("flag").is_boolean());
  EXPECT_TRUE(stored[3].event.params.empty());
  for (const auto& event : stored) {
    EXPECT_EQ(event.uid, user.uid);
    EXPECT_GE(event.timeMs, before);
  }
}

TEST_P(AnalyticsTest, RefusedBatchesStoreNothing) {
  const Credentials user = SignIn();
  // Also used in the two 401 cases, so only the credentials can be the cause of refusal there.
  const std::string valid = R"({"events": [{"name": "level_start", "params": {"level": "1"}}]})";
  // Bodies are raw text because a JSON object could not hold the repeated keys or broken syntax.
  // In the object parameter case a good event "a" comes before the bad one, which shows that a
  // batch is refused whole.
  const std::vector<std::tuple<const char*, std::string, httplib::Headers, int>> cases = {
      {"no token", valid, {}, 401},
      {"forged token", valid, Bearer(std::string(64, 'f')), 401},
      {"not JSON", "{", Bearer(user.token), 400},
      {"no events array", R"({"events": {}})", Bearer(user.token), 400},
      {"nameless event", R"({"events": [{"params": {}}]})", Bearer(user.token), 400},
      {"object parameter", R"({"events": [{"name": "a"}, {"name": "b", "params": {"x": {}}}]})", Bearer(user.token),
       400},
      {"null parameter", R"({"events": [{"name": "b", "params": {"x": null}}]})", Bearer(user.token), 400},
      {"unknown event field", R"({"events": [{"name": "b", "when": 3}]})", Bearer(user.token), 400},
      {"parameter given twice", R"({"events": [{"name": "b", "params": {"x": 1, "x": 2}}]})", Bearer(user.token), 400},
      {"events given twice", R"({"events": [], "events": [{"name": "b"}]})", Bearer(user.token), 400},
      {"NUL in an event name", R"({"events": [{"name": "level\u0000start"}]})", Bearer(user.token), 400},
      {"control character in a parameter text", R"({"events": [{"name": "b", "params": {"level": "1\u001b[2J"}}]})",
       Bearer(user.token), 400},
      {"control character in a parameter name", R"({"events": [{"name": "b", "params": {"le\tvel": "1"}}]})",
       Bearer(user.token), 400},
  };
  for (const auto& [name, body, headers, status] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PostEvents(body, headers), status);
  }
  // Checked after all the cases: one event kept from any batch sent with this user's token is
  // enough to fail.
  EXPECT_TRUE(server->GetStorage().EventsOf(user.uid).empty());
}

}  // namespace
}  // namespace backend_test
