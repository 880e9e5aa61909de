#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Subscription.h"
#include "foundation/Singleton.h"
#include "services/AdConfigParam.h"
#include "services/AdFormatState.h"
#include "services/CollapsibleAd.h"
#include "services/NativeAds.h"

namespace engine {
class DebugOverlay;
class Inspector;
}  // namespace engine

namespace platform {
class AdNetwork;
struct AdInfo;
struct AdError;
enum class AdFormat;
}  // namespace platform

class NativeAdItem;

// The one place where the game shows advertising: app-open, interstitial, rewarded and banner
// ads through the mediation network, native and collapsible ads through the native-ad
// plug-in. Every request is answered through its callback, false at once when the ad may not
// or cannot be shown. The ad policy is read from the remote values at every check.
//
// The object must be named kObjectName: the plug-in answers by messages to that name.
class AdsController : public Singleton<AdsController> {
  ENGINE_COMPONENT(AdsController, Singleton<AdsController>)

 public:
  using AdCallback = FullScreenAdState::AdCallback;

  static constexpr const char* kObjectName = "AdsController";
  static constexpr const char* kTestAppOpenId = "TEST_APP_OPEN_ANDROID";
  static constexpr const char* kTestBannerId = "TEST_BANNER_ANDROID";
  static constexpr const char* kTestInterstitialId = "TEST_INTERSTITIAL_ANDROID";

  static constexpr int maxAppOpenAttempt = 5;
  static constexpr int maxInterstitialAttempt = 5;
  static constexpr int maxRewardedAttempt = 5;
  static constexpr int appOpenWaitTime = 5;
  static constexpr int interstitialWaitTime = 5;
  static constexpr int rewardedWaitTime = 5;

  // Scene settings.
  std::string appOpenIdAndroid = "capy-app-open";
  std::string bannerIdAndroid = "capy-banner";
  std::string interstitialIdAndroid = "capy-interstitial";
  std::string rewardedIdAndroid = "capy-rewarded";
  std::string nativeIdAndroid = "capy-native";
  bool isTestAds = false;
  std::string sdkKey = "capy-mediation-key";
  std::string attributionAppToken = "capy-attribution-token";
  std::string attributionEnvironment = "sandbox";
  std::string attributionLogLevel = "info";
  // Whether this platform has the native-ad plug-in (the desktop has its stand-in).
  bool hasNativePlugin = true;

  // Each format's state.
  PacedAdState appOpen;
  PacedAdState interstitial;
  RewardedAdState rewarded;
  BannerState banner;
  NativeAds native;
  // Takes its ads from native, which is made first.
  CollapsibleAd collapse{native};
  bool isInitialized = false;
  // A full-screen or collapsible ad is on screen.
  bool isAnyAdShowing = false;
  std::string gaid;
  std::string idfv;
  bool enableTestAd = false;

  AdsController();

  // The live controller without making one (Instance makes one when none exists).
  static AdsController* Find();

  std::string AppOpenId() const;
  std::string BannerId() const;
  std::string InterstitialId() const;
  std::string RewardedId() const;
  std::string NativeId() const;
  std::vector<std::string> TestDevices() const;
  // The policy as it stands now: a value that does not decode is logged and gives defaults.
  AdConfigParam GetAdConfigParam() const;
  bool IsTestDevice() const;
  bool IsInitialized() const { return isInitialized; }
  bool IsBannerShown() const { return banner.isBannerShown; }
  const std::string& GAID() const { return gaid; }
  const std::string& IDFV() const { return idfv; }

  void ShowAppOpen(AdCallback callback = nullptr);
  void ShowInterstitial(AdCallback callback = nullptr);
  void ShowRewarded(AdCallback callback = nullptr);
  bool CanShowAppOpen() const;
  bool CanShowInterstitial() const;
  bool IsAppOpenReady() const;
  bool IsInterstitialReady() const;
  bool IsRewardedReady() const;
  // Lets the next app-open and interstitial pass their gaps at once.
  void ClearAdsTime();
  // The boot screen keeps the banner off while it is up; a banner that loaded meanwhile
  // comes up as soon as the hold is let go.
  void HoldBanner(bool held);

  // Native and collapsible ads.
  void ShowNative(NativeAdItem* slot) { native.ShowNative(slot); }
  void RemoveUsedNative(int id) { native.RemoveUsedNative(id); }
  bool CanShowCollapse() const;
  void ShowCollapse();

  // The plug-in's messages (OnGetGAID, OnGetNativeAd, OnCollapseAdClose, ...).
  bool ReceiveMessage(std::string_view method, const std::string& text) override;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  static float Now();
  static platform::AdNetwork& Network();
  std::string IdOf(platform::AdFormat format) const;

  engine::Routine StartUp();
  void InitializePlugin();
  bool RemoteKeysReady() const;
  void StartSdk();
  void InitializeAds();
  void InitializeAppOpen();
  void InitializeBanner();
  void InitializeInterstitial();
  void InitializeNative();
  void InitializeRewarded();
  void InitializeAttribution();
  void SubscribeFullScreen(FullScreenAdState& state, std::function<void(bool shown)> onClosed);

  void LoadAppOpen();
  void LoadInterstitial();
  void LoadRewarded();
  void Load(FullScreenAdState& state);
  engine::Routine RetryLoad(FullScreenAdState& state, float seconds);
  void OnAdLoaded(FullScreenAdState& state);
  void OnAdLoadFailed(FullScreenAdState& state, const platform::AdError& error);
  void OnAppOpenClosed(bool shown);
  void OnInterstitialClosed(bool shown);
  void OnRewardedClosed(bool shown);
  void MarkFullScreenShown();
  void ResetAdsTime(bool setAdShowing);
  void ShowBanner();
  void HideBanner();
  void OnBannerLoaded();

  // Reports one paid impression to attribution and analytics.
  void OnAdRevenuePaidEvent(const platform::AdInfo& info);
  void OnSceneChanged();

  void OnGetGAID(const std::string& text);
  void OnGetIDFV(const std::string& text);
  void OnNativeAdRevenue(const std::string& text);
  void OnCollapseAdClose(const std::string& text);
  void OnReceiveMessage(const std::string& text);

  void OnGUI(engine::DebugOverlay& gui);

  engine::Subscription sdkInitialized_;
  engine::Subscription sceneChanged_;
  engine::Ref<engine::DebugOverlay> overlay_;
  // The last policy text that did not decode, so that it is logged once, not at every check.
  mutable std::string badPolicyText_;
};

// Makes the persistent ads controller (and its no-ad notice) unless the game has them.
AdsController* EnsureAdsController();
