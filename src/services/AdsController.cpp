#include "services/AdsController.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "data/JsonFields.h"
#include "engine/Camera.h"
#include "engine/DebugOverlay.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectLayout.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "platform/AdNetwork.h"
#include "platform/AdTypes.h"
#include "platform/Attribution.h"
#include "platform/NativeAdPlugin.h"
#include "services/FirebaseController.h"
#include "services/NativeAdItem.h"
#include "services/NoAdsCheck.h"

using platform::AdFormat;

namespace {

constexpr const char* kAdConfigKey = "AdConfigParam";
constexpr const char* kTestDevicesKey = "TestDevices";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

const char* YesNo(bool value) { return value ? "True" : "False"; }

}  // namespace

AdsController* AdsController::Find() {
  if (AdsController* held = _instance.get()) return held;
  return engine::Engine::Current().FindObjectOfType<AdsController>();
}

namespace {

// Marks the service to survive scene loads whether or not its Awake has already run.
template <typename T>
T* CreatePersistent(const char* name) {
  engine::GameObject* object = engine::GameObject::Create(name);
  T* service = object->AddComponent<T>();
  service->dontDestroyOnLoad = true;
  engine::DontDestroyOnLoad(object);
  return service;
}

}  // namespace

AdsController* EnsureAdsController() {
  engine::Engine& engine = engine::Engine::Current();
  if (!engine.FindObjectOfType<NoAdsCheck>(true)) CreatePersistent<NoAdsCheck>("NoAdsCheck");
  if (AdsController* existing = engine.FindObjectOfType<AdsController>(true)) return existing;
  return CreatePersistent<AdsController>(AdsController::kObjectName);
}

float AdsController::Now() { return engine::Time::time(); }

platform::AdNetwork& AdsController::Network() { return platform::AdNetwork::Instance(); }

// ---------------------------------------------------------------- ids and policy

std::string AdsController::AppOpenId() const { return isTestAds ? kTestAppOpenId : appOpenIdAndroid; }
std::string AdsController::BannerId() const { return isTestAds ? kTestBannerId : bannerIdAndroid; }
std::string AdsController::InterstitialId() const { return isTestAds ? kTestInterstitialId : interstitialIdAndroid; }
std::string AdsController::RewardedId() const { return isTestAds ? kTestInterstitialId : rewardedIdAndroid; }
std::string AdsController::NativeId() const { return isTestAds ? kTestInterstitialId : nativeIdAndroid; }

std::string AdsController::IdOf(AdFormat format) const {
  switch (format) {
    case AdFormat::AppOpen:
      return AppOpenId();
    case AdFormat::Interstitial:
      return InterstitialId();
    case AdFormat::Rewarded:
      return RewardedId();
    case AdFormat::Banner:
      return BannerId();
    case AdFormat::Native:
      return NativeId();
  }
  return {};
}

AdsController::FormatState AdsController::StateOf(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen:
      return {&appOpenAttempt, &isLoadingAppOpen, &appOpenCallback, maxAppOpenAttempt, appOpenWaitTime, "app open"};
    case AdFormat::Rewarded:
      return {&rewardedAttempt,   &isLoadingRewarded, &rewardedCallback,
              maxRewardedAttempt, rewardedWaitTime,   "rewarded"};
    default:
      return {&interstitialAttempt,   &isLoadingInterstitial, &interstitialCallback,
              maxInterstitialAttempt, interstitialWaitTime,   "interstitial"};
  }
}

std::vector<std::string> AdsController::TestDevices() const {
  FirebaseController* firebase = FirebaseController::Instance();
  if (!firebase) return {};
  return firebase->GetRemoteConfig<std::vector<std::string>>(kTestDevicesKey, {});
}

AdConfigParam AdsController::GetAdConfigParam() const {
  FirebaseController* firebase = FirebaseController::Instance();
  if (!firebase) return {};
  std::string text = firebase->RemoteConfigText(kAdConfigKey);
  if (text.empty()) return {};
  std::vector<std::string> outOfRange;
  std::optional<AdConfigParam> decoded =
      DecodeRemoteValue<std::optional<AdConfigParam>>(text, std::nullopt, &outOfRange);
  if (decoded && outOfRange.empty()) return *decoded;
  if (text != badPolicyText_) {
    badPolicyText_ = text;
    if (decoded) {
      engine::Log::Errorf("The ad policy has numbers out of range ({}), their defaults apply: {}", outOfRange.front(),
                          text);
    } else {
      engine::Log::Errorf("The ad policy does not decode, the defaults apply: {}", text);
    }
  }
  return decoded.value_or(AdConfigParam{});
}

