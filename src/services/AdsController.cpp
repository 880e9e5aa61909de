/*
 * Starts the ad network after the remote keys and the device id have arrived, then loads ads,
 * paces what goes on screen and reports paid impressions. The full-screen formats share one cycle:
 * Load requests an ad, network events reset or retry it, a Show method keeps the caller's
 * callback, and the closing event loads the next ad and answers that callback. Full-screen and
 * collapsible ads share isAnyAdShowing, set on showing and cleared on closing. Messages from the
 * native plug-in enter as text through ReceiveMessage. Full-screen ads count as ready only after
 * InitializeAds has set isInitialized.
 */
#include "services/AdsController.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/DebugOverlay.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/AdNetwork.h"
#include "platform/AdTypes.h"
#include "platform/Attribution.h"
#include "platform/NativeAdPlugin.h"
#include "services/FirebaseController.h"
#include "services/NoAdsCheck.h"

using platform::AdFormat;

namespace {

constexpr const char* kAdConfigKey = "AdConfigParam";
constexpr const char* kTestDevicesKey = "TestDevices";

const char* YesNo(bool value) { return value ? "True" : "False"; }

// The callback is copied first: answering may ask for the next ad, which replaces it.
void Answer(const AdsController::AdCallback& kept, bool done) {
  // Calling through the stored function would destroy it while it runs if the answer leads to
  // another Show call; the local copy outlives that. An empty callback means that nobody waits for
  // an answer.
  AdsController::AdCallback callback = kept;
  if (callback) callback(done);
}

}  // namespace

// The native ads get a function instead of a policy value, so what they read through it is the
// remote policy at that moment, not the one from construction time.
AdsController::AdsController()
    : appOpen(AdFormat::AppOpen, "app open", maxAppOpenAttempt, appOpenWaitTime),
      interstitial(AdFormat::Interstitial, "interstitial", maxInterstitialAttempt, interstitialWaitTime),
      rewarded(AdFormat::Rewarded, "rewarded", maxRewardedAttempt, rewardedWaitTime),
      native(*this, [this] { return GetAdConfigParam(); }) {}

// The registered instance comes first; the search of the scene covers a controller that exists but
// is not registered. The result is null when there is none, so callers have to test it.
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

// The two objects are checked separately, so the notice is made even when the controller already
// exists. A second call finds both and makes nothing new.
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
// The id is worked out anew on each call, so isTestAds has to keep its value once ads have been
// requested. Switching it later would ask the network about a unit other than the one that was
// loaded or created.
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
  // Reached only by a value outside the enum's listed cases; the result is then an empty id.
  return {};
}

// Without a Firebase controller the list is empty, so no device counts as a test device.
std::vector<std::string> AdsController::TestDevices() const {
  FirebaseController* firebase = FirebaseController::Instance();
  if (!firebase) return {};
  return firebase->GetRemoteConfig<std::vector<std::string>>(kTestDevicesKey, {});
}

