/*
 * Runs a FirebaseController frame by frame against a backend started inside the test and checks
 * what the game, the log and the backend's storage see of it. A test calls StartServices first,
 * then builds the controller with MakeController or StartReady, and steps frames until the
 * asynchronous fetch, sign-in, event or write shows its result. LogLines is built at the point
 * from which lines should count, so its place in a test matters. The failure cases swap in a
 * server that answers nonsense, or take the network offline, and expect the in-app defaults to
 * take over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "OnlineGameFixture.h"
#include "backend/Server.h"
#include "backend/Storage.h"
#include "engine/GameObject.h"
#include "services/FirebaseController.h"

namespace {

using engine::Log;
using online_test::LogLines;

// A stand-in for the ad policy with a few of its fields and their defaults.
struct AdPolicy {
  int interGap = 25;
  int blockCount = 20;
  bool showInter = false;
};
// Fields absent from the JSON are taken from a default-constructed AdPolicy instead of throwing:
// {"blockCount": 7, "showInter": true} decodes with interGap 25.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AdPolicy, interGap, blockCount, showInter)

constexpr const char* kServerValues = R"({"values": {
  "AdConfigParam": {"blockCount": 7, "showInter": true},
  "TestDevices": ["device-1"],
  "Broken": "{not json"
}})";

class FirebaseControllerTest : public OnlineGameTest {
 protected:
  // The defaults replace whatever the component came with, and do so before a frame is stepped. An
  // empty list is a case of its own: the controller then signs in but does not fetch. The game
  // object owns the component, so callers must not delete the pointer.
  FirebaseController* MakeController(std::vector<DefaultFirebaseRemoteConfigItem> defaults) {
    auto* controller = engine::GameObject::Create("FirebaseController")->AddComponent<FirebaseController>();
    controller->defaultParams = std::move(defaults);
    return controller;
  }

  // Waits for both the config keys and the sign-in, since the two finish independently. It uses
  // EXPECT because a function that returns a value cannot use ASSERT, so after a timeout the test
  // goes on with a controller that is not ready.
  FirebaseController* StartReady() {
    FirebaseController* controller = MakeController(FirebaseController::StandardDefaultParams());
    EXPECT_TRUE(StepUntil([&] { return controller->keysGenerated && controller->authed; }));
    return controller;
  }

  // Looks straight into the embedded server's storage, so a check does not depend on the client
  // reading back its own writes. StartServices has to have run.
  backend::Storage& storage() { return services->embeddedServer()->GetStorage(); }
};

TEST_F(FirebaseControllerTest, StartUpFetchesTheServersValuesAndSignsIn) {
  StartServices(kServerValues);
  // Built before the controller so that the start-up lines are caught.
  LogLines log;
  FirebaseController* controller = StartReady();

  EXPECT_FALSE(controller->uid().empty());
  EXPECT_TRUE(log.Has(Log::Level::Debug, "FetchDataAsync"));
  EXPECT_TRUE(log.Has(Log::Level::Debug, "FetchComplete"));
  EXPECT_TRUE(log.Has(Log::Level::Debug, "Authen User ID: " + controller->uid()));
  EXPECT_FALSE(log.HasContaining(Log::Level::Error, "Fetch"));

  AdPolicy policy = controller->GetRemoteConfig<AdPolicy>("AdConfigParam", AdPolicy{});
  EXPECT_EQ(policy.blockCount, 7);
  EXPECT_TRUE(policy.showInter);
  EXPECT_EQ(policy.interGap, 25) << "a field the server leaves out keeps its default";
  EXPECT_EQ(controller->GetRemoteConfig<std::vector<std::string>>("TestDevices", {}),
            std::vector<std::string>{"device-1"});
  // The server sends no GlobalRanking, so this entry can come only from the default parameters.
  EXPECT_EQ(controller->remoteConfigs.count("GlobalRanking"), 1u) << "defaults are listed too";
  // Being listed does not depend on the text being valid JSON; decoding it is the getter's
  // concern.
  EXPECT_EQ(controller->remoteConfigs.count("Broken"), 1u);
}

TEST_F(FirebaseControllerTest, GettersFallBackOnUndecodableValuesAndGiveEmptyForUnknownKeys) {
  StartServices(kServerValues);
  FirebaseController* controller = StartReady();
  // Built after start-up, so that the fetch and sign-in lines do not spoil the check for an empty
  // log below.
  LogLines log;
  EXPECT_EQ(controller->GetRemoteConfig<std::vector<int>>("Broken", {9}), std::vector<int>{9});
  // This value is valid JSON but holds a text where an int is asked for, and the whole fallback
  // comes back rather than a partly filled list.
  EXPECT_EQ(controller->GetRemoteConfig<std::vector<int>>("TestDevices", {9}), std::vector<int>{9})
      << "texts are not integers";
  // An unknown key gives an empty T, not the fallback. The optional makes that visible: the
  // fallback passed here holds a policy, the result holds none.
  EXPECT_FALSE(controller->GetRemoteConfig<std::optional<AdPolicy>>("Missing", AdPolicy{}));
  EXPECT_TRUE(log.lines().empty()) << "a bad remote value is not logged";
}

TEST_F(FirebaseControllerTest, TheSameUserReturnsOnTheNextLaunch) {
  StartServices();
  std::string uid = StartReady()->uid();
  // The first launch is taken down completely, controller before services, with a frame in between
  // for the destruction. The uid was copied out beforehand because the controller does not outlive
  // this step.
  engine::Destroy(FirebaseController::Instance()->gameObject());
  StepFrames(1);
  services.reset();

  StartServices();
  LogLines log;
  FirebaseController* nextLaunch = StartReady();
  EXPECT_EQ(nextLaunch->uid(), uid);
  EXPECT_TRUE(log.Has(Log::Level::Debug, "Last Authen User ID: " + uid));
}

TEST_F(FirebaseControllerTest, GarbageFromTheServerKeepsTheDefaultsAndStillMakesTheKeysReady) {
  online_test::LocalServer garbage;
  garbage.server.Get("/v1/config", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html>{{{ not the values", "text/html");
  });
  garbage.Start();
  // The second argument points the client at the garbage server, which knows no route but the
  // config one, so signing in has to fail as well.
  StartServices("{}", garbage.Url());
  LogLines log;
  // StartReady would not do here, as it also waits for a sign-in that cannot succeed.
  FirebaseController* controller = MakeController(FirebaseController::StandardDefaultParams());
  ASSERT_TRUE(StepUntil([&] { return controller->keysGenerated; }));

  EXPECT_TRUE(log.Has(Log::Level::Error, "Fetch failed!"));
  // The fallback carries -1 so that 20 can be told apart from it: the key still resolves through
  // the default parameters.
  EXPECT_EQ(controller->GetRemoteConfig<AdPolicy>("AdConfigParam", AdPolicy{-1, -1, true}).blockCount, 20);
  // The sign-in fails on its own schedule, so its error is awaited before the flag is checked.
  EXPECT_TRUE(StepUntil([&] { return log.HasContaining(Log::Level::Error, "SignInAnonymouslyAsync encountered"); }));
  EXPECT_FALSE(controller->authed);
  services.reset();  // closes the client's open connection before the server goes
}

TEST_F(FirebaseControllerTest, OfflineAtStartTheFetchFailsButTheKeysBecomeReady) {
  StartServices(kServerValues);
  // Goes offline after the services are up but before the controller exists, so its very first
  // fetch already fails.
  platform::Network::SetOnline(false);
  LogLines log;
  FirebaseController* controller = MakeController(FirebaseController::StandardDefaultParams());
  ASSERT_TRUE(StepUntil([&] { return controller->keysGenerated; }));
  EXPECT_TRUE(log.Has(Log::Level::Error, "Fetch failed!"));
  // A 7 here would mean that the server's value had got through.
  EXPECT_EQ(controller->GetRemoteConfig<AdPolicy>("AdConfigParam", AdPolicy{}).blockCount, 20);
  EXPECT_FALSE(controller->authed);
}

TEST_F(FirebaseControllerTest, WithoutDefaultsNothingIsFetchedAndTheKeysNeverBecomeReady) {
  StartServices(kServerValues);
  LogLines log;
  FirebaseController* controller = MakeController({});
  EXPECT_TRUE(StepUntil([&] { return controller->authed.load(); }));
  // Something that should not happen cannot be waited for, so a late fetch gets 30 more frames to
  // show itself.
  StepFrames(30);
  EXPECT_FALSE(controller->keysGenerated);
  EXPECT_FALSE(log.Has(Log::Level::Debug, "FetchDataAsync"));
}

TEST_F(FirebaseControllerTest, OnGeneratedKeysIsRaisedJustBeforeTheFlagIsSet) {
  StartServices();
  FirebaseController* controller = MakeController(FirebaseController::StandardDefaultParams());
  // Stays empty if the event is not raised, and an empty optional does not equal false, so the
  // check below also fails when the callback did not run.
  std::optional<bool> flagWhenRaised;
  controller->OnGeneratedKeys.push_back([&] { flagWhenRaised = controller->keysGenerated; });
  ASSERT_TRUE(StepUntil([&] { return controller->keysGenerated; }));
  EXPECT_EQ(flagWhenRaised, false);
}

TEST_F(FirebaseControllerTest, EventsReachTheBackendWithTheirParameterTypes) {
  StartServices();
  FirebaseController* controller = StartReady();
  controller->TrackEvent("level_start", "level", std::to_string(12));
  controller->TrackEvent("player_share");
  controller->TrackEvent("combo", "count", std::int64_t{4});
  controller->TrackEvent("ad_impression",
                         {{"ad_platform", std::string("AppLovin")}, {"value", 0.5}, {"currency", std::string("USD")}});
  std::vector<backend::StoredEvent> stored;
  // Events arrive in the background, so storage is polled until all four are there. The checks by
  // index rely on their being stored in the order they were tracked.
  ASSERT_TRUE(StepUntil([&] {
    stored = storage().EventsOf(controller->uid());
    return stored.size() == 4;
  }));
  EXPECT_EQ(stored[0].event.name, "level_start");
  // The level was passed as text and stays the JSON string "12", while the count of 4 below stays
  // a number.
  EXPECT_EQ(stored[0].event.params.dump(), R"({"level":"12"})");
  EXPECT_EQ(stored[1].event.params.dump(), "{}");
  EXPECT_EQ(stored[2].event.params.dump(), R"({"count":4})");
  EXPECT_EQ(stored[3].event.params.dump(), R"({"ad_platform":"AppLovin","value":0.5,"currency":"USD"})");
}

TEST_F(FirebaseControllerTest, AWrittenDocumentIsLoggedAndCompletesOnTheMainThread) {
  StartServices();
  FirebaseController* controller = StartReady();
  // An ordered object keeps its fields as written, so fields.dump() gives the same text as the log
  // line; a plain json object would sort the keys.
  nlohmann::ordered_json fields = {{"uid", controller->uid()},
                                   {"displayName", "Capybara"},
                                   {"avatarId", 1},
                                   {"accId", 300},
                                   {"toolId", 1000},
                                   {"score", 77},
                                   {"country", "us"}};
  LogLines log;
  // Records the thread the callback runs on. Frames are stepped on the test's own thread, which
  // therefore is the main thread.
  std::optional<std::thread::id> completedOn;
  controller->SetData(fields, [&] { completedOn = std::this_thread::get_id(); });
  ASSERT_TRUE(StepUntil([&] { return completedOn.has_value(); }));
  EXPECT_EQ(*completedOn, std::this_thread::get_id());
  EXPECT_TRUE(log.Has(Log::Level::Debug, "Your data has been push to server: " + fields.dump()));
  ASSERT_TRUE(storage().GetDocument(controller->uid()));
  EXPECT_EQ(storage().GetDocument(controller->uid())->score, 77);
}

TEST_F(FirebaseControllerTest, AFailedWriteIsLoggedAndDoesNotComplete) {
  StartServices();
  FirebaseController* controller = StartReady();
  LogLines log;
  bool completed = false;
  // A text as the score makes the backend refuse the document with status 400.
  controller->SetData({{"uid", controller->uid()}, {"score", "not a number"}}, [&] { completed = true; });
  ASSERT_TRUE(StepUntil([&] { return log.HasContaining(Log::Level::Error, "status 400"); }));
  // The error has been logged by now; the extra frames would let a wrongly raised completion come
  // through.
  StepFrames(5);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(log.HasContaining(Log::Level::Debug, "Your data has been push"));
  EXPECT_FALSE(storage().GetDocument(controller->uid()));
}

}  // namespace