bool AdsController::IsTestDevice() const {
  if (gaid.empty()) return false;
  std::vector<std::string> devices = TestDevices();
  return std::find(devices.begin(), devices.end(), gaid) != devices.end();
}

// ---------------------------------------------------------------- start-up

void AdsController::Start() {
  if (!overlay_) {
    overlay_ = gameObject()->AddComponent<engine::DebugOverlay>();
    overlay_->onGUI = [this](engine::DebugOverlay& gui) { OnGUI(gui); };
  }
  StartCoroutine(StartUp());
}

bool AdsController::RemoteKeysReady() const {
  FirebaseController* firebase = FirebaseController::Instance();
  return firebase && firebase->keysGenerated;
}

engine::Routine AdsController::StartUp() {
  engine::Log::Debug("Ads are waiting for the remote config");
  InitializePlugin();
  co_await engine::WaitUntil{[this] { return RemoteKeysReady(); }};
  engine::Log::Debug("Initializing the ad SDK");
  if (nativeAdPlugin) nativeAdPlugin->Call("onSetGAID");
  co_await engine::WaitUntil{[this] { return !gaid.empty(); }};
  if (!IsTestDevice()) StartSdk();
  engine::Engine& engine = engine::Engine::Current();
  if (sceneListener_ == 0) {
    engine::Ref<AdsController> self(this);
    sceneListener_ = engine.AddActiveSceneChangedListener([self](const std::string&, const std::string&) {
      if (self) self->OnSceneChanged();
    });
  }
}

void AdsController::InitializePlugin() {
  if (!hasNativePlugin || nativeAdPlugin) return;
  nativeAdPlugin = platform::NativeAdPlugin::Create(gameObject()->name());
}

void AdsController::StartSdk() {
  platform::AdNetwork& network = Network();
  if (!sdkSubscribed_) {
    sdkSubscribed_ = true;
    engine::Ref<AdsController> self(this);
    int id = network.sdkInitialized.Subscribe([self] {
      if (self) self->InitializeAds();
    });
    unsubscribes_.push_back([id] {
      if (platform::AdNetwork* live = platform::AdNetwork::Find()) live->sdkInitialized.Unsubscribe(id);
    });
  }
  network.InitializeSdk(sdkKey);
}

void AdsController::InitializeAds() {
  if (isInitialized) return;
  engine::Log::Debug("Initializing ads");
  InitializeAppOpen();
  InitializeBanner();
  InitializeInterstitial();
  InitializeNative();
  InitializeRewarded();
  InitializeAttribution();
  isInitialized = true;
}

void AdsController::SubscribeFullScreen(AdFormat format) {
  platform::AdNetwork::FormatEvents& events = Network().events(format);
  engine::Ref<AdsController> self(this);
  std::vector<std::function<void()>> undo;
  int loaded = events.loaded.Subscribe([self, format](const std::string&, const platform::AdInfo&) {
    if (self) self->OnAdLoaded(format);
  });
  int failed = events.loadFailed.Subscribe([self, format](const std::string&, const platform::AdError& error) {
    if (self) self->OnAdLoadFailed(format, error);
  });
  int displayFailed = events.displayFailed.Subscribe(
      [self, format](const std::string&, const platform::AdError&, const platform::AdInfo&) {
        if (self) self->OnAdClosed(format, false);
      });
  int hidden = events.hidden.Subscribe([self, format](const std::string&, const platform::AdInfo&) {
    if (self) self->OnAdClosed(format, true);
  });
  int revenue = events.revenuePaid.Subscribe([self](const std::string&, const platform::AdInfo& info) {
    if (self) self->OnAdRevenuePaidEvent(info);
  });
  int reward = 0;
  if (format == AdFormat::Rewarded) {
    reward =
        events.receivedReward.Subscribe([self](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
          if (self) self->isClaimRewarded = true;
        });
  }
  unsubscribes_.push_back([format, loaded, failed, displayFailed, hidden, revenue, reward] {
    platform::AdNetwork* live = platform::AdNetwork::Find();
    if (!live) return;
    platform::AdNetwork::FormatEvents& events = live->events(format);
    events.loaded.Unsubscribe(loaded);
    events.loadFailed.Unsubscribe(failed);
    events.displayFailed.Unsubscribe(displayFailed);
    events.hidden.Unsubscribe(hidden);
    events.revenuePaid.Unsubscribe(revenue);
    events.receivedReward.Unsubscribe(reward);
  });
}

