/*
 * Follows the money from paid ads to two places: the analytics events stored by the embedded
 * backend and the attribution report file. One test shows an interstitial, a rewarded ad and a
 * native ad beside the banner, waits for the events to arrive, then checks their parameters and
 * compares the number of reports.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AdsControllerFixture.h"
#include "backend/Server.h"
#include "backend/Storage.h"
#include "services/NativeAdItem.h"

namespace {

class AdsControllerRevenueTest : public AdsControllerTest {
 protected:
  // Reads the backend's storage afresh on each call and keeps the signed-in user's ad_impression
  // events, so it can be polled while events are still arriving.
  std::vector<backend::StoredEvent> Impressions() {
    std::vector<backend::StoredEvent> impressions;
    for (auto& stored : services->embeddedServer()->GetStorage().EventsOf(firebase->uid())) {
      if (stored.event.name == "ad_impression") impressions.push_back(stored);
    }
    return impressions;
  }
};

TEST_F(AdsControllerRevenueTest, EveryPaidImpressionReachesAnalyticsWithSixParametersAndIsAttributed) {
  Settings([](auto& values) {
    values.closableAfterSeconds = 0.5;
    values.rewardAfterSeconds = 0.5;
  });
  StartServices();
  StartAds(R"({"showInter": true, "showNative": true})");
  // Sign-in is awaited too, because the stored events are looked up by the user's uid.
  ASSERT_TRUE(Until([&] { return firebase->authed && ads->CanShowInterstitial() && ads->IsRewardedReady(); }, 10.0));
  ads->ShowInterstitial();
  Frames(2);
  CloseAdAfter(1.0);
  ads->ShowRewarded();
  Frames(2);
  CloseAdAfter(1.0);
  auto* slot = engine::GameObject::Create("NativeSlot");
  slot->transform().isRect = true;
  slot->AddComponent<NativeAdItem>();
  ASSERT_TRUE(Until([&] { return slot->GetComponent<NativeAdItem>()->adLoaded; }, 5.0));
  Frames(5);

  // The banner, the interstitial, the rewarded ad and the native ad each paid once.
  std::vector<backend::StoredEvent> impressions;
  // Events travel to the backend while frames run, so the test polls instead of reading once.
  ASSERT_TRUE(StepUntil([&] {
    impressions = Impressions();
    return impressions.size() >= 4;
  }));
  std::set<std::string> formats;
  for (const auto& stored : impressions) {
    const nlohmann::ordered_json& params = stored.event.params;
    SCOPED_TRACE(params.dump());
    ASSERT_EQ(params.size(), 6u);
    std::vector<std::string> names;
    // The ordered JSON type keeps the order in which keys were written, so this comparison fixes
    // the order as well as the names.
    for (auto item = params.begin(); item != params.end(); ++item) names.push_back(item.key());
    EXPECT_EQ(names,
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    EXPECT_EQ(params["ad_platform"], "AppLovin");
    EXPECT_EQ(params["ad_source"], platform::AdNetwork::kNetworkName);
    EXPECT_EQ(params["currency"], "USD");
    EXPECT_TRUE(params["value"].is_number_float());
    EXPECT_GT(params["value"].get<double>(), 0.0);
    formats.insert(params["ad_format"].get<std::string>());
  }
  // Four different formats rule out one ad paying twice in place of a missing one.
  EXPECT_EQ(formats.size(), 4u);

  std::vector<nlohmann::json> reports = AttributionLines(folder.path());
  ASSERT_EQ(reports.size(), impressions.size());
  for (const nlohmann::json& report : reports) {
    SCOPED_TRACE(report.dump());
    EXPECT_EQ(report.value("source", ""), "applovin_max_sdk");
    EXPECT_EQ(report.value("currency", ""), "USD");
    EXPECT_EQ(report.value("network", ""), platform::AdNetwork::kNetworkName);
  }
}

}  // namespace
