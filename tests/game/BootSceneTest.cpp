/*
 * Runs the game from its Boot scene to Gameplay or Uninstall and checks what the player and the
 * backend see on the way. A test sets up the network, the launch extra or the ad policy, starts
 * the services, loads Boot, and then steps frames while it watches LoadingScenceController's
 * phase, its bar and the active scene. The launch extra, network state, settings page and ad
 * settings are shared by the whole process, so what a test changes there has to be in place before
 * the boot reads it and must not leak into the next test. BootAdsTest replaces plain stepping with
 * frames that stop the game under a full-screen ad, and BootBannerTest builds on that to follow
 * the banner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "OnlineGameFixture.h"
#include "backend/Server.h"
#include "backend/Storage.h"
#include "common/GameAssets.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/Presentation.h"
#include "engine/RectLayout.h"
#include "engine/Resources.h"
#include "engine/SpriteLibrary.h"
#include "engine/Time.h"
#include "platform/AdNetwork.h"
#include "platform/AdSimulationSettings.h"
#include "platform/AppInfo.h"
#include "platform/LaunchIntent.h"
#include "platform/SettingsPage.h"
#include "run/GameController.h"
#include "scenes/Scenes.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"
#include "services/LoadingScenceController.h"
#include "services/NoInternetCheck.h"
#include "services/ShortcutManager.h"
#include "services/UninstallSceneController.h"

namespace {

using engine::Log;
using online_test::LogLines;
using Phase = LoadingScenceController::Phase;

// The game as it starts: every scene registered, the built-in content, an empty store and
// silent audio, the online services of a first launch.
class BootSceneTest : public OnlineGameTest {
 protected:
  void SetUp() override {
    OnlineGameTest::SetUp();
    engine::KeyValueStore::Open(folder.path() / "prefs.sqlite3");
    UseGameAssets();
    engine::Audio::OpenSilent();
    // The extra outlives a test, and one left over would send the next boot down the shortcut
    // path.
    platform::LaunchIntent::Clear();
    RegisterScenes();
  }

  void TearDown() override {
    platform::LaunchIntent::Clear();
    // The base is torn down while the audio and the store are still open, so whatever it still
    // runs can use them.
    OnlineGameTest::TearDown();
    engine::Audio::Close();
    engine::KeyValueStore::Close();
  }

  std::string ActiveScene() { return engine.activeScene().name(); }

  // Looked up afresh on each call, since it gives null once the Boot scene has been replaced; some
  // waits below use that as their end.
  LoadingScenceController* Boot() { return engine.FindObjectOfType<LoadingScenceController>(true); }

  // Steps until the boot's animation has begun; the game time it began at.
  std::optional<float> StepUntilAnimating() {
    // Boot() is tested before its phase is read, because the scene may already be gone. An
    // animation that does not begin within StepUntil's limit gives nullopt.
    if (!StepUntil([&] { return Boot() && Boot()->phase == Phase::Animating; })) return std::nullopt;
    return engine::Time::time();
  }

  // Reads the embedded backend's own store, so a test sees what has arrived there and not just
  // what the client meant to send.
  backend::Storage& storage() { return services->embeddedServer()->GetStorage(); }

  // Where the icon's left edge should be for the bar's fill: it rides the bar from its
  // start to its end, so it travels the bar's width less its own.
  static float ExpectedIconLeft(const LoadingScenceController& boot) {
    engine::Rect bar = engine::RectLayout::CanvasRect(*boot.loadingScenceBar->gameObject());
    engine::Rect icon = engine::RectLayout::CanvasRect(*boot.loadingIcon);
    // With a bar 400 wide and an icon 100 wide, half a fill puts the icon's left edge 150 past the
    // bar's start; a full one puts it at 300, so its right edge meets the bar's end at 400.
    return bar.x + boot.loadingScenceBar->fillAmount * (bar.width - icon.width);
  }
  static float IconLeft(const LoadingScenceController& boot) {
    return engine::RectLayout::CanvasRect(*boot.loadingIcon).x;
  }
};

TEST_F(BootSceneTest, AFreshStartRidesTheProgressBarIntoGameplayInTimeLoadingSeconds) {
  StartServices();
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  LoadingScenceController* boot = Boot();
  ASSERT_NE(boot, nullptr);
  StepFrames(1);
  EXPECT_EQ(boot->loadingScenceBar->fillAmount, 0.0f);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);

  std::optional<float> began = StepUntilAnimating();
  ASSERT_TRUE(began);
  float lastFill = 0.0f;
  bool halfwayChecked = false;
  // boot is a plain pointer into the Boot scene, so it may be read only while that scene is the
  // active one.
  while (ActiveScene() == "Boot") {
    float fill = boot->loadingScenceBar->fillAmount;
    ASSERT_GE(fill, lastFill) << "the bar only grows";
    lastFill = fill;
    // The check is made once, on the first frame at or past half, and the flag is tested after the
    // loop so that a bar which jumped over that part does not pass unnoticed.
    if (!halfwayChecked && fill >= 0.5f) {
      halfwayChecked = true;
      EXPECT_NEAR(IconLeft(*boot), ExpectedIconLeft(*boot), 0.01f) << "the icon rides along the bar";
    }
    // Ends the loop if the scene change does not happen; without it the test would run forever.
    ASSERT_LT(engine::Time::time() - *began, 8.0f) << "Gameplay never came";
    StepFrames(1);
  }
  float took = engine::Time::time() - *began;
  EXPECT_EQ(ActiveScene(), "Gameplay");
  EXPECT_GE(took, 7.0f);
  // Three frames are 3/60 = 0.05 seconds, so the change has to come before 7.05 seconds.
  EXPECT_LT(took, 7.0f + 3.0f / 60.0f) << "the game is shown as soon as the animation ends";
  EXPECT_TRUE(halfwayChecked);

  // The services came along, and the first run reaches analytics.
  FirebaseController* firebase = FirebaseController::Instance();
  // Events are looked up by the player's uid, so the sign-in has to finish before they can be
  // found.
  ASSERT_TRUE(StepUntil([&] { return firebase->keysGenerated && firebase->authed; }));
  ASSERT_TRUE(GameController::Instance);
  GameController::Instance->OnStartGame();
  std::optional<backend::AnalyticsEvent> levelStart;
  // The event reaches the backend some time after OnStartGame returns, so the store is searched
  // again on each step.
  ASSERT_TRUE(StepUntil([&] {
    for (const backend::StoredEvent& stored : storage().EventsOf(firebase->uid())) {
      if (stored.event.name == "level_start") levelStart = stored.event;
    }
    return levelStart.has_value();
  }));
  // Asserted first because operator[] on a json that is not const would add a null "level" where
  // there was none.
  ASSERT_TRUE(levelStart->params.contains("level"));
  EXPECT_TRUE(levelStart->params["level"].is_string()) << levelStart->params.dump();
}

TEST_F(BootSceneTest, TheIconFollowsABarWhoseWidthChanges) {
  StartServices();
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  ASSERT_TRUE(StepUntilAnimating());
  LoadingScenceController* boot = Boot();
  // Two seconds into the animation the bar is partly filled. At an empty bar its width would make
  // no difference to the icon.
  StepSeconds(2.0);
  boot->loadingScenceBar->transform().rect.sizeDelta.x = 400.0f;
  StepFrames(1);
  // Confirms that the new width took effect; otherwise the next line could pass with the old one.
  ASSERT_FLOAT_EQ(engine::RectLayout::CanvasRect(*boot->loadingScenceBar->gameObject()).width, 400.0f);
  EXPECT_NEAR(IconLeft(*boot), ExpectedIconLeft(*boot), 0.01f);
}

// The capybara stands on the bar's start from the first frame, before anything loads, and
// has reached the bar's end, not gone past it, when the bar is full.
TEST_F(BootSceneTest, TheIconStartsOnTheBarsStartAndEndsOnItsEnd) {
  StartServices();
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  LoadingScenceController* boot = Boot();
  // Both helpers measure the layout again on each call and go through boot, so they must not be
  // called after the Boot scene has gone.
  auto bar = [&] { return engine::RectLayout::CanvasRect(*boot->loadingScenceBar->gameObject()); };
  auto icon = [&] { return engine::RectLayout::CanvasRect(*boot->loadingIcon); };
  EXPECT_NEAR(icon().x, bar().x, 0.01f) << "as built";
  StepFrames(1);
  EXPECT_EQ(boot->loadingScenceBar->fillAmount, 0.0f);
  EXPECT_NEAR(icon().x, bar().x, 0.01f) << "on the first frame";

  ASSERT_TRUE(StepUntilAnimating());
  float iconRight = 0.0f;
  float barRight = 0.0f;
  float mostBefore = 0.0f;  // how far the icon ever stood before the bar's start
  float mostPast = 0.0f;    // and past its end
  // The condition doubles as a recorder: it measures after each step and returns true only when
  // the boot has gone, which leaves iconRight and barRight as they were on its last measured
  // frame.
  ASSERT_TRUE(StepUntil(
      [&] {
        if (!Boot()) return true;
        iconRight = icon().x + icon().width;
        barRight = bar().x + bar().width;
        mostBefore = std::max(mostBefore, bar().x - icon().x);
        mostPast = std::max(mostPast, iconRight - barRight);
        return false;
      },
      60 * 10));
  EXPECT_LE(mostBefore, 0.01f);
  EXPECT_LE(mostPast, 0.01f);
  EXPECT_NEAR(iconRight, barRight, 0.01f) << "at the end the icon has reached the bar's end";
}

TEST_F(BootSceneTest, OfflineTheBootHoldsAtTheNoticeAndGoesOnOnceAProbeSucceeds) {
  StartServices();
  // Taken offline before the scene loads, so that the boot's first probe already fails.
  platform::Network::SetOnline(false);
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  // Twelve seconds is longer than the seven-second animation, so a boot that did not hold would
  // already have reached Gameplay.
  StepSeconds(12.0);
  NoInternetCheck* check = NoInternetCheck::Instance();
  EXPECT_TRUE(check->IsNoticeShowing());
  EXPECT_EQ(Boot()->phase, Phase::WaitingForInternet);
  EXPECT_EQ(Boot()->loadingScenceBar->fillAmount, 0.0f);
  EXPECT_EQ(ActiveScene(), "Boot");

  platform::Network::SetOnline(true);
  float back = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return !check->IsNoticeShowing(); }));
  // The network can come back just after a probe has failed, so the wait may last nearly a whole
  // interval; the extra second is for the answer.
  EXPECT_LE(engine::Time::time() - back, NoInternetCheck::kProbeIntervalSeconds + 1.0f)
      << "the notice goes with the next probe";
  EXPECT_TRUE(check->haveInternet);
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Gameplay"; }, 60 * 10));
}

// The values come from a server that answers with something other than JSON, so the fetch fails in
// the parsing and not in the connection.
TEST_F(BootSceneTest, GarbageRemoteValuesKeepTheDefaultsAndTheBootGoesOn) {
  online_test::LocalServer garbage;
  garbage.server.Get("/v1/config", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("\x01{{ [not the values", "application/json");
  });
  // The probe gets a proper answer, so the boot is not held at the no-internet notice and the
  // broken values are the one thing wrong.
  garbage.server.Get(
      "/probe", [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
  garbage.Start();
  StartServices("{}", garbage.Url());
  // Created before the boot starts so that the fetch's error line is caught.
  LogLines log;
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  FirebaseController* firebase = FirebaseController::Instance();
  ASSERT_TRUE(StepUntil([&] { return firebase->keysGenerated; }));
  EXPECT_TRUE(log.Has(Log::Level::Error, "Fetch failed!"));
  nlohmann::json policy = firebase->GetRemoteConfig<nlohmann::json>("AdConfigParam", nullptr);
  // The fallbacks, -1 here and true below, differ from the expected defaults, so a key that is
  // missing fails the test instead of passing by luck.
  EXPECT_EQ(policy.value("interGap", -1), 25);
  EXPECT_EQ(policy.value("showInterStart", true), false);

  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Gameplay"; }, 60 * 10));
  services.reset();  // closes the client's open connection before the server goes
}

TEST_F(BootSceneTest, AShortcutLaunchOpensUninstallWithoutTheAnimationAndLeadsBackToTheGame) {
  platform::LaunchIntent::SetStringExtra(platform::LaunchIntent::kSceneNameExtra, "Uninstall");
  StartServices();
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  // A Ref turns false when its object is destroyed, which makes it fit to test after the scene
  // change, where a plain pointer would dangle.
  engine::Ref<LoadingScenceController> boot(Boot());
  bool animated = false;
  ASSERT_TRUE(StepUntil([&] {
    if (Boot() && Boot()->phase == Phase::Animating) animated = true;
    return ActiveScene() == "Uninstall";
  }));
  EXPECT_FALSE(animated);
  EXPECT_FALSE(boot) << "the boot scene is gone";
  // The shortcut skips the animation but not the internet check.
  EXPECT_TRUE(NoInternetCheck::Instance()->haveInternet);

  engine::GameObject* back = engine.FindObjectByName("btnNo");
  ASSERT_NE(back, nullptr);
  back->GetComponent<engine::Button>()->Click();
  // The small limit leaves no room for a second boot with its animation, so the button has to lead
  // straight to the game.
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Gameplay"; }, 10));
}

// The whole uninstall path against the embedded backend: each step's analytics event arrives
// there, a settings page that cannot open leaves the player on the reason page with one error
// line, and the way back reaches the game.
TEST_F(BootSceneTest, TheUninstallPagesReportEachStepAndLeadBackToTheGame) {
  platform::LaunchIntent::SetStringExtra(platform::LaunchIntent::kSceneNameExtra, "Uninstall");
  // Requests are kept for the whole process, and the count of exactly one further down depends on
  // starting from none.
  platform::SettingsPage::Clear();
  StartServices();
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Uninstall"; }));
  FirebaseController* firebase = FirebaseController::Instance();
  auto sent = [&](const std::string& name) {
    for (const backend::StoredEvent& stored : storage().EventsOf(firebase->uid())) {
      if (stored.event.name == name) return true;
    }
    return false;
  };
  // authed is tested first, so the store is not searched under a uid that is not there yet.
  ASSERT_TRUE(StepUntil([&] { return firebase->authed && sent("open_uninstall_scene"); }));
  auto* controller = engine.FindObjectOfType<UninstallSceneController>(true);
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->question->activeSelf());
  EXPECT_FALSE(controller->reason->activeSelf());

  controller->btnYes->Click();
  ASSERT_TRUE(StepUntil([&] { return controller->reason->activeSelf(); }, 60));
  EXPECT_FALSE(controller->question->activeSelf());

  {
    // The block limits the log to this one click, and the failure is lifted at its end so that the
    // next click can succeed.
    LogLines log;
    platform::SettingsPage::SetFailure("no settings app");
    controller->btnUninstall->Click();
    EXPECT_TRUE(log.Has(Log::Level::Error, "Error opening settings: no settings app"));
    platform::SettingsPage::SetFailure(std::nullopt);
  }
  // Two frames give a wrong change of page time to show before the reason page is checked.
  StepFrames(2);
  EXPECT_TRUE(controller->reason->activeSelf());
  controller->btnUninstall->Click();
  // Just one request after two clicks: the attempt that failed is not recorded.
  ASSERT_EQ(platform::SettingsPage::Requests().size(), 1u);
  EXPECT_EQ(platform::SettingsPage::Requests()[0].action, "android.settings.APPLICATION_DETAILS_SETTINGS");
  EXPECT_EQ(platform::SettingsPage::Requests()[0].data, "package:" + platform::AppInfo::PackageIdentifier());
  ASSERT_TRUE(StepUntil([&] { return sent("uninstall_open_settings"); }));

  controller->btnCancel->Click();
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Gameplay"; }, 10));
  ASSERT_TRUE(StepUntil([&] { return sent("uninstall_back_game"); }));
  platform::SettingsPage::Clear();
}

// The boot with the simulated ad network and an ad policy that lets the boot show ads.
// Frames run as the app runs them: only the ad's own while a full-screen ad covers the game.
class BootAdsTest : public BootSceneTest {
 protected:
  void SetUp() override {
    BootSceneTest::SetUp();
    // These settings belong to the process, so they are reset before and after each test.
    platform::AdSimulationSettings::Reset();
    presentation = engine::Presentation::CreateHeadless(540, 960);
  }
  void TearDown() override {
    // Undoes SetUp in reverse order.
    presentation.reset();
    platform::AdSimulationSettings::Reset();
    BootSceneTest::TearDown();
  }

  // The policy is pasted in as raw JSON, so it has to be a complete object: {"showInter": true}
  // becomes {"values": {"AdConfigParam": {"showInter": true}}}.
  void StartWithPolicy(const std::string& policy) {
    StartServices(R"({"values": {"AdConfigParam": )" + policy + "}}");
    ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  }

  // While an ad covers the game the engine is not stepped, so game time and the boot's countdown
  // stand still until the ad is closed.
  void Frame() {
    if (platform::AdNetwork::IsCoveringGame()) {
      platform::AdNetwork::AdvanceCovered(kFrame);
    } else {
      engine.Step(kFrame);
    }
    // Simulated frames pass far faster than real ones. The short real pause gives the services'
    // background work a chance to keep up.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // The condition is tested before each frame and once more after the last, so one that the final
  // frame makes true still counts. The seconds are simulated, and a condition that stays false
  // turns the call into a plain wait.
  bool FramesUntil(const std::function<bool()>& condition, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }
  // Lets the ad on screen become closable, closes it and lets its hidden event through.
  void CloseAdAfter(double seconds) {
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(platform::AdNetwork::IsCoveringGame());
    FramesUntil([] { return false; }, seconds);
    platform::AdNetwork::Instance().CloseFullScreenAd();
    ASSERT_FALSE(platform::AdNetwork::IsCoveringGame());
  }
  bool Covered() { return platform::AdNetwork::IsCoveringGame(); }

  std::unique_ptr<engine::Presentation> presentation;
};

TEST_F(BootAdsTest, AnAppOpenAdInTheLastThirdAndAnInterstitialThatHoldsTheGameUntilItCloses) {
  // Gaps of zero let the interstitial follow the app-open ad within the same boot.
  StartWithPolicy(R"({"showInterStart": true, "showInter": true, "interGap": 0, "appOpenGap": 0})");
  engine::Ref<LoadingScenceController> boot(Boot());
  ASSERT_TRUE(FramesUntil([&] { return boot->phase == Phase::Animating; }, 15.0));
  EXPECT_TRUE(AdsController::Instance()->isInitialized);
  EXPECT_TRUE(boot->showInterStart);

  ASSERT_TRUE(FramesUntil([&] { return Covered(); }, 8.0)) << "the app-open ad";
  EXPECT_TRUE(boot->appOpenRequested);
  float remainingShare = boot->remainingTime / boot->timeLoading;
  EXPECT_LE(remainingShare, LoadingScenceController::kAppOpenRemainingShare);
  // The ad has to come up close to the moment the share is reached: 0.01 of a seven-second
  // animation is 0.07 seconds, about four frames.
  EXPECT_GT(remainingShare, LoadingScenceController::kAppOpenRemainingShare - 0.01f);
  CloseAdAfter(5.0);

  ASSERT_TRUE(FramesUntil([&] { return Covered(); }, 8.0)) << "the closing interstitial";
  EXPECT_LE(boot->remainingTime, 0.0f);
  // The countdown is over but the phase holds the scene change back until the ad reports that it
  // has closed.
  EXPECT_EQ(boot->phase, Phase::WaitingForAd);
  FramesUntil([] { return false; }, 1.0);
  EXPECT_EQ(ActiveScene(), "Boot") << "the game waits behind the ad";
  CloseAdAfter(5.0);
  EXPECT_TRUE(FramesUntil([&] { return ActiveScene() == "Gameplay"; }, 3 * kFrame));
}

TEST_F(BootAdsTest, AfterTheAppOpenAdTheDefaultGapsRefuseTheClosingAdsAndTheGameComesAtOnce) {
  // The policy names no gaps, so the built-in ones apply and the ad just shown blocks the next.
  StartWithPolicy(R"({"showInterStart": true, "showInter": true})");
  engine::Ref<LoadingScenceController> boot(Boot());
  ASSERT_TRUE(FramesUntil([&] { return Covered(); }, 25.0)) << "the app-open ad";
  CloseAdAfter(5.0);
  bool coveredAgain = false;
  ASSERT_TRUE(FramesUntil(
      [&] {
        coveredAgain = coveredAgain || Covered();
        // boot is tested before it is read, because the scene may change within the same frame
        // that ends the countdown.
        return !boot || boot->remainingTime <= 0.0f;
      },
      8.0));
  EXPECT_TRUE(FramesUntil([&] { return ActiveScene() == "Gameplay"; }, 3 * kFrame));
  EXPECT_FALSE(coveredAgain);
}

// The banner loads while the boot runs, online or held at the no-internet notice, but it
// only comes up once the game's own screens are there.
class BootBannerTest : public BootAdsTest {
 protected:
  void BootOfflineFor(double offlineSeconds) {
    // Zero or less means online from the start.
    platform::Network::SetOnline(offlineSeconds <= 0.0);
    StartWithPolicy(R"({"showInterStart": false})");
    platform::AdNetwork& network = platform::AdNetwork::Instance();
    bool seenAtBoot = false;
    // The scene is tested first, so a banner that comes up with Gameplay is not counted as one
    // seen during the boot. Both the network and the controller are asked, as either could take
    // the banner for shown.
    auto watch = [&] {
      if (ActiveScene() != "Boot") return true;
      seenAtBoot = seenAtBoot || network.IsBannerVisible() || AdsController::Instance()->IsBannerShown();
      return false;
    };
    // With zero seconds this runs no frame and tests the condition once.
    FramesUntil(watch, offlineSeconds);
    if (offlineSeconds > 0.0) {
      EXPECT_TRUE(NoInternetCheck::Instance()->IsNoticeShowing());
      // Without ads ready by now, a boot screen with no banner would prove nothing.
      EXPECT_TRUE(AdsController::Instance()->isInitialized) << "the banner could have loaded behind the notice";
    }
    platform::Network::SetOnline(true);
    ASSERT_TRUE(FramesUntil(watch, 25.0));
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_TRUE(AdsController::Instance()->isInitialized);
    EXPECT_FALSE(seenAtBoot) << "a banner on the boot screen";
    // Two frames are too few for a fresh load to be likely, so the banner has to be waiting
    // already.
    EXPECT_TRUE(FramesUntil([&] { return network.IsBannerVisible(); }, 2 * kFrame))
        << "the banner that loaded during the boot comes up with the game";
    EXPECT_TRUE(AdsController::Instance()->IsBannerShown());
  }
};

TEST_F(BootBannerTest, OnlineTheBannerStaysOffTheBootScreenAndComesUpWithTheGame) { BootOfflineFor(0.0); }

TEST_F(BootBannerTest, BehindTheNoInternetNoticeTheBootScreenHasNoBannerEither) { BootOfflineFor(12.0); }

TEST(LaunchIntentTest, OnlyANonEmptySceneNameCountsAsAShortcutLaunch) {
  struct Case {
    std::optional<std::string> extra;
    bool shortcut;
  };
  for (const Case& c : {Case{std::nullopt, false}, Case{"", false}, Case{"Uninstall", true}, Case{"Anything", true}}) {
    platform::LaunchIntent::Clear();
    // A missing extra stays unset instead of being stored as an empty string, so the two cases are
    // tested apart. "Anything" shows that the name is not compared with the known scenes.
    if (c.extra) platform::LaunchIntent::SetStringExtra(platform::LaunchIntent::kSceneNameExtra, *c.extra);
    EXPECT_EQ(ShortcutManager::CheckShortcutAction(), c.shortcut) << c.extra.value_or("(none)");
  }
  platform::LaunchIntent::Clear();
}

}  // namespace