void AdsController::InitializeAppOpen() {
  LoadAppOpen();
  SubscribeFullScreen(AdFormat::AppOpen);
  timeShowAppOpen = -static_cast<float>(GetAdConfigParam().appOpenGap);
}

void AdsController::InitializeBanner() {
  platform::AdNetwork& network = Network();
  network.CreateBanner(BannerId(), platform::BannerPosition::BottomCenter);
  network.SetBannerExtraParameter(BannerId(), "adaptive_banner", "true");
  bannerCreated_ = true;
  platform::AdNetwork::FormatEvents& events = network.events(AdFormat::Banner);
  engine::Ref<AdsController> self(this);
  int loaded = events.loaded.Subscribe([self](const std::string&, const platform::AdInfo&) {
    if (!self) return;
    self->bannerLoaded_ = true;
    if (!self->bannerHeld_) self->ShowBanner();
  });
  int revenue = events.revenuePaid.Subscribe([self](const std::string&, const platform::AdInfo& info) {
    if (self) self->OnAdRevenuePaidEvent(info);
  });
  unsubscribes_.push_back([loaded, revenue] {
    platform::AdNetwork* live = platform::AdNetwork::Find();
    if (!live) return;
    live->events(AdFormat::Banner).loaded.Unsubscribe(loaded);
    live->events(AdFormat::Banner).revenuePaid.Unsubscribe(revenue);
  });
}

void AdsController::InitializeInterstitial() {
  LoadInterstitial();
  SubscribeFullScreen(AdFormat::Interstitial);
  timeShowInterstitial = -static_cast<float>(GetAdConfigParam().interGap);
}

void AdsController::InitializeRewarded() {
  LoadRewarded();
  SubscribeFullScreen(AdFormat::Rewarded);
}

void AdsController::InitializeAttribution() {
  engine::Log::Debug("Initializing attribution");
  platform::Attribution::Config config;
  config.appToken = attributionAppToken;
  config.environment = attributionEnvironment;
  config.logLevel = attributionLogLevel;
  platform::Attribution::Initialize(config);
}

// ---------------------------------------------------------------- loading

void AdsController::LoadAppOpen() { Load(AdFormat::AppOpen); }
void AdsController::LoadInterstitial() { Load(AdFormat::Interstitial); }
void AdsController::LoadRewarded() { Load(AdFormat::Rewarded); }

void AdsController::Load(AdFormat format) {
  FormatState state = StateOf(format);
  if (Network().IsReady(format, IdOf(format)) || *state.loading || *state.attempt > state.maxAttempt) return;
  *state.loading = true;
  ++*state.attempt;
  Network().Load(format, IdOf(format));
  engine::Log::Debugf("Loading {} ad, attempt {}", state.label, *state.attempt);
}

void AdsController::OnAdLoaded(AdFormat format) {
  FormatState state = StateOf(format);
  engine::Log::Debugf("The {} ad has loaded", state.label);
  *state.loading = false;
  *state.attempt = 0;
}

void AdsController::OnAdLoadFailed(AdFormat format, const platform::AdError& error) {
  FormatState state = StateOf(format);
  engine::Log::Debugf("The {} ad failed to load: {} {}", state.label, error.code, error.message);
  *state.loading = false;
  StartCoroutine(RetryLoad(format, static_cast<float>(*state.attempt * state.waitTime)));
}

engine::Routine AdsController::RetryLoad(AdFormat format, float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  Load(format);
}

// ---------------------------------------------------------------- showing

bool AdsController::IsAppOpenReady() const {
  return isInitialized && Network().IsReady(AdFormat::AppOpen, AppOpenId());
}
bool AdsController::IsInterstitialReady() const {
  return isInitialized && Network().IsReady(AdFormat::Interstitial, InterstitialId());
}
bool AdsController::IsRewardedReady() const {
  return isInitialized && Network().IsReady(AdFormat::Rewarded, RewardedId());
}