// Decodes the remote text anew on each call, so a changed value takes effect at the next check.
// Missing or empty text gives the defaults silently. Text that decodes with some numbers out of
// range still gives its other fields, while text that does not decode gives defaults throughout;
// both of these cases are logged.
AdConfigParam AdsController::GetAdConfigParam() const {
  FirebaseController* firebase = FirebaseController::Instance();
  if (!firebase) return {};
  std::string text = firebase->RemoteConfigText(kAdConfigKey);
  if (text.empty()) return {};
  std::vector<std::string> outOfRange;
  std::optional<AdConfigParam> decoded =
      DecodeRemoteValue<std::optional<AdConfigParam>>(text, std::nullopt, &outOfRange);
  if (decoded && outOfRange.empty()) return *decoded;
  // Only the last bad text is remembered: the same text is not logged twice in a row, but a
  // different bad text is.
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

// An id that has not arrived yet is refused before the list is read, so an empty entry in the
// remote list cannot match it.
bool AdsController::IsTestDevice() const {
  if (gaid.empty()) return false;
  std::vector<std::string> devices = TestDevices();
  return std::find(devices.begin(), devices.end(), gaid) != devices.end();
}

// ---------------------------------------------------------------- start-up

void AdsController::Start() {
  // The component is added once; the check keeps a repeated Start from stacking a second overlay
  // on the same object.
  if (!overlay_) {
    overlay_ = gameObject()->AddComponent<engine::DebugOverlay>();
    overlay_->onGUI = [this](engine::DebugOverlay& gui) { OnGUI(gui); };
  }
  StartCoroutine(StartUp());
}

// A missing Firebase controller counts as not ready, so StartUp goes on waiting until one exists
// and has its keys.
bool AdsController::RemoteKeysReady() const {
  FirebaseController* firebase = FirebaseController::Instance();
  return firebase && firebase->keysGenerated;
}

// The order matters: the remote keys must be there before IsTestDevice reads the device list, and
// the plug-in must exist before it is asked for the device id. The second wait lasts until gaid is
// filled, which OnGetGAID does when the plug-in answers.
engine::Routine AdsController::StartUp() {
  engine::Log::Debug("Ads are waiting for the remote config");
  InitializePlugin();
  co_await engine::WaitUntil{[this] { return RemoteKeysReady(); }};
  engine::Log::Debug("Initializing the ad SDK");
  if (native.nativeAdPlugin) native.nativeAdPlugin->Call("onSetGAID");
  co_await engine::WaitUntil{[this] { return !gaid.empty(); }};
  // A test device stops short of the SDK here. There the overlay's Initialize Ads button starts
  // it, which leaves time to switch on test ads first.
  if (!IsTestDevice()) StartSdk();
  if (!sceneChanged_) {
    sceneChanged_ = engine::Engine::Current().ConnectActiveSceneChanged(
        [this](const std::string&, const std::string&) { OnSceneChanged(); });
  }
}

// The plug-in is given this object's name as the address for its messages, so the object must
// already have its final name. An existing plug-in is kept.
void AdsController::InitializePlugin() {
  if (!hasNativePlugin || native.nativeAdPlugin) return;
  native.nativeAdPlugin = platform::NativeAdPlugin::Create(gameObject()->name());
}

void AdsController::StartSdk() {
  platform::AdNetwork& network = Network();
  // Connected before InitializeSdk so that the signal cannot be missed, and only once, because the
  // overlay button can bring control here again.
  if (!sdkInitialized_) sdkInitialized_ = network.sdkInitialized.Connect([this] { InitializeAds(); });
  network.InitializeSdk(sdkKey);
}

void AdsController::InitializeAds() {
  // A repeated signal ends here. Running the steps twice would subscribe the formats a second
  // time, and one paid impression would then be reported twice.
  if (isInitialized) return;
  engine::Log::Debug("Initializing ads");
  InitializeAppOpen();
  InitializeBanner();
  InitializeInterstitial();
  InitializeNative();
  InitializeRewarded();
  InitializeAttribution();
  // Set last, so the readiness checks stay false until the formats have been set up.
  isInitialized = true;
}

// Connects one format's network events to the shared handlers. The lambdas hold the state by
// reference, so it must be a member that lives as long as the controller, and the subscriptions
// are stored in that same state. A failed display and a normal close both end in onClosed, with
// false and true, so the caller gets an answer either way.
void AdsController::SubscribeFullScreen(FullScreenAdState& state, std::function<void(bool shown)> onClosed) {
  platform::AdNetwork::FormatEvents& events = Network().events(state.format);
  std::vector<engine::Subscription>& held = state.subscriptions;
  held.push_back(
      events.loaded.Connect([this, &state](const std::string&, const platform::AdInfo&) { OnAdLoaded(state); }));
  held.push_back(events.loadFailed.Connect(
      [this, &state](const std::string&, const platform::AdError& error) { OnAdLoadFailed(state, error); }));
  held.push_back(events.displayFailed.Connect(
      [onClosed](const std::string&, const platform::AdError&, const platform::AdInfo&) { onClosed(false); }));
  held.push_back(events.hidden.Connect([onClosed](const std::string&, const platform::AdInfo&) { onClosed(true); }));
  held.push_back(events.revenuePaid.Connect(
      [this](const std::string&, const platform::AdInfo& info) { OnAdRevenuePaidEvent(info); }));
}

void AdsController::InitializeAppOpen() {
  LoadAppOpen();
  SubscribeFullScreen(appOpen, [this](bool shown) { OnAppOpenClosed(shown); });
  // Starting at minus the gap lets the first ad through at once: at clock 0 with a gap of 20, 0 -
  // (-20) = 20 meets the limit. The gap is read again at each check, so if it has since grown to
  // 60, the first ad waits until clock 40.
  appOpen.timeShow = -static_cast<float>(GetAdConfigParam().appOpenGap);
}

void AdsController::InitializeBanner() {
  platform::AdNetwork& network = Network();
  network.CreateBanner(BannerId(), platform::BannerPosition::BottomCenter);
  network.SetBannerExtraParameter(BannerId(), "adaptive_banner", "true");
  // ShowBanner and HideBanner do nothing before this flag is set, so they do not ask the network
  // for a banner that was not created.
  banner.created = true;
  platform::AdNetwork::FormatEvents& events = network.events(AdFormat::Banner);
  banner.subscriptions.push_back(
      events.loaded.Connect([this](const std::string&, const platform::AdInfo&) { OnBannerLoaded(); }));
  banner.subscriptions.push_back(events.revenuePaid.Connect(
      [this](const std::string&, const platform::AdInfo& info) { OnAdRevenuePaidEvent(info); }));
}

void AdsController::InitializeInterstitial() {
  LoadInterstitial();
  SubscribeFullScreen(interstitial, [this](bool shown) { OnInterstitialClosed(shown); });
  interstitial.timeShow = -static_cast<float>(GetAdConfigParam().interGap);
}

void AdsController::InitializeRewarded() {
  LoadRewarded();
  SubscribeFullScreen(rewarded, [this](bool shown) { OnRewardedClosed(shown); });
  rewarded.subscriptions.push_back(
      Network()
          .events(AdFormat::Rewarded)
          .receivedReward.Connect([this](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
            // The reward event only records the grant. The caller hears of it when the ad closes
            // and OnRewardedClosed reads this flag.
            rewarded.isClaimRewarded = true;
          }));
}

void AdsController::InitializeNative() {
  AdConfigParam policy = GetAdConfigParam();
  // Decided once, during initialization: a policy that starts to want native ads later does not
  // bring control back here.
  if (!NativeAds::Wanted(policy)) return;
  collapse.ClearTime(policy);
  native.InitializeNative(NativeId());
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

void AdsController::LoadAppOpen() { Load(appOpen); }
void AdsController::LoadInterstitial() { Load(interstitial); }
void AdsController::LoadRewarded() { Load(rewarded); }

// Does nothing when an ad is ready, a load is running or the attempts are used up. With maxAttempt
// 5 the counter passes at 0 to 5, so six loads in a row can go out; at 6 the format rests until a
// scene change resets the counter.
void AdsController::Load(FullScreenAdState& state) {
  std::string adUnit = IdOf(state.format);
  if (Network().IsReady(state.format, adUnit) || state.isLoading || state.attempt > state.maxAttempt) return;
  // The flag and the counter are set before the request, so that an answer arriving inside the
  // call is not overwritten afterwards.
  state.isLoading = true;
  ++state.attempt;
  Network().Load(state.format, adUnit);
  engine::Log::Debugf("Loading {} ad, attempt {}", state.label, state.attempt);
}

void AdsController::OnAdLoaded(FullScreenAdState& state) {
  engine::Log::Debugf("The {} ad has loaded", state.label);
  state.isLoading = false;
  // A success gives the next round of loads its full number of attempts again.
  state.attempt = 0;
}

void AdsController::OnAdLoadFailed(FullScreenAdState& state, const platform::AdError& error) {
  engine::Log::Debugf("The {} ad failed to load: {} {}", state.label, error.code, error.message);
  state.isLoading = false;
  // The wait grows with the attempts: with a waitTime of 5, the first failure waits 5 seconds and
  // the third 15. After the sixth it waits 30, and Load then refuses because 6 is past the limit
  // of 5.
  StartCoroutine(RetryLoad(state, static_cast<float>(state.attempt * state.waitTime)));
}

engine::Routine AdsController::RetryLoad(FullScreenAdState& state, float seconds) {
  // Real time keeps retries going while the game clock is stopped or slowed. The conditions are
  // tested again in Load after the wait, since another call may have loaded the format meanwhile.
  co_await engine::WaitForSecondsRealtime{seconds};
  Load(state);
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

// The gap runs on the game clock and its limit is inclusive: with a gap of 20 and timeShow at 100,
// the ad is refused at 119 and allowed at 120. An ad already on screen also blocks it.
bool AdsController::CanShowAppOpen() const {
  AdConfigParam policy = GetAdConfigParam();
  return Now() - appOpen.timeShow >= static_cast<float>(policy.appOpenGap) && IsAppOpenReady() && !isAnyAdShowing;
}

// Besides its gap, an interstitial needs showInter, which is false by default, so without a remote
// policy no interstitial is shown.
bool AdsController::CanShowInterstitial() const {
  AdConfigParam policy = GetAdConfigParam();
  return Now() - interstitial.timeShow >= static_cast<float>(policy.interGap) && IsInterstitialReady() &&
         !isAnyAdShowing && policy.showInter;
}

// Both gaps start again whichever format is shown, so a rewarded ad also puts off the next
// app-open and interstitial.
void AdsController::MarkFullScreenShown() {
  isAnyAdShowing = true;
  appOpen.timeShow = Now();
  interstitial.timeShow = Now();
}

void AdsController::ShowAppOpen(AdCallback callback) {
  if (!CanShowAppOpen()) {
    // A refusal is answered inside this call, before it returns, and the callback stored for an
    // earlier ad stays as it was.
    if (callback) callback(false);
    return;
  }
  Network().Show(AdFormat::AppOpen, AppOpenId());
  appOpen.callback = std::move(callback);
  MarkFullScreenShown();
}

void AdsController::ShowInterstitial(AdCallback callback) {
  if (!CanShowInterstitial()) {
    if (callback) callback(false);
    return;
  }
  Network().Show(AdFormat::Interstitial, InterstitialId());
  interstitial.callback = std::move(callback);
  MarkFullScreenShown();
}

// Needs only a ready ad: the gaps and the policy switches do not hold back an ad the player asks
// for. When none is ready, the caller gets false first and then the notice appears.
void AdsController::ShowRewarded(AdCallback callback) {
  if (!IsRewardedReady()) {
    if (callback) callback(false);
    if (NoAdsCheck* notice = NoAdsCheck::Instance()) notice->Show();
    return;
  }
  Network().Show(AdFormat::Rewarded, RewardedId());
  rewarded.callback = std::move(callback);
  // The flag may still be true from an earlier ad. Left so, closing this one early would count as
  // having earned its reward.
  rewarded.isClaimRewarded = false;
  MarkFullScreenShown();
}

// Hidden and display failed differ only in the answer; the order of the steps is each
// format's own.
void AdsController::OnAppOpenClosed(bool shown) {
  LoadAppOpen();
  // The ad is marked as gone and the gaps restart before the answer, so the callback already finds
  // isAnyAdShowing false.
  ResetAdsTime(true);
  Answer(appOpen.callback, shown);
}

void AdsController::OnInterstitialClosed(bool shown) {
  LoadInterstitial();
  // The answer comes before the reset here, so isAnyAdShowing is still true inside the callback,
  // and an app-open or interstitial requested from it is refused.
  Answer(interstitial.callback, shown);
  ResetAdsTime(true);
}

void AdsController::OnRewardedClosed(bool shown) {
  LoadRewarded();
  ResetAdsTime(true);
  // Closing alone is not enough: the answer is true only if the ad was displayed and its reward
  // event came before the close. A failed display gives false.
  Answer(rewarded.callback, shown && rewarded.isClaimRewarded);
}

// Affects the gaps alone: an ad still marked as showing, or one that is not loaded, goes on
// blocking the next show.
void AdsController::ClearAdsTime() {
  AdConfigParam policy = GetAdConfigParam();
  appOpen.timeShow = -static_cast<float>(policy.appOpenGap);
  interstitial.timeShow = -static_cast<float>(policy.interGap);
}

// Called on closing, this makes the gap count from the end of an ad instead of its start. With
// interGap 25, an interstitial shown at 100 and closed at 130 allows the next one at 155.
void AdsController::ResetAdsTime(bool setAdShowing) {
  appOpen.timeShow = Now();
  interstitial.timeShow = Now();
  if (setAdShowing) isAnyAdShowing = false;
}

void AdsController::ShowBanner() {
  if (!banner.created) return;
  Network().ShowBanner(BannerId());
  banner.isBannerShown = true;
}

void AdsController::HideBanner() {
  if (banner.created) Network().HideBanner(BannerId());
}

void AdsController::OnBannerLoaded() {
  banner.loaded = true;
  // A banner that loads during a hold is only noted as loaded; HoldBanner shows it when the hold
  // ends.
  if (!banner.held) ShowBanner();
}

void AdsController::HoldBanner(bool held) {
  banner.held = held;
  if (held) {
    // While a collapsible ad is up, releasing the hold leaves the banner hidden, and
    // OnCollapseAdClose shows it when that ad closes.
    HideBanner();
  } else if (banner.loaded && !collapse.isCollapseAdShowing) {
    ShowBanner();
  }
}

void AdsController::OnApplicationPause(bool paused) {
  // Returning to the game asks for an app-open ad without a callback. The usual checks apply, so a
  // return while another ad is marked as showing, or soon after one closed, brings up nothing.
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
  // Attribution gets the report in any case; the analytics event below is sent only when a
  // Firebase controller exists.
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

// Native impressions come from the plug-in as JSON text and join the same report as the network's
// own. Text that does not parse is logged and not reported.
void AdsController::OnNativeAdRevenue(const std::string& text) {
  std::optional<platform::AdInfo> info = platform::AdInfo::FromJsonText(text);
  if (!info) {
    engine::Log::Errorf("OnNativeAdRevenue: not an impression: {}", text);
    return;
  }
  OnAdRevenuePaidEvent(*info);
}

// ---------------------------------------------------------------- scene change

void AdsController::OnSceneChanged() {
  // Before initialization the StartUp coroutine may still be waiting, and StopAllCoroutines would
  // end it for good.
  if (!isInitialized) return;
  // Drops the pending retries, which the direct loads below replace. With the counters back at
  // zero, a format that had used up its attempts gets a new round; one with a load in flight is
  // skipped by Load.
  StopAllCoroutines();
  appOpen.attempt = 0;
  interstitial.attempt = 0;
  rewarded.attempt = 0;
  native.nativeAttempt = 0;
  LoadAppOpen();
  LoadInterstitial();
  LoadRewarded();
  native.LoadNative();
}

// ---------------------------------------------------------------- collapsible ads

bool AdsController::CanShowCollapse() const { return collapse.CanShowCollapse(GetAdConfigParam(), Now()); }

// One policy value serves both the check and the display, so a remote change cannot fall between
// them. The check comes before HideBanner, so a refused request leaves the banner up.
void AdsController::ShowCollapse() {
  AdConfigParam policy = GetAdConfigParam();
  if (!collapse.CanShowCollapse(policy, Now()) || !native.nativeAdPlugin) return;
  HideBanner();
  // Keeps app-open and interstitial ads away until OnCollapseAdClose clears it; the gap times of
  // those formats are not touched.
  isAnyAdShowing = true;
  collapse.ShowCollapse(policy);
}

void AdsController::OnCollapseAdClose(const std::string&) {
  ShowBanner();
  collapse.OnCollapseAdClose(Now());
  isAnyAdShowing = false;
}

// ---------------------------------------------------------------- plug-in messages

void AdsController::OnGetGAID(const std::string& text) { gaid = text; }

// The id is stored and logged; unlike gaid, nothing in the start-up waits for it.
void AdsController::OnGetIDFV(const std::string& text) {
  idfv = text;
  engine::Log::Debug("IDFV: " + text);
}

void AdsController::OnReceiveMessage(const std::string& text) { engine::Log::Debug(text); }

// Looks the message up by its exact name, so the strings must stay spelled as the plug-in sends
// them, whatever the methods are called. A new plug-in message needs an entry here. Names not in
// the table go to the base class, whose result tells whether it took them.
bool AdsController::ReceiveMessage(std::string_view method, const std::string& text) {
  using Handler = void (*)(AdsController&, const std::string&);
  // The lambdas capture nothing, which lets them convert to plain function pointers and the table
  // be a constant; the controller is passed in as an argument.
  static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"OnGetGAID", [](AdsController& ads, const std::string& text) { ads.OnGetGAID(text); }},
      {"OnGetIDFV", [](AdsController& ads, const std::string& text) { ads.OnGetIDFV(text); }},
      {"OnGetNativeAd", [](AdsController& ads, const std::string& text) { ads.native.OnGetNativeAd(text); }},
      {"OnCompleLoadNativeAd",
       [](AdsController& ads, const std::string& text) { ads.native.OnCompleLoadNativeAd(text); }},
      {"OnNativeAdRevenue", [](AdsController& ads, const std::string& text) { ads.OnNativeAdRevenue(text); }},
      {"OnCollapseAdClose", [](AdsController& ads, const std::string& text) { ads.OnCollapseAdClose(text); }},
      {"OnReceiveMessage", [](AdsController& ads, const std::string& text) { ads.OnReceiveMessage(text); }},
  };
  for (const auto& [name, handler] : kHandlers) {
    if (name == method) {
      handler(*this, text);
      return true;
    }
  }
  return Singleton<AdsController>::ReceiveMessage(method, text);
}

// ---------------------------------------------------------------- debug overlay

void AdsController::OnGUI(engine::DebugOverlay& gui) {
  // Returning before Begin keeps Begin and End paired. Until gaid has arrived this holds on test
  // devices too, so the overlay stays empty during that wait.
  if (!IsTestDevice()) return;
  constexpr float kLabelSize = 17.0f;
  auto label = [&gui](const std::string& text) { gui.Label(text, kLabelSize, engine::Color::White()); };
  gui.Begin({10.0f, 10.0f}, {1000.0f, 700.0f});
  label(fmt::format("<b>App Open Attempt:</b> {}", appOpen.attempt));
  label(fmt::format("<b>Interstitial Attempt:</b> {}", interstitial.attempt));
  label(fmt::format("<b>Rewarded Attempt:</b> {}", rewarded.attempt));
  label(fmt::format("<b>Native Attempt:</b> {}", native.nativeAttempt));
  label(fmt::format("<b>Is Loading App Open:</b> {}", YesNo(appOpen.isLoading)));
  label(fmt::format("<b>Is Loading Interstitial:</b> {}", YesNo(interstitial.isLoading)));
  label(fmt::format("<b>Is Loading Rewarded:</b> {}", YesNo(rewarded.isLoading)));
  label(fmt::format("<b>Is Loading Native:</b> {}", YesNo(native.isLoadingNative)));
  label(fmt::format("<b>Is Claim Rewarded:</b> {}", YesNo(rewarded.isClaimRewarded)));
  label(fmt::format("<b>Native Count:</b> {}", native.nativeAdDatas.size()));
  label(fmt::format("<b>Time Show App Open:</b> {}", appOpen.timeShow));
  label(fmt::format("<b>Time Show Interstitial:</b> {}", interstitial.timeShow));
  label(fmt::format("<b>Time Show Collapse:</b> {}", collapse.timeShowCollapse));
  label(fmt::format("<b>Time:</b> {}", Now()));
  if (isInitialized) label("<b>Ad Config Param:</b>" + nlohmann::json(GetAdConfigParam()).dump());
  if (gui.Button("Show Mediation Debugger")) Network().ShowMediationDebugger();
  if (gui.Button("Show Creative Debugger")) Network().ShowCreativeDebugger();
  if (gui.Button("Show Collapse Ad")) ShowCollapse();
  if (gui.Button("Remove Collapse Ad")) collapse.RemoveUsedCollapseAd();
  // These controls are the way to start ads on a test device, where StartUp leaves the SDK alone.
  // They disappear once InitializeAds has run.
  if (!isInitialized) {
    gui.Toggle(enableTestAd, "Enable Test Ad", 40.0f);
    if (gui.Button("Initialize Ads", 80.0f)) {
      // The identifiers are handed over before StartSdk because the network takes them into
      // account when it initializes.
      if (enableTestAd) Network().SetTestDeviceAdvertisingIdentifiers(TestDevices());
      StartSdk();
    }
  }
  gui.End();
}

// ---------------------------------------------------------------- automation

void AdsController::Inspect(engine::Inspector& inspector) {
  // The base class adds its own entries first; the values that follow are read anew at each
  // inspection.
  Singleton<AdsController>::Inspect(inspector);
  inspector.Field("isInitialized", isInitialized);
  inspector.Field("gaid", gaid);
  inspector.Field("isTestDevice", IsTestDevice());
  inspector.Field("appOpenAttempt", appOpen.attempt);
  inspector.Field("interstitialAttempt", interstitial.attempt);
  inspector.Field("rewardedAttempt", rewarded.attempt);
  inspector.Field("nativeAttempt", native.nativeAttempt);
  inspector.Field("isLoadingAppOpen", appOpen.isLoading);
  inspector.Field("isLoadingInterstitial", interstitial.isLoading);
  inspector.Field("isLoadingRewarded", rewarded.isLoading);
  inspector.Field("isLoadingNative", native.isLoadingNative);
  inspector.Field("isClaimRewarded", rewarded.isClaimRewarded);
  inspector.Field("isAnyAdShowing", isAnyAdShowing);
  inspector.Field("isBannerShown", banner.isBannerShown);
  inspector.Field("isCollapseAdShowing", collapse.isCollapseAdShowing);
  inspector.Field("nativeCount", static_cast<int>(native.nativeAdDatas.size()));
  inspector.Field("timeShowAppOpen", appOpen.timeShow);
  inspector.Field("timeShowInterstitial", interstitial.timeShow);
  inspector.Field("timeShowCollapse", collapse.timeShowCollapse);
  inspector.Field("interstitialReady", IsInterstitialReady());
  inspector.Field("rewardedReady", IsRewardedReady());
  inspector.Field("appOpenReady", IsAppOpenReady());
  // The operations pass no callback and go through the same checks as calls from the game, so a
  // refused ad shows up only as unchanged fields. ClearAdsTime can be run first to get past the
  // app-open and interstitial gaps.
  inspector.Operation("ShowInterstitial", [this] { ShowInterstitial(); });
  inspector.Operation("ShowRewarded", [this] { ShowRewarded(); });
  inspector.Operation("ShowAppOpen", [this] { ShowAppOpen(); });
  inspector.Operation("ShowCollapse", [this] { ShowCollapse(); });
  inspector.Operation("ClearAdsTime", [this] { ClearAdsTime(); });
}
