/*
 * Tests the ads controller's full-screen ads on a simulated network: when each format may show,
 * what answer a request gets, how failed loads are retried and how bad input is handled. A test
 * usually sets the simulation's values, starts the controller with a JSON policy, waits until an
 * ad is ready, shows it and closes it. Ad events arrive as frames run, so the order of showing,
 * running frames and checking matters. Time is counted in frames, which lets long gaps and retry
 * delays be tested exactly.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AdsControllerFixture.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "platform/AdTypes.h"

namespace {

using engine::Log;
using online_test::LogLines;
using platform::AdFormat;

// The two gaps differ so that one timeline can tell them apart: between 20 and 25 s after an ad an
// app-open may show while an interstitial may not.
constexpr const char* kInterOn = R"({"showInter": true, "interGap": 25, "appOpenGap": 20})";

// Requests an ad of the given format and stores the reply in answer when the callback runs. That
// can be many frames later, so the flag must outlive the ad. Formats other than app-open and
// interstitial are shown as rewarded.
void ShowFormat(AdsController& ads, AdFormat format, bool* answer) {
  auto remember = [answer](bool done) { *answer = done; };
  switch (format) {
    case AdFormat::AppOpen:
      ads.ShowAppOpen(remember);
      break;
    case AdFormat::Interstitial:
      ads.ShowInterstitial(remember);
      break;
    default:
      ads.ShowRewarded(remember);
      break;
  }
}

// ---------------------------------------------------------------- gates and timers

TEST_F(AdsControllerTest, AnyFullScreenAdHoldsBackTheNextInterstitialAndAppOpenByTheirGaps) {
  // Both times lie below the 1 s for which each ad is watched, so it can be closed and the
  // rewarded one has paid its reward, which makes its answer true.
  Settings([](auto& values) {
    values.closableAfterSeconds = 0.5;
    values.rewardAfterSeconds = 0.5;
  });
  StartAds(kInterOn);
  for (AdFormat format : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded}) {
    SCOPED_TRACE(std::string(platform::AdFormatLabel(format)));
    // Each round ends with gaps still running from its own ad; clearing them lets the next format
    // start from the same state.
    ads->ClearAdsTime();
    ASSERT_TRUE(
        Until([&] { return ads->CanShowAppOpen() && ads->CanShowInterstitial() && ads->IsRewardedReady(); }, 5.0));
    bool answer = false;
    ShowFormat(*ads, format, &answer);
    EXPECT_TRUE(ads->isAnyAdShowing);
    EXPECT_FALSE(ads->CanShowAppOpen());
    EXPECT_FALSE(ads->CanShowInterstitial());
    // The ad needs frames to come up, and CloseAdAfter requires that it already covers the game.
    Frames(2);
    CloseAdAfter(1.0);
    EXPECT_TRUE(answer);
    EXPECT_FALSE(ads->isAnyAdShowing);

    Seconds(19.5);  // both reloaded by now, both still inside their gaps
    EXPECT_TRUE(ads->IsAppOpenReady());
    EXPECT_TRUE(ads->IsInterstitialReady());
    EXPECT_FALSE(ads->CanShowAppOpen());
    EXPECT_FALSE(ads->CanShowInterstitial());
    // Now about 20.5 s after the close: the 20 s app-open gap is over and the 25 s interstitial
    // gap is not. The next 5 s bring it to about 25.5 s and end that one too.
    Seconds(1.0);
    EXPECT_TRUE(ads->CanShowAppOpen());
    EXPECT_FALSE(ads->CanShowInterstitial());
    Seconds(5.0);
    EXPECT_TRUE(ads->CanShowInterstitial());
  }
}

TEST_F(AdsControllerTest, ClearAdsTimeLetsALoadedInterstitialThroughRightAfterAnotherAd) {
  Settings([](auto& values) { values.closableAfterSeconds = 0.5; });
  StartAds(kInterOn);
  ASSERT_TRUE(Until([&] { return ads->CanShowInterstitial(); }, 5.0));
  ads->ShowInterstitial();
  Frames(2);
  CloseAdAfter(1.0);
  ASSERT_TRUE(Until([&] { return ads->IsInterstitialReady(); }, 3.0));
  // The ad is loaded, so only the gap can be holding it back.
  EXPECT_FALSE(ads->CanShowInterstitial());

  ads->ClearAdsTime();
  EXPECT_TRUE(ads->CanShowAppOpen());
  bool answered = false;
  ads->ShowInterstitial([&](bool) { answered = true; });
  // A refused request is answered at once with false. No answer yet means the request was
  // accepted, since the callback waits for the ad to end.
  EXPECT_FALSE(answered);
  Frames(2);
  EXPECT_TRUE(platform::AdNetwork::IsCoveringGame());
}

TEST_F(AdsControllerTest, WithShowInterOffNoInterstitialShowsButTheAppOpenStillComesOnResume) {
  StartAds("{}");
  ASSERT_TRUE(Until([&] { return ads->IsInterstitialReady() && ads->IsAppOpenReady(); }, 5.0));
  ads->ClearAdsTime();
  std::vector<bool> answers;
  // The frames after each request leave time for an ad that comes up late to be noticed.
  for (int request = 0; request < 3; ++request) {
    ads->ShowInterstitial([&](bool done) { answers.push_back(done); });
    Frames(30);
    EXPECT_FALSE(platform::AdNetwork::IsCoveringGame());
  }
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));

  // Going to the background shows nothing; the app-open ad belongs to the return and comes up
  // within a frame of it.
  engine.SendApplicationPause(true);
  EXPECT_FALSE(platform::AdNetwork::IsCoveringGame());
  engine.SendApplicationPause(false);
  Frames(1);
  EXPECT_TRUE(platform::AdNetwork::IsCoveringGame());
}

TEST_F(AdsControllerTest, AResumeWhileAFullScreenAdIsUpDoesNotStartAnAppOpenAd) {
  Settings([](auto& values) { values.closableAfterSeconds = 0.5; });
  // No app-open gap: only the ad on screen holds the app-open back.
  StartAds(R"({"showInter": true, "appOpenGap": 0})");
  ASSERT_TRUE(Until([&] { return ads->CanShowInterstitial() && ads->IsAppOpenReady(); }, 5.0));
  ads->ShowInterstitial();
  Frames(2);
  // Closing the ad resumes the app before its hidden event arrives.
  CloseAdAfter(1.0);
  EXPECT_FALSE(platform::AdNetwork::IsCoveringGame());
  // More frames pass in case an app-open ad was only delayed by the hidden event.
  Frames(10);
  EXPECT_FALSE(platform::AdNetwork::IsCoveringGame());
  // The app-open ad is still loaded, so it was held back and neither missing nor used up.
  EXPECT_TRUE(ads->IsAppOpenReady());
}

TEST_F(AdsControllerTest, AControllerThatIsGoneLeavesNoHandlerBehindOnTheNetworkOrTheSceneChanges) {
  engine.RegisterScene("Other", [](engine::Scene&) {});
  StartAds(kInterOn);
  platform::AdNetwork& adNetwork = network();
  // Makes sure handlers were registered in the first place; otherwise the empty lists below would
  // prove nothing.
  ASSERT_FALSE(adNetwork.events(AdFormat::Interstitial).hidden.empty());
  // From here on the ads pointer must not be used. The frame that follows lets the destruction
  // take effect, and the checks go through the network reference alone.
  engine::Destroy(ads->gameObject());
  Frames(1);
  for (AdFormat format : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
    SCOPED_TRACE(std::string(platform::AdFormatLabel(format)));
    platform::AdNetwork::FormatEvents& events = adNetwork.events(format);
    EXPECT_TRUE(events.loaded.empty());
    EXPECT_TRUE(events.loadFailed.empty());
    EXPECT_TRUE(events.displayFailed.empty());
    EXPECT_TRUE(events.hidden.empty());
    EXPECT_TRUE(events.revenuePaid.empty());
    EXPECT_TRUE(events.receivedReward.empty());
  }
  EXPECT_TRUE(adNetwork.sdkInitialized.empty());
  EXPECT_TRUE(engine.LoadSceneNow("Other")) << "the change reaches no controller that is gone";
}

// ---------------------------------------------------------------- rewarded ads

struct RewardedCase {
  const char* name;
  // How long the ad stays up before it is closed; not used when the display fails.
  double watchSeconds;
  bool displayFails;
  bool expected;
};

TEST_F(AdsControllerTest, TheRewardedAnswerIsTrueOnlyWhenTheRewardArrived) {
  // Closing is possible from 0.5 s but the reward comes at 3 s, so an ad closed after 1 s ends
  // without it, while 3.05 s is just past it.
  Settings([](auto& values) {
    values.closableAfterSeconds = 0.5;
    values.rewardAfterSeconds = 3.0;
  });
  StartAds("{}");
  const RewardedCase cases[] = {
      {"closed early", 1.0, false, false},
      {"watched to the reward", 3.2, false, true},
      {"closed right after the reward", 3.05, false, true},
      {"display failed", 0.0, true, false},
  };
  for (const RewardedCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Set anew for every case, so a failure setting never carries over into the next one.
    Settings([&](auto& values) { values.displayFails = test.displayFails; });
    ASSERT_TRUE(Until([&] { return ads->IsRewardedReady(); }, 5.0));
    std::vector<bool> answers;
    ads->ShowRewarded([&](bool done) { answers.push_back(done); });
    // Even a display failure is not answered inside the call; the answer comes with an event in a
    // later frame.
    EXPECT_TRUE(answers.empty());
    Frames(2);
    if (!test.displayFails) CloseAdAfter(test.watchSeconds);
    Frames(2);
    // Comparing the whole list also checks that the callback ran exactly once.
    EXPECT_EQ(answers, std::vector<bool>{test.expected});
    EXPECT_FALSE(ads->isAnyAdShowing);
    EXPECT_FALSE(NoAdsCheck::Instance()->IsShowing());
  }
}

TEST_F(AdsControllerTest, ARewardedRequestWithoutAnAdAnswersFalseAndShowsTheNoticeForOneSecond) {
  // With no load ever filled, the request finds nothing to show and is answered inside the call.
  Settings([](auto& values) { values.fillPercent = 0.0; });
  StartAds("{}");
  NoAdsCheck* notice = NoAdsCheck::Instance();
  std::vector<bool> answers;
  ads->ShowRewarded([&](bool done) { answers.push_back(done); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(notice->IsShowing());
  Seconds(0.7);
  ads->ShowRewarded([&](bool done) { answers.push_back(done); });
  // 1.4 s after the first request but 0.7 s after the second, so the notice stays up only if its
  // second was restarted. The last 0.4 s make it 1.1 s and it is gone.
  Seconds(0.7);
  EXPECT_TRUE(notice->IsShowing()) << "a second request restarts the notice's second";
  Seconds(0.4);
  EXPECT_FALSE(notice->IsShowing());
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

TEST_F(AdsControllerTest, BeforeTheAdsAreSetUpEveryRequestAnswersFalseAtOnce) {
  // EnsureAdsController is called directly because StartAds would also create the source of the
  // remote values.
  ads = EnsureAdsController();  // no remote values yet: the controller keeps waiting
  Frames(10);
  std::vector<bool> answers;
  ads->ShowAppOpen([&](bool done) { answers.push_back(done); });
  ads->ShowInterstitial([&](bool done) { answers.push_back(done); });
  ads->ShowRewarded([&](bool done) { answers.push_back(done); });
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(ads->isInitialized);
}

// ---------------------------------------------------------------- loading and retries

// The moments (seconds of the clock) at which each load attempt started.
struct AttemptLog {
  std::vector<double> times;
  int last = 0;
  // Notes the time whenever the attempt number has risen since the last look. Falling back is
  // remembered without a note, so 1, 2, 0, 1 gives three times and a restarted count is still
  // followed. It has to be called every frame, as two rises between looks would count as one.
  void Observe(int attempt, double now) {
    if (attempt > last) times.push_back(now);
    last = attempt;
  }
  // Gives one gap fewer than there are times, and none for an empty log or a single attempt.
  std::vector<double> Gaps() const {
    std::vector<double> gaps;
    for (std::size_t index = 1; index < times.size(); ++index) gaps.push_back(times[index] - times[index - 1]);
    return gaps;
  }
};

// Checks the leading gaps only, so a log may hold more than are listed. The 0.1 s tolerance
// absorbs the rounding of times to whole frames.
void ExpectGaps(const AttemptLog& log, const std::vector<double>& expected) {
  std::vector<double> gaps = log.Gaps();
  ASSERT_GE(gaps.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    EXPECT_NEAR(gaps[index], expected[index], 0.1) << "gap " << index;
  }
}

TEST_F(AdsControllerTest, FailedLoadsRetryAfterFiveToTwentyFiveSecondsThenStop) {
  // Every load fails, and without latency the time between two attempts is the retry delay alone.
  Settings([](auto& values) {
    values.fillPercent = 0.0;
    values.latencySeconds = 0.0;
  });
  StartAds(R"({"showNative": true})");
  std::map<std::string, AttemptLog> logs;
  // 200 s is well past the 75 s in which the six full-screen attempts fall, so a seventh would
  // show up. The seven native gaps checked below add up to 135 s.
  for (int frame = 0; frame < static_cast<int>(200.0 / kFrame); ++frame) {
    double now = engine::Time::unscaledTimeAsDouble();
    logs["app open"].Observe(ads->appOpen.attempt, now);
    logs["interstitial"].Observe(ads->interstitial.attempt, now);
    logs["rewarded"].Observe(ads->rewarded.attempt, now);
    logs["native"].Observe(ads->native.nativeAttempt, now);
    Frame();
  }
  for (const char* format : {"app open", "interstitial", "rewarded"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(logs[format].times.size(), 6u);
    ExpectGaps(logs[format], {5.0, 10.0, 15.0, 20.0, 25.0});
  }
  EXPECT_EQ(ads->interstitial.attempt, 6);
  EXPECT_FALSE(ads->interstitial.isLoading);
  // Native loads back off up to 30 s and never give up.
  ExpectGaps(logs["native"], {5.0, 10.0, 15.0, 20.0, 25.0, 30.0, 30.0});
}

TEST_F(AdsControllerTest, ASceneChangeCancelsAWaitingRetryAndLoadsAtOnceFromZero) {
  Settings([](auto& values) {
    values.fillPercent = 0.0;
    values.latencySeconds = 0.0;
  });
  engine.RegisterScene("Other", [](engine::Scene&) {});
  StartAds("{}");
  // Stops at the second failure with nothing loading, which is when the 10 s retry is pending.
  ASSERT_TRUE(Until([&] { return ads->interstitial.attempt == 2 && !ads->interstitial.isLoading; }, 20.0));
  // The second failure waits 10 s; the change starts over instead.
  engine.LoadSceneNow("Other");
  AttemptLog log;
  log.Observe(0, 0.0);
  log.times.clear();
  // The window holds the new attempts at 0 and 5 s but ends before the third, due at 15 s. The old
  // retry would have fallen inside it and shown up as an extra attempt.
  for (int frame = 0; frame < static_cast<int>(14.0 / kFrame); ++frame) {
    log.Observe(ads->interstitial.attempt, engine::Time::unscaledTimeAsDouble());
    Frame();
  }
  ASSERT_EQ(log.times.size(), 2u) << "attempts 1 and 2 after the change, no leftover retry";
  EXPECT_NEAR(log.times[1] - log.times[0], 5.0, 0.1);
  EXPECT_EQ(ads->interstitial.attempt, 2);
}

// ---------------------------------------------------------------- bad input

struct PolicyCase {
  const char* text;
  // Whether reading this policy is expected to log an error.
  bool logged;
  int blockCount;
  bool showInter;
};

TEST_F(AdsControllerTest, APolicyThatDoesNotDecodeGivesTheDefaultsAndOneLogLine) {
  // Broken JSON, a wrong type and a non-object each give the defaults throughout, and an unknown
  // key is ignored. In the last case the number is too large for the gap, so that field alone
  // falls back to 25 while blockCount keeps its 7.
  const PolicyCase cases[] = {
      {"{not json", true, 20, false},
      {R"({"interGap": "soon"})", true, 20, false},
      {"[1, 2]", true, 20, false},
      {R"({"blockCount": 7})", false, 7, false},
      {R"({"showInter": true, "unknown": 1})", false, 20, true},
      {R"({"interGap": 1e23, "blockCount": 7})", true, 7, false},
  };
  firebase = engine::GameObject::Create("FirebaseController")->AddComponent<FirebaseController>();
  ads = EnsureAdsController();
  for (const PolicyCase& test : cases) {
    SCOPED_TRACE(test.text);
    firebase->defaultParams = {{"AdConfigParam", test.text}};
    firebase->Start();  // takes the new defaults
    // Starts listening after the new defaults are in, so the count covers just the two reads
    // below.
    LogLines log;
    AdConfigParam first = ads->GetAdConfigParam();
    // The second read must give the same values without logging the error again.
    AdConfigParam second = ads->GetAdConfigParam();
    EXPECT_EQ(first.blockCount, test.blockCount);
    EXPECT_EQ(first.showInter, test.showInter);
    EXPECT_EQ(first.interGap, 25);
    EXPECT_EQ(second.blockCount, first.blockCount);
    int errors = 0;
    for (const auto& line : log.lines())
      errors += line.level == Log::Level::Error && line.text.find("ad policy") != std::string::npos;
    EXPECT_EQ(errors, test.logged ? 1 : 0);
  }
}

TEST_F(AdsControllerTest, MalformedPluginMessagesAndUnknownNamesAreLoggedAndChangeNothing) {
  StartAds(R"({"showNative": true})");
  // Waits until the stack is full and idle, so no load of the controller's own changes the counts
  // during the test.
  ASSERT_TRUE(Until([&] { return ads->native.nativeAdDatas.size() == 2 && !ads->native.isLoadingNative; }, 5.0));
  Frames(5);
  std::size_t attributed = AttributionLines(folder.path()).size();
  int nativeCount = static_cast<int>(ads->native.nativeAdDatas.size());
  std::string gaid = ads->gaid;
  LogLines log;
  // Two cut-off JSON texts, an id of the wrong type and a method name the controller does not
  // know: four messages, each expected to log one error.
  engine.PostMessage("AdsController", "OnGetNativeAd", "{\"id\": 9,");
  engine.PostMessage("AdsController", "OnGetNativeAd", R"({"id": "nine"})");
  engine.PostMessage("AdsController", "OnNativeAdRevenue", "[1, 2");
  engine.PostMessage("AdsController", "OnSomethingNew", "hello");
  Frames(2);
  int errors = 0;
  for (const auto& line : log.lines()) errors += line.level == Log::Level::Error;
  EXPECT_EQ(errors, 4);
  EXPECT_TRUE(log.HasContaining(Log::Level::Error, "OnSomethingNew"));
  EXPECT_EQ(static_cast<int>(ads->native.nativeAdDatas.size()), nativeCount);
  EXPECT_EQ(ads->gaid, gaid);
  EXPECT_EQ(AttributionLines(folder.path()).size(), attributed);
}

TEST_F(AdsControllerTest, TestModeUsesThePlaceholderIdsAndRewardedAndNativeShareTheInterstitialOne) {
  ads = EnsureAdsController();
  ads->isTestAds = true;
  EXPECT_EQ(ads->AppOpenId(), "TEST_APP_OPEN_ANDROID");
  EXPECT_EQ(ads->BannerId(), "TEST_BANNER_ANDROID");
  EXPECT_EQ(ads->InterstitialId(), "TEST_INTERSTITIAL_ANDROID");
  EXPECT_EQ(ads->RewardedId(), "TEST_INTERSTITIAL_ANDROID");
  EXPECT_EQ(ads->NativeId(), "TEST_INTERSTITIAL_ANDROID");
  ads->isTestAds = false;
  // Leaving test mode brings back the configured id at once, so the choice is made on each call
  // and not stored.
  EXPECT_EQ(ads->RewardedId(), ads->rewardedIdAndroid);
}

}  // namespace