bool AdsController::CanShowAppOpen() const {
  AdConfigParam policy = GetAdConfigParam();
  return Now() - timeShowAppOpen >= static_cast<float>(policy.appOpenGap) && IsAppOpenReady() && !isAnyAdShowing;
}

bool AdsController::CanShowInterstitial() const {
  AdConfigParam policy = GetAdConfigParam();
  return Now() - timeShowInterstitial >= static_cast<float>(policy.interGap) && IsInterstitialReady() &&
         !isAnyAdShowing && policy.showInter;
}

void AdsController::MarkFullScreenShown() {
  isAnyAdShowing = true;
  timeShowAppOpen = Now();
  timeShowInterstitial = Now();
}

void AdsController::ShowAppOpen(AdCallback callback) {
  if (!CanShowAppOpen()) {
    if (callback) callback(false);
    return;
  }
  Network().Show(AdFormat::AppOpen, AppOpenId());
  appOpenCallback = std::move(callback);
  MarkFullScreenShown();
}

void AdsController::ShowInterstitial(AdCallback callback) {
  if (!CanShowInterstitial()) {
    if (callback) callback(false);
    return;
  }
  Network().Show(AdFormat::Interstitial, InterstitialId());
  interstitialCallback = std::move(callback);
  MarkFullScreenShown();
}

void AdsController::ShowRewarded(AdCallback callback) {
  if (!IsRewardedReady()) {
    if (callback) callback(false);
    if (NoAdsCheck* notice = NoAdsCheck::Instance()) notice->Show();
    return;
  }
  Network().Show(AdFormat::Rewarded, RewardedId());
  rewardedCallback = std::move(callback);
  isClaimRewarded = false;
  MarkFullScreenShown();
}

// Hidden and display failed differ only in the answer; the order of the steps is each
// format's own.
void AdsController::OnAdClosed(AdFormat format, bool shown) {
  auto answer = [](const AdCallback& callback, bool done) {
    if (callback) callback(done);
  };
  switch (format) {
    case AdFormat::AppOpen:
      LoadAppOpen();
      ResetAdsTime(true);
      answer(appOpenCallback, shown);
      break;
    case AdFormat::Interstitial:
      LoadInterstitial();
      answer(interstitialCallback, shown);
      ResetAdsTime(true);
      break;
    case AdFormat::Rewarded:
      LoadRewarded();
      ResetAdsTime(true);
      answer(rewardedCallback, shown && isClaimRewarded);
      break;
    default:
      break;
  }
}

void AdsController::ClearAdsTime() {
  AdConfigParam policy = GetAdConfigParam();
  timeShowAppOpen = -static_cast<float>(policy.appOpenGap);
  timeShowInterstitial = -static_cast<float>(policy.interGap);
}

void AdsController::ResetAdsTime(bool setAdShowing) {
  timeShowAppOpen = Now();
  timeShowInterstitial = Now();
  if (setAdShowing) isAnyAdShowing = false;
}

void AdsController::ShowBanner() {
  if (!bannerCreated_) return;
  Network().ShowBanner(BannerId());
  isBannerShown = true;
}

void AdsController::HideBanner() {
  if (bannerCreated_) Network().HideBanner(BannerId());
}

void AdsController::HoldBanner(bool held) {
  bannerHeld_ = held;
  if (held) {
    HideBanner();
  } else if (bannerLoaded_ && !isCollapseAdShowing) {
    ShowBanner();
  }
}

void AdsController::OnApplicationPause(bool paused) {
  if (!paused && isInitialized) ShowAppOpen();
}

// ---------------------------------------------------------------- revenue

void AdsController::OnAdRevenuePaidEvent(const platform::AdInfo& info) {
  platform::Attribution::AdRevenue report;
  report.source = "applovin_max_sdk";
  report.revenue = info.revenue;
  report.currency = "USD";
  report.network = info.networkName;
  report.adUnit = info.adUnitIdentifier;
  report.format = info.format;
  report.placement = info.placement;
  platform::Attribution::TrackAdRevenue(report);

  if (FirebaseController* firebase = FirebaseController::Instance()) {
    firebase->TrackEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                           {"ad_source", info.networkName},
                                           {"ad_unit_name", info.adUnitIdentifier},
                                           {"ad_format", info.format},
                                           {"value", info.revenue},
                                           {"currency", std::string("USD")}});
  }
}

