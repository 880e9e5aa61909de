/*
 * Drives the simulated ad network through start-up, loading, showing, closing, rewards, revenue
 * and banners, and checks which events arrive and in what order. The fixture subscribes to the
 * events of four formats and turns each into a line of log, which the tests compare whole, so that
 * a missing, extra or misplaced event shows. Answers come on later frames: a test makes a request,
 * steps simulated time with Frame or Seconds, then reads the log. While a full-screen ad covers
 * the game its events are held back, and they arrive on the first game frame after it closes.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AdTestFixture.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/RectLayout.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/WallClock.h"
#include "platform/DeviceIdentifiers.h"
#include "platform/FullScreenAdView.h"

using platform::AdFormat;
using platform::AdNetwork;

namespace {

// Stands for the game: counts its frames and the pauses the platform delivers.
class GameStandIn : public engine::Component {
  ENGINE_COMPONENT(GameStandIn, engine::Component)

 public:
  int updates = 0;
  // One entry for each delivery, true for a pause and false for a resume, so both their order and
  // their number can be checked.
  std::vector<bool> pauses;
  void Update() override { ++updates; }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class AdNetworkTest : public AdTestFixture {
 protected:
  void SetUp() override {
    AdTestFixture::SetUp();
    game = engine::GameObject::Create("Game")->AddComponent<GameStandIn>();
    network = &AdNetwork::Instance();
    // Subscribed before a test makes its first request, so that no answer goes unrecorded.
    for (AdFormat format : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner})
      Record(format);
  }

  // Logs an event as label, event and unit, with the code at the end for failures, as in "INTER
  // loadFailed unit 204". The handlers run long after this call has returned, which is why they
  // capture label by value.
  void Record(AdFormat format) {
    std::string label(platform::AdFormatLabel(format));
    auto& events = network->events(format);
    events.loaded.Subscribe(
        [this, label](const std::string& unit, const platform::AdInfo&) { log.push_back(label + " loaded " + unit); });
    events.loadFailed.Subscribe([this, label](const std::string& unit, const platform::AdError& error) {
      log.push_back(label + " loadFailed " + unit + " " + std::to_string(error.code));
    });
    events.displayed.Subscribe([this, label](const std::string& unit, const platform::AdInfo&) {
      log.push_back(label + " displayed " + unit);
    });
    events.displayFailed.Subscribe(
        [this, label](const std::string& unit, const platform::AdError& error, const platform::AdInfo&) {
          log.push_back(label + " displayFailed " + unit + " " + std::to_string(error.code));
        });
    events.hidden.Subscribe(
        [this, label](const std::string& unit, const platform::AdInfo&) { log.push_back(label + " hidden " + unit); });
    events.clicked.Subscribe(
        [this, label](const std::string& unit, const platform::AdInfo&) { log.push_back(label + " clicked " + unit); });
    events.revenuePaid.Subscribe([this, label](const std::string& unit, const platform::AdInfo& info) {
      log.push_back(label + " revenue " + unit);
      // The log line leaves out the amount, network and placement, so the whole AdInfo is kept for
      // the revenue test.
      revenue.push_back(info);
    });
    events.receivedReward.Subscribe(
        [this, label](const std::string& unit, const platform::AdReward&, const platform::AdInfo&) {
          log.push_back(label + " reward " + unit);
        });
  }

  // The wait has to outlast initDelaySeconds, so a test that sets a delay above 1.1 s must do its
  // own waiting. A failed ASSERT ends only this helper, not the test that called it.
  void Initialize() {
    network->InitializeSdk("sdk-key");
    Seconds(1.1);
    ASSERT_TRUE(network->IsInitialized());
  }

  // Loads one ad of the format and clears the log.
  void Loaded(AdFormat format, const std::string& unit) {
    // The 1.1 s wait outlasts the default latency of 1 s. A longer latency or a fill rate below
    // 100 can make the readiness check fail.
    network->Load(format, unit);
    Seconds(1.1);
    ASSERT_TRUE(network->IsReady(format, unit));
    log.clear();
  }

  // Finds the button while it is still inactive too, which the check made before the 5 s mark
  // relies on.
  engine::GameObject* CloseButton() const {
    return engine.FindObjectByName(platform::FullScreenAdView::kCloseButtonName, true);
  }
  // The close button pressed as a script's `click adCloseButton` does.
  void ClickClose() {
    engine::GameObject* button = CloseButton();
    ASSERT_NE(button, nullptr);
    // Click is called straight on the component, with no pointer involved, so the button being on
    // show has to be checked here.
    ASSERT_TRUE(button->activeInHierarchy());
    button->GetComponent<engine::Button>()->Click();
  }

  GameStandIn* game = nullptr;
  AdNetwork* network = nullptr;
  std::vector<std::string> log;
  std::vector<platform::AdInfo> revenue;
};

TEST_F(AdNetworkTest, InitialisationCompletesAfterTheDelayOnceForEveryCaller) {
  Settings([](auto& values) { values.initDelaySeconds = 2.0; });
  int notified = 0;
  int completions = 0;
  network->sdkInitialized.Subscribe([&] { ++notified; });
  network->InitializeSdk("sdk-key", [&] { ++completions; });
  // A second call while start-up is still running joins it: both completions run, but
  // sdkInitialized is raised once.
  network->InitializeSdk("sdk-key", [&] { ++completions; });
  Seconds(1.9);
  EXPECT_FALSE(network->IsInitialized());
  EXPECT_EQ(completions, 0);
  Seconds(0.2);
  EXPECT_TRUE(network->IsInitialized());
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(completions, 2);

  // Once started, the network skips the 2 s delay and answers on the next frame, without raising
  // sdkInitialized again.
  network->InitializeSdk("sdk-key", [&] { ++completions; });
  EXPECT_EQ(completions, 2) << "a completion never runs inside the call";
  Frame();
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(notified, 1);
}

TEST_F(AdNetworkTest, LoadsAnswerAfterTheLatencyByTheFillRate) {
  Initialize();
  struct Case {
    double fill;
    double latency;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{{100.0, 1.0, "INTER loaded unit"},
                                         {0.0, 2.0, "INTER loadFailed unit 204"},
                                         {100.0, 0.0, "INTER loaded unit"}}) {
    SCOPED_TRACE(c.expected + " after " + std::to_string(c.latency));
    // Settings starts from newly built values and replaces the whole set, so nothing set by an
    // earlier case carries over.
    Settings([&](auto& values) {
      values.fillPercent = c.fill;
      values.latencySeconds = c.latency;
    });
    log.clear();
    network->Load(AdFormat::Interstitial, "unit");
    network->Load(AdFormat::Interstitial, "unit");
    // Stops 0.1 s short of the answer and then goes 0.1 s past it, so a latency of 2.0 is looked
    // at after 1.9 s and 2.1 s. With no latency, no frame has run yet, and an answer given inside
    // Load would show.
    if (c.latency > 0.0) Seconds(c.latency - 0.1);
    EXPECT_TRUE(log.empty());
    Seconds(0.2);
    EXPECT_EQ(log, std::vector<std::string>{c.expected}) << "two loads in flight answer once";
    EXPECT_EQ(network->IsReady(AdFormat::Interstitial, "unit"), c.fill > 0.0);
    // Uses up the ad, because the cases share one unit and the failing case expects that none is
    // ready.
    if (network->IsReady(AdFormat::Interstitial, "unit")) {
      network->Show(AdFormat::Interstitial, "unit");
      Seconds(5.1);
      ClickClose();
      // Lets the held events arrive now, before the next case clears the log.
      Frame();
    }
  }
}

TEST_F(AdNetworkTest, FormatsSharingAnAdUnitLoadApartAndNothingLoadsBeforeStartUp) {
  // Before start-up a load is refused with -5 on the next frame, without waiting for the latency.
  network->Load(AdFormat::Rewarded, "shared");
  Frame();
  EXPECT_EQ(log, std::vector<std::string>{"REWARDED loadFailed shared -5"});
  Initialize();
  log.clear();
  network->Load(AdFormat::Interstitial, "shared");
  Seconds(1.1);
  EXPECT_TRUE(network->IsReady(AdFormat::Interstitial, "shared"));
  // Readiness belongs to the format and the unit together, so the interstitial's ad must not count
  // as a rewarded one.
  EXPECT_FALSE(network->IsReady(AdFormat::Rewarded, "shared"));
}

TEST_F(AdNetworkTest, APartialFillRateFollowsTheSeededGenerator) {
  Initialize();
  Settings([](auto& values) {
    values.fillPercent = 50.0;
    values.latencySeconds = 0.0;
  });
  // Makes 40 loads and writes L for a filled one and - for a failed one. Seeding at the start lets
  // two runs be compared, and a filled ad is shown and closed so that the next load starts with
  // none ready.
  auto outcomes = [&] {
    engine::Random::Seed(42);
    std::string seen;
    for (int index = 0; index < 40; ++index) {
      log.clear();
      network->Load(AdFormat::AppOpen, "open");
      Frame();
      seen += network->IsReady(AdFormat::AppOpen, "open") ? 'L' : '-';
      if (network->IsReady(AdFormat::AppOpen, "open")) {
        network->Show(AdFormat::AppOpen, "open");
        Seconds(5.1);
        ClickClose();
        Frame();
      }
    }
    return seen;
  };
  std::string first = outcomes();
  EXPECT_EQ(outcomes(), first);
  auto filled = std::count(first.begin(), first.end(), 'L');
  // At 50 percent about 20 of 40 loads fill, with a standard deviation of about 3.2. The accepted
  // 9 to 31 is wide enough for chance but not for a rate that is ignored.
  EXPECT_GT(filled, 8);
  EXPECT_LT(filled, 32);
}

TEST_F(AdNetworkTest, AFullScreenAdPausesTheGameUntilItIsClosed) {
  Initialize();
  Loaded(AdFormat::Interstitial, "inter");
  int before = game->updates;
  network->Show(AdFormat::Interstitial, "inter", "level_end");
  EXPECT_TRUE(AdNetwork::IsCoveringGame());
  // The pause is delivered inside Show, as no frame has run since.
  EXPECT_EQ(game->pauses, std::vector<bool>{true});
  EXPECT_FALSE(network->IsReady(AdFormat::Interstitial, "inter")) << "a shown ad is used up";

  Seconds(4.9);
  EXPECT_EQ(game->updates, before) << "the game's frames stand still behind the ad";
  EXPECT_FALSE(CloseButton()->activeInHierarchy());
  network->CloseFullScreenAd();
  EXPECT_TRUE(AdNetwork::IsCoveringGame()) << "not closable before 5 s";
  // Of the 5 s, 0.1 s is left, and the countdown rounds it up to a whole second.
  EXPECT_EQ(network->fullScreenView()->countdownText(), "Close in 1");
  EXPECT_TRUE(log.empty()) << "nothing reaches the game while it is paused";

  Seconds(0.2);
  ClickClose();
  // The click uncovers the game and delivers the resume at once, while the ad's events wait for
  // the frame below.
  EXPECT_FALSE(AdNetwork::IsCoveringGame());
  EXPECT_EQ((game->pauses), (std::vector<bool>{true, false}));
  Frame();
  EXPECT_EQ(game->updates, before + 1);
  EXPECT_EQ(log, (std::vector<std::string>{"INTER displayed inter", "INTER revenue inter", "INTER hidden inter"}));
}

TEST_F(AdNetworkTest, ARewardedAdPaysOnlyWhenWatchedToTheRewardTime) {
  Settings([](auto& values) {
    // Closing has to be possible before the reward is due. With both at their default of 5 s, the
    // case closed after 3 s could not be played.
    values.closableAfterSeconds = 2.0;
    values.rewardAfterSeconds = 5.0;
  });
  Initialize();
  struct Case {
    double watched;
    std::vector<std::string> expected;
  };
  for (const Case& c :
       std::vector<Case>{{3.0, {"REWARDED displayed prize", "REWARDED revenue prize", "REWARDED hidden prize"}},
                         {5.1,
                          {"REWARDED displayed prize", "REWARDED revenue prize", "REWARDED reward prize",
                           "REWARDED hidden prize"}}}) {
    SCOPED_TRACE(c.watched);
    Loaded(AdFormat::Rewarded, "prize");
    network->Show(AdFormat::Rewarded, "prize");
    Seconds(c.watched);
    ClickClose();
    Frame();
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(AdNetworkTest, ADisplayFailureIsToldWithoutPausingTheGame) {
  Initialize();
  Loaded(AdFormat::Interstitial, "inter");
  // Switched on after the load, so that an ad which is ready still fails to display.
  platform::AdSimulationSettings::SetDisplayFails(true);
  network->Show(AdFormat::Interstitial, "inter");
  EXPECT_FALSE(AdNetwork::IsCoveringGame());
  EXPECT_TRUE(game->pauses.empty());
  EXPECT_TRUE(log.empty()) << "told on a later frame, never inside Show";
  Frame();
  EXPECT_EQ(log, std::vector<std::string>{"INTER displayFailed inter -4205"});
  // The failed show has used up the ad, so a new load is needed before trying again.
  EXPECT_FALSE(network->IsReady(AdFormat::Interstitial, "inter"));

  log.clear();
  platform::AdSimulationSettings::SetDisplayFails(false);
  // Display failures are off again, so -24 can come only from the ad never having been loaded.
  network->Show(AdFormat::Rewarded, "never-loaded");
  Frame();
  EXPECT_EQ(log, std::vector<std::string>{"REWARDED displayFailed never-loaded -24"});
  EXPECT_TRUE(game->pauses.empty());
}

TEST_F(AdNetworkTest, RevenueCarriesTheImpressionAndTheAttributionKeepsALine) {
  Initialize();
  Loaded(AdFormat::Rewarded, "prize");
  engine::WallClock::Pin(engine::WallClock::TimePoint{std::chrono::seconds{1700000000}});
  network->Show(AdFormat::Rewarded, "prize", "continue");
  Seconds(5.1);
  ClickClose();
  Frame();
  engine::WallClock::Unpin();
  ASSERT_EQ(revenue.size(), 1u);
  // Refers into revenue, so no other ad may pay while info is in use: a push_back could move the
  // elements.
  const platform::AdInfo& info = revenue.front();
  EXPECT_EQ(info.networkName, "SimNetwork");
  EXPECT_EQ(info.adUnitIdentifier, "prize");
  EXPECT_EQ(info.format, "REWARDED");
  EXPECT_EQ(info.placement, "continue");
  EXPECT_GT(info.revenue, 0.0);

  ASSERT_TRUE(platform::Attribution::TrackAdRevenue(
      {"applovin_max_sdk", info.revenue, "USD", info.networkName, info.adUnitIdentifier, info.format, info.placement}));
  std::ifstream file(folder / "attribution.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(file, line));
  nlohmann::json record = nlohmann::json::parse(line);
  EXPECT_EQ(record["source"], "applovin_max_sdk");
  EXPECT_EQ(record["network"], "SimNetwork");
  EXPECT_EQ(record["unit"], "prize");
  EXPECT_EQ(record["format"], "REWARDED");
  EXPECT_EQ(record["placement"], "continue");
  // The amount must come back from the JSON text without losing precision.
  EXPECT_DOUBLE_EQ(record["revenue"].get<double>(), info.revenue);
  EXPECT_EQ(record["currency"], "USD");
  EXPECT_GE(record["time"].get<long long>(), 1700000000LL);
  // One tracked payment writes one line, so a second read has to fail.
  EXPECT_FALSE(std::getline(file, line));

  LogLines logged;
  // JSON has no way to write NaN, so such an amount is refused with false and one error line.
  EXPECT_FALSE(
      platform::Attribution::TrackAdRevenue({"applovin_max_sdk", std::nan(""), "USD", "SimNetwork", "x", "INTER", ""}));
  EXPECT_EQ(logged.errors().size(), 1u);
}

TEST_F(AdNetworkTest, TheBannerSitsAtTheBottomCentreAndPaysOncePerLoad) {
  Initialize();
  network->CreateBanner("banner");
  network->SetBannerExtraParameter("banner", "adaptive_banner", "true");
  // No Load call is needed for a banner, and a ShowBanner made before its ad has arrived takes
  // effect on loading.
  network->ShowBanner("banner");
  EXPECT_FALSE(network->IsBannerVisible()) << "shown once it has loaded";
  Seconds(1.1);
  ASSERT_TRUE(network->IsBannerVisible());
  // The banner spans the full 540 of the screen, which puts its centre at 270, and a y of 0 is the
  // bottom edge.
  engine::Rect rect = network->BannerScreenRect();
  EXPECT_FLOAT_EQ(rect.center().x, 270.0f);
  EXPECT_FLOAT_EQ(rect.y, 0.0f);
  EXPECT_FLOAT_EQ(rect.width, 540.0f);
  EXPECT_FLOAT_EQ(rect.height, 84.0f);

  network->HideBanner("banner");
  EXPECT_FALSE(network->IsBannerVisible());
  // Showing the banner again after hiding it is not a new load, so the log must still hold a
  // single revenue line.
  network->ShowBanner("banner");
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"BANNER loaded banner", "BANNER revenue banner"}));
  network->DestroyBanner("banner");
  EXPECT_FALSE(network->IsBannerVisible());
}

TEST_F(AdNetworkTest, TheAdIsDrawnOverEveryCanvasAndTakesTheRealPointer) {
  engine::GameObject* gameCanvas = engine::GameObject::Create("GameCanvas");
  gameCanvas->transform().isRect = true;
  // A very high order, so that the ad has to come out on top even of a canvas like this.
  gameCanvas->AddComponent<engine::Canvas>()->sortingOrder = 30000;
  gameCanvas->AddComponent<engine::Image>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
  Initialize();
  Loaded(AdFormat::Interstitial, "inter");
  network->Show(AdFormat::Interstitial, "inter");
  Seconds(5.1);

  ASSERT_NE(presentation->EnsureRenderer(), nullptr);
  presentation->DrawFrame();
  SDL_Surface* frame = presentation->ReadFrame();
  ASSERT_NE(frame, nullptr);
  // The middle of the 540 x 960 frame: row 480 times the pitch, which is in bytes and may include
  // padding, plus 270 pixels of 4 bytes. Byte 0 is taken as red and byte 2 as blue.
  const Uint8* centre = static_cast<const Uint8*>(frame->pixels) + 480 * frame->pitch + 270 * 4;
  EXPECT_LT(centre[0], 60) << "the ad's dark background, not the game's red";
  EXPECT_GT(centre[2], centre[0]);
  // The caller frees the surface, and centre points into its pixels, so it must not be read after
  // this.
  SDL_FreeSurface(frame);

  // A tap on the ad itself is a click; a tap on the close button closes it.
  engine::Vec2 body{270.0f, 300.0f};
  engine::Input::QueuePointerDown(body);
  engine::Input::QueuePointerUp(body);
  // The ad covers the game here, so these frames advance only the ad, and the queued pointer has
  // to reach it that way.
  Frames(2);
  EXPECT_TRUE(AdNetwork::IsCoveringGame());
  // Taken from the layout, so the tap still hits the button if its place in the view changes.
  engine::Vec2 close = engine::RectLayout::ScreenRect(*CloseButton()).center();
  engine::Input::QueuePointerDown(close);
  Frame();
  engine::Input::QueuePointerUp(close);
  Frame();
  EXPECT_FALSE(AdNetwork::IsCoveringGame());
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"INTER displayed inter", "INTER revenue inter", "INTER clicked inter",
                                           "INTER hidden inter"}));
}

TEST_F(AdNetworkTest, ATestDeviceSeesTestAds) {
  for (bool listed : {false, true}) {
    SCOPED_TRACE(listed);
    // In the second round the network has already started, so the new list has to take effect
    // without another start-up.
    network->SetTestDeviceAdvertisingIdentifiers(
        {"00000000-0000-4000-8000-000000000000", listed ? platform::DeviceIdentifiers::AdvertisingId() : "other"});
    EXPECT_EQ(network->IsTestDevice(), listed);
    if (!network->IsInitialized()) Initialize();
    Loaded(AdFormat::Interstitial, "inter");
    network->Show(AdFormat::Interstitial, "inter");
    engine::GameObject* label = engine.FindObjectByName("AdLabel", true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, listed ? "Test Ad" : "Ad");
    Seconds(5.1);
    ClickClose();
    Frame();
  }
}

}  // namespace
