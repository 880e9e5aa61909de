#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "foundation/Singleton.h"
#include "services/AdConfigParam.h"
#include "services/NativeAdData.h"

namespace engine {
class DebugOverlay;
class Inspector;
}  // namespace engine

namespace platform {
class AdNetwork;
class NativeAdPlugin;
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
  using AdCallback = std::function<void(bool done)>;

  static constexpr const char* kObjectName = "AdsController";
  static constexpr const char* kTestAppOpenId = "TEST_APP_OPEN_ANDROID";
  static constexpr const char* kTestBannerId = "TEST_BANNER_ANDROID";
  static constexpr const char* kTestInterstitialId = "TEST_INTERSTITIAL_ANDROID";
  static constexpr const char* kNativeLayout = "w56";

  static constexpr int maxAppOpenAttempt = 5;
  static constexpr int maxInterstitialAttempt = 5;
  static constexpr int maxRewardedAttempt = 5;
  static constexpr int appOpenWaitTime = 5;
  static constexpr int interstitialWaitTime = 5;
  static constexpr int rewardedWaitTime = 5;
  static constexpr int nativeWaitTime = 5;
  static constexpr int maxNativeWaitSeconds = 30;
  static constexpr std::size_t maxNativeToLoad = 2;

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

  int appOpenAttempt = 0;
  int interstitialAttempt = 0;
  int rewardedAttempt = 0;
  int nativeAttempt = 0;
  bool isLoadingAppOpen = false;
  bool isLoadingInterstitial = false;
  bool isLoadingRewarded = false;
  bool isLoadingNative = false;
  bool isClaimRewarded = false;
  // Game-clock references of the three gaps.
  float timeShowAppOpen = 0.0f;
  float timeShowInterstitial = 0.0f;
  float timeShowCollapse = 0.0f;
  bool isInitialized = false;
  bool isBannerShown = false;
  bool isAnyAdShowing = false;
  bool isCollapseAdShowing = false;
  engine::Ref<platform::NativeAdPlugin> nativeAdPlugin;
  // Loaded native ads; the back is the top of the stack.
  std::vector<NativeAdData> nativeAdDatas;
  std::string gaid;
  std::string idfv;
  int collapseBaitAttempt = 0;
  int collapseAdId = 0;
  AdCallback appOpenCallback;
  AdCallback interstitialCallback;
  AdCallback rewardedCallback;
  bool enableTestAd = false;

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
  bool IsBannerShown() const { return isBannerShown; }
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
  void ResetAdsTime(bool setAdShowing);
  void ShowBanner();
  void HideBanner();
  // The boot screen keeps the banner off while it is up; a banner that loaded meanwhile
  // comes up as soon as the hold is let go.
  void HoldBanner(bool held);

  void LoadAppOpen();
  void LoadInterstitial();
  void LoadRewarded();
  void InitializeAds();

  // Native and collapsible ads.
  void InitializeNative();
  void LoadNative();
  bool IsNativeReady() const { return !nativeAdDatas.empty(); }
  void ShowNative(NativeAdItem* slot);
  void RemoveUsedNative(int id);
  bool CanShowCollapse() const;
  void ShowCollapse();

  // Reports one paid impression to attribution and analytics.
  void OnAdRevenuePaidEvent(const platform::AdInfo& info);

  // The plug-in's messages.
  void OnGetGAID(const std::string& text);
  void OnGetIDFV(const std::string& text);
  void OnGetNativeAd(const std::string& text);
  void OnCompleLoadNativeAd(const std::string& text);
  void OnNativeAdRevenue(const std::string& text);
  void OnCollapseAdClose(const std::string& text);
  void OnReceiveMessage(const std::string& text);
  bool ReceiveMessage(std::string_view method, const std::string& text) override;

  void OnSceneChanged();

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  struct FormatState {
    int* attempt;
    bool* loading;
    AdCallback* callback;
    int maxAttempt;
    int waitTime;
    const char* label;
  };

  static float Now();
  static platform::AdNetwork& Network();
  FormatState StateOf(platform::AdFormat format);
  std::string IdOf(platform::AdFormat format) const;

  engine::Routine StartUp();
  void InitializePlugin();
  bool RemoteKeysReady() const;
  void StartSdk();
  void InitializeAppOpen();
  void InitializeBanner();
  void InitializeInterstitial();
  void InitializeRewarded();
  void InitializeAttribution();
  void SubscribeFullScreen(platform::AdFormat format);

  void Load(platform::AdFormat format);
  engine::Routine RetryLoad(platform::AdFormat format, float seconds);
  void OnAdLoaded(platform::AdFormat format);
  void OnAdLoadFailed(platform::AdFormat format, const platform::AdError& error);
  void OnAdClosed(platform::AdFormat format, bool shown);
  void MarkFullScreenShown();

  engine::Routine ReloadNativeAfter(float seconds);
  engine::Routine PlaceNative(engine::Ref<NativeAdItem> slot);
  void OnGUI(engine::DebugOverlay& gui);

  int sceneListener_ = 0;
  bool sdkSubscribed_ = false;
  bool bannerCreated_ = false;
  bool bannerLoaded_ = false;
  bool bannerHeld_ = false;
  std::vector<std::function<void()>> unsubscribes_;
  engine::Ref<engine::DebugOverlay> overlay_;
  // The last policy text that did not decode, so that it is logged once, not at every check.
  mutable std::string badPolicyText_;
};

// Makes the persistent ads controller (and its no-ad notice) unless the game has them.
AdsController* EnsureAdsController();