// ---------------------------------------------------------------- scene change

void AdsController::OnSceneChanged() {
  if (!isInitialized) return;
  StopAllCoroutines();
  appOpenAttempt = 0;
  interstitialAttempt = 0;
  rewardedAttempt = 0;
  nativeAttempt = 0;
  LoadAppOpen();
  LoadInterstitial();
  LoadRewarded();
  LoadNative();
}

// ---------------------------------------------------------------- native and collapsible ads

void AdsController::InitializeNative() {
  AdConfigParam policy = GetAdConfigParam();
  if (!policy.showNative && !policy.showCollapse) return;
  timeShowCollapse = -static_cast<float>(policy.collapseGap);
  if (!nativeAdPlugin) {
    engine::Log::Error("nativeAdPlugin is still null after initialization!");
    return;
  }
  int screenHeight = static_cast<int>(engine::RectLayout::screenSize().y);
  nativeAdPlugin->Call("initializePlugin", NativeId(), screenHeight);
  LoadNative();
}

void AdsController::LoadNative() {
  if (isLoadingNative || nativeAdDatas.size() >= maxNativeToLoad || !nativeAdPlugin) return;
  AdConfigParam policy = GetAdConfigParam();
  if (!policy.showNative && !policy.showCollapse) return;
  isLoadingNative = true;
  ++nativeAttempt;
  nativeAdPlugin->Call("loadNativeAd");
}

void AdsController::OnCompleLoadNativeAd(const std::string& text) {
  std::string answer = Lower(text);
  if (answer != "true" && answer != "false")
    engine::Log::Errorf("OnCompleLoadNativeAd got \"{}\", read as false", text);
  isLoadingNative = false;
  if (answer == "true") nativeAttempt = 0;
  if (nativeAdDatas.size() >= maxNativeToLoad) return;
  StartCoroutine(ReloadNativeAfter(static_cast<float>(std::min(nativeAttempt * nativeWaitTime, maxNativeWaitSeconds))));
}

engine::Routine AdsController::ReloadNativeAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  LoadNative();
}

void AdsController::OnGetNativeAd(const std::string& text) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  // The id is the plug-in's handle: one that does not fit would wrap round to another ad's.
  int id = 0;
  if (!json.is_object() || !json.contains("id") || !json["id"].is_number_integer() ||
      jsonfields::DecodeInteger(json["id"], id) != jsonfields::NumberFit::Fits) {
    engine::Log::Errorf("OnGetNativeAd: not a native ad: {}", text);
    return;
  }
  NativeAdData ad;
  try {
    ad = json.get<NativeAdData>();
  } catch (const nlohmann::json::exception& error) {
    engine::Log::Errorf("OnGetNativeAd: not a native ad ({}): {}", error.what(), text);
    return;
  }
  if (nativeAdDatas.size() >= maxNativeToLoad) {
    // Nothing asked for it: free it rather than hold more than the stack allows.
    engine::Log::Errorf("OnGetNativeAd: native ad {} arrived with {} already loaded; released", ad.id,
                        nativeAdDatas.size());
    RemoveUsedNative(ad.id);
    return;
  }
  engine::Log::Debug("Native ad loaded: " +
                     nlohmann::json(ad).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  nativeAdDatas.push_back(std::move(ad));
}

void AdsController::OnNativeAdRevenue(const std::string& text) {
  std::optional<platform::AdInfo> info = platform::AdInfo::FromJsonText(text);
  if (!info) {
    engine::Log::Errorf("OnNativeAdRevenue: not an impression: {}", text);
    return;
  }
  OnAdRevenuePaidEvent(*info);
}

void AdsController::ShowNative(NativeAdItem* slot) {
  if (!slot || !GetAdConfigParam().showNative) return;
  StartCoroutine(PlaceNative(engine::Ref<NativeAdItem>(slot)));
}

