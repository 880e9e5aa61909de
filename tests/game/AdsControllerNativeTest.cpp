/*
 * Tests how the ads controller loads native ads through the simulated plug-in, places them in
 * slots and shows collapsible ones. Loaded ads wait in a small stack; a slot takes its ad from
 * there, and the controller then loads a replacement. The tests run frames until a state is
 * reached, then read the controller, the plug-in and the log. The last ones cover a controller
 * without the plug-in and the debug overlay through which a test device starts its ads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsControllerFixture.h"
#include "engine/DebugOverlay.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "platform/DeviceIdentifiers.h"
#include "services/NativeAdItem.h"

namespace {

using engine::Log;
using online_test::LogLines;

constexpr const char* kNativeOn = R"({"showNative": true})";

class AdsControllerNativeTest : public AdsControllerTest {
 protected:
  // The rect and the active state are set before the component is added, so the slot has its final
  // size and visibility from its first moment.
  NativeAdItem* MakeSlot(const char* name, bool active = true) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().isRect = true;
    object->transform().rect.sizeDelta = {1000.0f, 560.0f};
    object->SetActive(active);
    return object->AddComponent<NativeAdItem>();
  }

  // A full stack alone is not enough: a load still in flight could deliver later and disturb a
  // test that counts ads, so the loader must be idle too.
  bool StackFull() {
    return ads->native.nativeAdDatas.size() == NativeAds::maxNativeToLoad && !ads->native.isLoadingNative;
  }

  // Shows one collapsible ad, reads whether it was a bait and closes it.
  bool ShowAndCloseCollapse() {
    EXPECT_TRUE(Until([&] { return ads->CanShowCollapse(); }, 5.0));
    ads->ShowCollapse();
    EXPECT_TRUE(ads->collapse.isCollapseAdShowing);
    // A bait puts the attempt counter back to zero, while any other ad leaves it at one or more,
    // so zero right after the show means this ad was the bait.
    bool bait = ads->collapse.collapseBaitAttempt == 0;
    Frames(1);
    EXPECT_TRUE(plugin()->collapseShowing());
    plugin()->CloseCollapse();
    Frames(2);
    EXPECT_FALSE(ads->collapse.isCollapseAdShowing);
    return bait;
  }
};

TEST_F(AdsControllerNativeTest, TheStackIsToppedUpToTwoAndNeverHoldsMore) {
  StartAds(kNativeOn);
  ASSERT_TRUE(Until([&] { return StackFull(); }, 5.0));
  std::size_t most = 0;
  NativeAdItem* slot = MakeSlot("HomeNativeSlot");
  for (int frame = 0; frame < 300; ++frame) {
    // Sampled every frame, so an overshoot that lasts a single frame is caught as well.
    most = std::max(most, ads->native.nativeAdDatas.size());
    Frame();
  }
  EXPECT_EQ(most, 2u);
  EXPECT_TRUE(slot->adLoaded);
  EXPECT_TRUE(plugin()->IsOnScreen(slot->Id()));
  // The slot took one ad off the stack, so finding two again means that a replacement has been
  // loaded.
  EXPECT_TRUE(StackFull()) << "the placed ad was replaced";

  ads->native.LoadNative();
  EXPECT_FALSE(ads->native.isLoadingNative) << "a third load is refused";
  // An ad nobody asked for is released, not stacked.
  LogLines log;
  engine.PostMessage("AdsController", "OnGetNativeAd", R"({"id": 77, "title": "Extra"})");
  Frames(1);
  EXPECT_EQ(ads->native.nativeAdDatas.size(), 2u);
  EXPECT_TRUE(log.HasContaining(Log::Level::Error, "native ad 77"));
}

TEST_F(AdsControllerNativeTest, TwoWaitingSlotsShareTheAdsInTurnAndAnInactiveSlotGetsNone) {
  // The slow loads give the slots time to be created and waiting before an ad arrives, so neither
  // finds a ready stack.
  Settings([](auto& values) { values.latencySeconds = 2.0; });
  StartAds(kNativeOn);
  NativeAdItem* first = MakeSlot("FirstSlot");
  NativeAdItem* second = MakeSlot("SecondSlot");
  NativeAdItem* hidden = MakeSlot("HiddenSlot", false);
  ASSERT_TRUE(Until([&] { return first->adLoaded && second->adLoaded; }, 10.0));
  EXPECT_NE(first->Id(), second->Id());
  EXPECT_FALSE(hidden->adLoaded);

  // The id is noted while the ad is still placed; the plug-in is asked about it after the slot has
  // been switched off.
  int placed = first->Id();
  first->gameObject()->SetActive(false);
  Frames(2);
  EXPECT_FALSE(plugin()->IsOnScreen(placed)) << "leaving the screen releases the ad";
}

TEST_F(AdsControllerNativeTest, WithOnlyCollapsibleAdsTheSlotsStayEmpty) {
  StartAds(R"({"showCollapse": true})");
  NativeAdItem* slot = MakeSlot("HomeNativeSlot");
  // Native ads load for collapsible use alone, so the slot stays empty because of the policy and
  // not for want of an ad.
  ASSERT_TRUE(Until([&] { return StackFull(); }, 5.0));
  Seconds(2.0);
  EXPECT_FALSE(slot->adLoaded);
  EXPECT_EQ(ads->native.nativeAdDatas.size(), 2u);
}

TEST_F(AdsControllerNativeTest, ACollapsibleAdHidesTheBannerUntilClosedAndWaitsItsGap) {
  StartAds(R"({"showCollapse": true, "collapseGap": 20})");
  ASSERT_TRUE(Until([&] { return StackFull() && network().IsBannerVisible(); }, 5.0));
  ASSERT_TRUE(ads->CanShowCollapse()) << "the first one passes its gap at once";
  ads->ShowCollapse();
  EXPECT_TRUE(ads->isAnyAdShowing);
  EXPECT_FALSE(network().IsBannerVisible());
  EXPECT_FALSE(ads->CanShowAppOpen());
  Frames(1);
  plugin()->CloseCollapse();
  Frames(2);
  EXPECT_TRUE(network().IsBannerVisible());
  EXPECT_FALSE(ads->isAnyAdShowing);
  // Around 19 s after the close the 20 s gap still holds; the further 1.5 s bring it to about 20.5
  // s and the next ad is allowed.
  Seconds(19.0);
  EXPECT_FALSE(ads->CanShowCollapse());
  Seconds(1.5);
  EXPECT_TRUE(ads->CanShowCollapse());
}

struct BaitCase {
  float rate;
  // Becomes the suffix of the generated test name, so it must be unique and made of letters and
  // digits.
  const char* name;
};

class BaitTest : public AdsControllerNativeTest, public ::testing::WithParamInterface<BaitCase> {};

// Runs twelve collapsible ads, then replays the same random sequence through a plain model of the
// rule and compares the two. This works only if the controller draws exactly one value per ad, in
// the order the ads are shown.
TEST_P(BaitTest, TheBaitChanceGrowsByBaitRatePerCollapsibleAdSinceTheLastBait) {
  const BaitCase test = GetParam();
  // A gap of zero lets the ads follow each other without waiting. The rate is written as a decimal
  // number such as 0.250000, which is valid JSON.
  StartAds(R"({"showCollapse": true, "collapseGap": 0, "baitRate": )" + std::to_string(test.rate) + "}");
  constexpr int kAds = 12;
  constexpr std::uint64_t kSeed = 2024;
  // Nothing else draws from the generator while every load fills.
  engine::Random::Seed(kSeed);
  std::vector<bool> baits;
  for (int index = 0; index < kAds; ++index) baits.push_back(ShowAndCloseCollapse());

  engine::Random::Seed(kSeed);
  std::vector<bool> expected;
  int sinceBait = 0;
  for (int index = 0; index < kAds; ++index) {
    // The count goes up before the draw, so at rate 0.25 the chances run 0.25, 0.5, 0.75 and 1.0
    // until a bait sets them back.
    ++sinceBait;
    bool bait = engine::Random::Value() < test.rate * static_cast<float>(sinceBait);
    if (bait) sinceBait = 0;
    expected.push_back(bait);
  }
  EXPECT_EQ(baits, expected);
  int longestRun = 0;
  int run = 0;
  for (bool bait : baits) {
    // Counts ads in a row without a bait: for no, no, bait, no the run goes 1, 2, 0, 1 and the
    // longest is 2.
    run = bait ? 0 : run + 1;
    longestRun = std::max(longestRun, run);
  }
  if (test.rate == 0.0f) {
    EXPECT_EQ(longestRun, kAds);
  } else if (test.rate == 0.25f) {
    EXPECT_LE(longestRun, 3) << "from the fourth ad on the bait is certain";
  } else {
    EXPECT_EQ(longestRun, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, BaitTest,
                         ::testing::Values(BaitCase{0.0f, "never"}, BaitCase{0.25f, "quarter"},
                                           BaitCase{1.0f, "always"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsControllerNativeTest, WithoutThePluginNativeAdsNeverLoadAndOneErrorIsLogged) {
  LogLines log;
  firebase = engine::GameObject::Create("FirebaseController")->AddComponent<FirebaseController>();
  firebase->defaultParams = {{"AdConfigParam", kNativeOn}};
  ads = EnsureAdsController();
  // Cleared before the first frame runs, so the controller never gets to work with the plug-in.
  ads->hasNativePlugin = false;
  // Without the plug-in the advertising id never arrives; hand it over as a plug-in would.
  Frames(1);
  engine.PostMessage(AdsController::kObjectName, "OnGetGAID", "no-plugin-device");
  ASSERT_TRUE(Until([&] { return ads->isInitialized; }, 5.0));
  Seconds(3.0);
  EXPECT_TRUE(ads->native.nativeAdDatas.empty());
  EXPECT_EQ(ads->native.nativeAttempt, 0);
  EXPECT_TRUE(log.Has(Log::Level::Error, "nativeAdPlugin is still null after initialization!"));
  // The missing plug-in costs only the native ads; interstitials still load.
  EXPECT_TRUE(ads->IsInterstitialReady());
}

// ---------------------------------------------------------------- test devices

TEST_F(AdsControllerNativeTest, ATestDeviceWaitsForTheOverlaysButtonAndItsSwitchDecidesTestAds) {
  // Drops pointer input left by earlier tests, which could otherwise press something on the
  // overlay.
  engine::Input::Reset();
  // Listing this device's own advertising id is what makes it a test device.
  std::string devices = "[\"" + platform::DeviceIdentifiers::AdvertisingId() + "\"]";
  StartAds("{}", devices, /*waitReady=*/false);
  Seconds(4.0);
  ASSERT_TRUE(ads->IsTestDevice());
  EXPECT_FALSE(ads->isInitialized);
  EXPECT_EQ(ads->interstitial.attempt, 0);
  auto* overlay = ads->gameObject()->GetComponent<engine::DebugOverlay>();
  ASSERT_NE(overlay, nullptr);
  // Finds a drawn text by exact match and gives its centre on the screen, or nothing when the
  // overlay does not draw it. The taps below therefore follow the layout instead of fixed
  // coordinates.
  auto centreOf = [&](const std::string& text) -> std::optional<engine::Vec2> {
    for (const auto& command : overlay->commands()) {
      if (command.kind == engine::DebugOverlay::Command::Kind::Text && command.text == text)
        return command.screen.center();
    }
    return std::nullopt;
  };
  auto tap = [&](engine::Vec2 point) {
    engine::Input::QueuePointerDown(point);
    engine::Input::QueuePointerUp(point);
    Frames(2);
  };
  EXPECT_TRUE(centreOf("<b>Interstitial Attempt:</b> 0"));
  EXPECT_TRUE(centreOf("<b>Is Claim Rewarded:</b> False"));
  std::optional<engine::Vec2> toggle = centreOf("Enable Test Ad");
  std::optional<engine::Vec2> button = centreOf("Initialize Ads");
  ASSERT_TRUE(toggle && button);
  // The switch is tapped before the button, so its value is already set when the ads are set up.
  tap(*toggle);
  EXPECT_TRUE(ads->enableTestAd);
  tap(*button);
  ASSERT_TRUE(Until([&] { return ads->isInitialized; }, 5.0));
  EXPECT_TRUE(network().IsTestDevice());
  Frames(2);
  EXPECT_FALSE(centreOf("Initialize Ads"));
  bool policyShown = false;
  // Finding the text at position 0 is a prefix test; the opening brace shows that the policy's
  // JSON follows the label.
  for (const auto& command : overlay->commands()) policyShown |= command.text.rfind("<b>Ad Config Param:</b>{", 0) == 0;
  EXPECT_TRUE(policyShown);
}

TEST_F(AdsControllerNativeTest, OtherDevicesDrawNoOverlay) {
  // StartAds waits here for the set-up to finish, so this also shows that an unlisted device needs
  // no button.
  StartAds("{}", R"(["some-other-phone"])");
  Frames(2);
  auto* overlay = ads->gameObject()->GetComponent<engine::DebugOverlay>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->commands().empty());
  EXPECT_FALSE(network().IsTestDevice());
}

}  // namespace