engine::Routine AdsController::PlaceNative(engine::Ref<NativeAdItem> slot) {
  co_await engine::WaitUntil{[this] { return IsNativeReady(); }};
  NativeAdItem* target = slot.get();
  if (!target || !target->gameObject()->activeInHierarchy() || !nativeAdPlugin) co_return;
  NativeAdData ad = nativeAdDatas.back();
  nativeAdDatas.pop_back();
  target->ShowNative(ad);
  engine::Vec2 point;
  if (target->transform().isRect) {
    point = engine::RectLayout::ScreenRect(*target->gameObject()).center();
  } else if (engine::Camera* camera = engine::Camera::main()) {
    point = camera->WorldToScreenPoint(target->transform().position());
  }
  nativeAdPlugin->Call("showNativeAd", ad.id, point.x, point.y, kNativeLayout);
  LoadNative();
  engine::Vec2 screen = engine::RectLayout::screenSize();
  engine::Log::Debugf("Native ad {} placed on a screen of {} x {}", ad.id, screen.x, screen.y);
}

void AdsController::RemoveUsedNative(int id) {
  if (nativeAdPlugin) nativeAdPlugin->Call("removeUsedNativeAd", id);
}

bool AdsController::CanShowCollapse() const {
  AdConfigParam policy = GetAdConfigParam();
  return Now() - timeShowCollapse >= static_cast<float>(policy.collapseGap) && IsNativeReady() && policy.showCollapse &&
         !isCollapseAdShowing;
}

void AdsController::ShowCollapse() {
  if (!CanShowCollapse() || !nativeAdPlugin) return;
  HideBanner();
  isAnyAdShowing = true;
  isCollapseAdShowing = true;
  NativeAdData ad = nativeAdDatas.back();
  nativeAdDatas.pop_back();
  collapseAdId = ad.id;
  ++collapseBaitAttempt;
  float draw = engine::Random::Value();
  bool bait = draw < GetAdConfigParam().baitRate * static_cast<float>(collapseBaitAttempt);
  if (bait) collapseBaitAttempt = 0;
  nativeAdPlugin->Call("showCollapseAd", collapseAdId, bait);
  LoadNative();
}

void AdsController::OnCollapseAdClose(const std::string&) {
  ShowBanner();
  timeShowCollapse = Now();
  isAnyAdShowing = false;
  isCollapseAdShowing = false;
}

// ---------------------------------------------------------------- plug-in messages

void AdsController::OnGetGAID(const std::string& text) { gaid = text; }

void AdsController::OnGetIDFV(const std::string& text) {
  idfv = text;
  engine::Log::Debug("IDFV: " + text);
}

void AdsController::OnReceiveMessage(const std::string& text) { engine::Log::Debug(text); }

bool AdsController::ReceiveMessage(std::string_view method, const std::string& text) {
  using Handler = void (AdsController::*)(const std::string&);
  static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"OnGetGAID", &AdsController::OnGetGAID},
      {"OnGetIDFV", &AdsController::OnGetIDFV},
      {"OnGetNativeAd", &AdsController::OnGetNativeAd},
      {"OnCompleLoadNativeAd", &AdsController::OnCompleLoadNativeAd},
      {"OnNativeAdRevenue", &AdsController::OnNativeAdRevenue},
      {"OnCollapseAdClose", &AdsController::OnCollapseAdClose},
      {"OnReceiveMessage", &AdsController::OnReceiveMessage},
  };
  for (const auto& [name, handler] : kHandlers) {
    if (name == method) {
      (this->*handler)(text);
      return true;
    }
  }
  return Singleton<AdsController>::ReceiveMessage(method, text);
}

// ---------------------------------------------------------------- debug overlay

void AdsController::OnGUI(engine::DebugOverlay& gui) {
  if (!IsTestDevice()) return;
  constexpr float kLabelSize = 17.0f;
  auto label = [&gui](const std::string& text) { gui.Label(text, kLabelSize, engine::Color::White()); };
  gui.Begin({10.0f, 10.0f}, {1000.0f, 700.0f});
  label(fmt::format("<b>App Open Attempt:</b> {}", appOpenAttempt));
  label(fmt::format("<b>Interstitial Attempt:</b> {}", interstitialAttempt));
  label(fmt::format("<b>Rewarded Attempt:</b> {}", rewardedAttempt));
  label(fmt::format("<b>Native Attempt:</b> {}", nativeAttempt));
  label(fmt::format("<b>Is Loading App Open:</b> {}", YesNo(isLoadingAppOpen)));
  label(fmt::format("<b>Is Loading Interstitial:</b> {}", YesNo(isLoadingInterstitial)));
  label(fmt::format("<b>Is Loading Rewarded:</b> {}", YesNo(isLoadingRewarded)));
  label(fmt::format("<b>Is Loading Native:</b> {}", YesNo(isLoadingNative)));
  label(fmt::format("<b>Is Claim Rewarded:</b> {}", YesNo(isClaimRewarded)));
  label(fmt::format("<b>Native Count:</b> {}", nativeAdDatas.size()));
  label(fmt::format("<b>Time Show App Open:</b> {}", timeShowAppOpen));
  label(fmt::format("<b>Time Show Interstitial:</b> {}", timeShowInterstitial));
  label(fmt::format("<b>Time Show Collapse:</b> {}", timeShowCollapse));
  label(fmt::format("<b>Time:</b> {}", Now()));
  if (isInitialized) label("<b>Ad Config Param:</b>" + nlohmann::json(GetAdConfigParam()).dump());
  if (gui.Button("Show Mediation Debugger")) Network().ShowMediationDebugger();
  if (gui.Button("Show Creative Debugger")) Network().ShowCreativeDebugger();
  if (gui.Button("Show Collapse Ad")) ShowCollapse();
  if (gui.Button("Remove Collapse Ad") && nativeAdPlugin) nativeAdPlugin->Call("removeUsedCollapseAd");
  if (!isInitialized) {
    gui.Toggle(enableTestAd, "Enable Test Ad", 40.0f);
    if (gui.Button("Initialize Ads", 80.0f)) {
      if (enableTestAd) Network().SetTestDeviceAdvertisingIdentifiers(TestDevices());
      StartSdk();
    }
  }
  gui.End();
}

// ---------------------------------------------------------------- lifetime and automation

void AdsController::OnDestroy() {
  for (const auto& undo : unsubscribes_) undo();
  unsubscribes_.clear();
  if (sceneListener_ != 0 && engine::Engine::HasCurrent()) {
    engine::Engine::Current().RemoveActiveSceneChangedListener(sceneListener_);
    sceneListener_ = 0;
  }
  Singleton<AdsController>::OnDestroy();
}

void AdsController::Inspect(engine::Inspector& inspector) {
  Singleton<AdsController>::Inspect(inspector);
  inspector.Field("isInitialized", isInitialized);
  inspector.Field("gaid", gaid);
  inspector.Field("isTestDevice", IsTestDevice());
  inspector.Field("appOpenAttempt", appOpenAttempt);
  inspector.Field("interstitialAttempt", interstitialAttempt);
  inspector.Field("rewardedAttempt", rewardedAttempt);
  inspector.Field("nativeAttempt", nativeAttempt);
  inspector.Field("isLoadingAppOpen", isLoadingAppOpen);
  inspector.Field("isLoadingInterstitial", isLoadingInterstitial);
  inspector.Field("isLoadingRewarded", isLoadingRewarded);
  inspector.Field("isLoadingNative", isLoadingNative);
  inspector.Field("isClaimRewarded", isClaimRewarded);
  inspector.Field("isAnyAdShowing", isAnyAdShowing);
  inspector.Field("isBannerShown", isBannerShown);
  inspector.Field("isCollapseAdShowing", isCollapseAdShowing);
  inspector.Field("nativeCount", static_cast<int>(nativeAdDatas.size()));
  inspector.Field("timeShowAppOpen", timeShowAppOpen);
  inspector.Field("timeShowInterstitial", timeShowInterstitial);
  inspector.Field("timeShowCollapse", timeShowCollapse);
  inspector.Field("interstitialReady", IsInterstitialReady());
  inspector.Field("rewardedReady", IsRewardedReady());
  inspector.Field("appOpenReady", IsAppOpenReady());
  inspector.Operation("ShowInterstitial", [this] { ShowInterstitial(); });
  inspector.Operation("ShowRewarded", [this] { ShowRewarded(); });
  inspector.Operation("ShowAppOpen", [this] { ShowAppOpen(); });
  inspector.Operation("ShowCollapse", [this] { ShowCollapse(); });
  inspector.Operation("ClearAdsTime", [this] { ClearAdsTime(); });
}
