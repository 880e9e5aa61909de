/*
 * Simulates an ad network with countdowns: a request sets one, Tick runs it down, and the outcome
 * is queued as a closure that Update delivers. A full-screen ad moves from Load through its entry
 * in slots_ to Show, which uses the entry up and fills showing_. While showing_ is set,
 * AdvanceCovered does the ticking but delivers nothing, so outcomes wait in notifications_ for the
 * next Update. The banner has its own state in banner_, and RefreshBanner brings its object in
 * line after a change. Loads succeed only once the start-up notification has been delivered.
 */
#include "platform/AdNetwork.h"

#include <algorithm>
#include <cctype>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/RectLayout.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WallClock.h"
#include "platform/AdSimulationSettings.h"
#include "platform/DeviceIdentifiers.h"
#include "platform/FullScreenAdView.h"

namespace platform {
namespace {

engine::Ref<AdNetwork> liveNetwork;

// Tolerance for countdowns, because repeated subtraction leaves rounding residue. Taking 0.1 from
// 1.0 ten times leaves about 1.4e-16, which without this would cost one more tick.
constexpr double kTimeEpsilon = 1e-9;
constexpr float kBannerHeight = 150.0f;
constexpr float kAdaptiveBannerHeight = 168.0f;

double RevenueOf(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen:
      return 0.004;
    case AdFormat::Interstitial:
      return 0.006;
    case AdFormat::Rewarded:
      return 0.012;
    case AdFormat::Banner:
      return 0.0005;
    case AdFormat::Native:
      return 0.002;
  }
  return 0.0;
}

// Load and Show turn away formats that fail this test. Banners go through the banner methods and
// banner_ instead of slots_.
bool IsFullScreen(AdFormat format) {
  return format == AdFormat::AppOpen || format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

std::string LowerLabel(AdFormat format) {
  std::string label(AdFormatLabel(format));
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(label.begin(), label.end(), label.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return label;
}

}  // namespace

AdNetwork& AdNetwork::Instance() {
  if (AdNetwork* network = liveNetwork.get()) return *network;
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  engine::DontDestroyOnLoad(object);
  auto* network = object->AddComponent<AdNetwork>();
  // Awake builds the views too. The built_ flag makes whichever call comes second do nothing, so
  // the order of the two does not matter.
  network->BuildViews();
  liveNetwork = network;
  return *network;
}

AdNetwork* AdNetwork::Find() { return liveNetwork.get(); }

bool AdNetwork::IsCoveringGame() {
  AdNetwork* network = Find();
  return network && network->covering();
}

void AdNetwork::AdvanceCovered(double seconds) {
  AdNetwork* network = Find();
  if (!network || !network->covering()) return;
  // The world's time goes on behind the ad, as the engine's frames would move it.
  if (engine::WallClock::IsPinned()) engine::WallClock::Advance(seconds);
  // Only the countdowns run here. Their notifications stay queued until Update, so handlers do not
  // run while the ad covers the game.
  network->Tick(seconds);
  if (FullScreenAdView* view = network->view_.get()) view->Advance(seconds);
}

void AdNetwork::Awake() {
  // Registers a network that was not made through Instance. One that is already registered keeps
  // its place.
  if (!liveNetwork) liveNetwork = this;
  BuildViews();
}

void AdNetwork::BuildViews() {
  if (built_) return;
  built_ = true;
  engine::GameObject& root = *gameObject();
  root.transform().isRect = true;
  root.AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;

  engine::GameObject* banner = engine::GameObject::Create("Banner", &root);
  banner->transform().isRect = true;
  banner->AddComponent<engine::Image>()->color = {0.96f, 0.95f, 0.90f, 1.0f};
  engine::GameObject* label = engine::GameObject::Create("BannerLabel", banner);
  label->transform().isRect = true;
  label->transform().rect.anchorMin = {0.0f, 0.0f};
  label->transform().rect.anchorMax = {1.0f, 1.0f};
  label->transform().rect.sizeDelta = {0.0f, 0.0f};
  bannerLabel_ = label->AddComponent<engine::Text>();
  bannerLabel_->fontSize = 44.0f;
  bannerLabel_->color = {0.2f, 0.2f, 0.25f, 1.0f};
  banner->SetActive(false);
  bannerObject_ = banner;

  // Made after the banner so that it draws over it.
  view_ = FullScreenAdView::Build(root);
  view_->onCloseRequested = [this] { CloseFullScreenAd(); };
  view_->onClicked = [this] {
    if (!showing_) return;
    // Copies the ad's data now, because showing_ may be empty or hold another ad by the time the
    // notification is delivered.
    Showing shown = *showing_;
    Notify([this, shown] { events(shown.format).clicked.Raise(shown.adUnit, shown.info); });
  };
  view_->onRewardReached = [this] {
    if (!showing_) return;
    Showing shown = *showing_;
    Notify([this, shown] {
      events(shown.format).receivedReward.Raise(shown.adUnit, AdReward{"reward", 1}, shown.info);
    });
  };
}

void AdNetwork::Update() {
  // Ticking before delivery lets a countdown that ends in this frame be reported in the same
  // frame.
  Tick(engine::Time::unscaledDeltaTime());
  DeliverNotifications();
}

void AdNetwork::Notify(std::function<void()> notification) { notifications_.push_back(std::move(notification)); }

void AdNetwork::DeliverNotifications() {
  std::vector<std::function<void()>> due;
  // Handlers may call Load, Show and the like, which append to notifications_. Swapping the queue
  // out first keeps the loop's vector unchanged while it runs, and leaves anything newly queued
  // for the next Update.
  due.swap(notifications_);
  for (auto& notification : due) notification();
}

void AdNetwork::Tick(double seconds) {
  if (initializing_) {
    initRemaining_ -= seconds;
    if (initRemaining_ <= kTimeEpsilon) {
      initializing_ = false;
      std::vector<std::function<void()>> completions;
      completions.swap(initCompletions_);
      // The flag turns true only on delivery, right before sdkInitialized is raised, so a handler
      // of that event or a completion can call Load at once and not get kErrorNotInitialized.
      Notify([this, completions] {
        initialized_ = true;
        engine::Log::Debugf("{} initialised", kNetworkName);
        sdkInitialized.Raise();
        for (const auto& completion : completions) {
          if (completion) completion();
        }
      });
    }
  }
  // No handler runs inside this loop, since Notify only queues. That keeps slots_ from being
  // changed by a handler during the iteration.
  for (auto& [key, slot] : slots_) {
    if (slot.phase != Phase::Loading) continue;
    // With a latency of 1.0 and ticks of 0.25 seconds, the fourth tick brings this to 0 and
    // settles the load.
    slot.remaining -= seconds;
    if (slot.remaining > kTimeEpsilon) continue;
    AdFormat format = key.first;
    std::string adUnit = key.second;
    // The fill is rolled when the load ends, not when it is requested, so a fill rate changed in
    // the meantime counts for loads already in flight.
    if (AdSimulationSettings::RollFill()) {
      slot.phase = Phase::Loaded;
      AdInfo info = MakeInfo(format, adUnit, {});
      Notify([this, format, adUnit, info] { events(format).loaded.Raise(adUnit, info); });
    } else {
      // Back to Idle, so that another Load for this ad unit starts a new countdown. Full-screen
      // ads are not retried here, unlike the banner.
      slot.phase = Phase::Idle;
      Notify([this, format, adUnit] { events(format).loadFailed.Raise(adUnit, AdError{kErrorNoFill, "No fill"}); });
    }
  }
  TickBanner(seconds);
}

void AdNetwork::SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> advertisingIds) {
  std::string own = DeviceIdentifiers::AdvertisingId();
  // Each call decides afresh from its own list, so an earlier match does not carry over.
  testDevice_ = std::find(advertisingIds.begin(), advertisingIds.end(), own) != advertisingIds.end();
  if (testDevice_) engine::Log::Debugf("{}: this device shows test ads", kNetworkName);
}

void AdNetwork::InitializeSdk(const std::string& sdkKey, std::function<void()> completion) {
  if (initialized_) {
    // Queued even though start-up is over, so the completion does not run inside the caller's own
    // call.
    if (completion) Notify(std::move(completion));
    return;
  }
  // Stored before the check below, so a call made during start-up still gets its completion run.
  // An empty one is stored too and skipped on delivery.
  initCompletions_.push_back(std::move(completion));
  if (initializing_) return;
  if (sdkKey.empty()) engine::Log::Errorf("{} started without an SDK key", kNetworkName);
  initializing_ = true;
  initRemaining_ = AdSimulationSettings::Get().initDelaySeconds;
}

void AdNetwork::ShowMediationDebugger() { engine::Log::Debugf("{}: mediation debugger requested", kNetworkName); }
void AdNetwork::ShowCreativeDebugger() { engine::Log::Debugf("{}: creative debugger requested", kNetworkName); }

// Creates the format's events on first use. Map nodes do not move, so the reference stays valid
// when other formats are added later.
AdNetwork::FormatEvents& AdNetwork::events(AdFormat format) { return events_[format]; }

AdInfo AdNetwork::MakeInfo(AdFormat format, const std::string& adUnit, const std::string& placement) {
  AdInfo info;
  info.adUnitIdentifier = adUnit;
  info.format = std::string(AdFormatLabel(format));
  info.networkName = kNetworkName;
  info.networkPlacement = "sim-" + LowerLabel(format);
  info.placement = placement;
  // Each call uses up a creative number, starting at 1, including calls for a show that is then
  // refused.
  info.creativeIdentifier = "sim-creative-" + std::to_string(++creatives_);
  info.revenue = RevenueOf(format);
  return info;
}

void AdNetwork::Load(AdFormat format, const std::string& adUnit) {
  if (!IsFullScreen(format)) {
    engine::Log::Errorf("{}: {} ads are not loaded with Load", kNetworkName, AdFormatLabel(format));
    return;
  }
  // Refused requests are answered through the queue like real outcomes, and no slot is created or
  // changed. An empty ad unit is reported ahead of a missing start-up.
  if (adUnit.empty() || !initialized_) {
    AdError error =
        adUnit.empty() ? AdError{kErrorBadAdUnit, "No ad unit"} : AdError{kErrorNotInitialized, "SDK not initialised"};
    Notify([this, format, adUnit, error] { events(format).loadFailed.Raise(adUnit, error); });
    return;
  }
  // The first Load of a format and ad unit pair creates its slot here, in the Idle phase.
  Slot& slot = slots_[{format, adUnit}];
  if (slot.phase == Phase::Loading) return;
  // An ad is already waiting, so it is announced again without a new countdown or fill roll, and
  // the slot stays Loaded.
  if (slot.phase == Phase::Loaded) {
    AdInfo info = MakeInfo(format, adUnit, {});
    Notify([this, format, adUnit, info] { events(format).loaded.Raise(adUnit, info); });
    return;
  }
  slot.phase = Phase::Loading;
  slot.remaining = AdSimulationSettings::Get().latencySeconds;
}

bool AdNetwork::IsReady(AdFormat format, const std::string& adUnit) const {
  // Uses find rather than operator[], so a query creates no slot. The result can be true before
  // the loaded notification is raised, because Tick changes the phase and only queues the
  // notification.
  auto found = slots_.find({format, adUnit});
  return initialized_ && found != slots_.end() && found->second.phase == Phase::Loaded;
}

void AdNetwork::FailDisplay(AdFormat format, const std::string& adUnit, AdError error, const AdInfo& info) {
  engine::Log::Debugf("{}: {} ad {} could not be shown: {}", kNetworkName, AdFormatLabel(format), adUnit,
                      error.message);
  Notify([this, format, adUnit, error, info] { events(format).displayFailed.Raise(adUnit, error, info); });
}

void AdNetwork::Show(AdFormat format, const std::string& adUnit, const std::string& placement) {
  if (!IsFullScreen(format)) {
    engine::Log::Errorf("{}: {} ads are not shown with Show", kNetworkName, AdFormatLabel(format));
    return;
  }
  // Made before the checks because displayFailed carries the info too.
  AdInfo info = MakeInfo(format, adUnit, placement);
  // Readiness is checked first, so an ad that is not loaded gets kErrorNotReady even while another
  // ad is up.
  if (!IsReady(format, adUnit)) {
    FailDisplay(format, adUnit, {kErrorNotReady, "No ad loaded"}, info);
    return;
  }
  // This refusal comes before the slot is touched, so the ad stays Loaded and can be shown later.
  if (covering()) {
    FailDisplay(format, adUnit, {kErrorAlreadyShowing, "Another ad is on screen"}, info);
    return;
  }
  // Uses the ad up before the simulated display failure is considered, so a failed display also
  // needs a new Load. The slot exists, since IsReady has just found it.
  slots_[{format, adUnit}].phase = Phase::Idle;
  if (AdSimulationSettings::Get().displayFails) {
    FailDisplay(format, adUnit, {kErrorDisplayFailed, "Display failed"}, info);
    return;
  }
  OpenFullScreen(format, adUnit, info);
}

void AdNetwork::OpenFullScreen(AdFormat format, const std::string& adUnit, const AdInfo& info) {
  // Set before the pause is sent at the end, so covering() is already true for code that reacts to
  // the pause.
  showing_ = Showing{format, adUnit, info};
  // One snapshot supplies both times, so a change from another thread cannot mix old and new
  // values.
  AdSimulationSettings::Values settings = AdSimulationSettings::Get();
  FullScreenAdView::Showing look;
  look.format = format;
  look.networkName = kNetworkName;
  look.testAd = testDevice_;
  look.closableAfterSeconds = settings.closableAfterSeconds;
  look.rewardAfterSeconds = settings.rewardAfterSeconds;
  if (FullScreenAdView* view = view_.get()) view->Open(look);
  // One closure raises both events, which keeps displayed ahead of revenuePaid. Clicks, the reward
  // and hidden are queued later and so arrive after them.
  Notify([this, format, adUnit, info] {
    events(format).displayed.Raise(adUnit, info);
    events(format).revenuePaid.Raise(adUnit, info);
  });
  engine::Engine::Current().SendApplicationPause(true);
}

void AdNetwork::CloseFullScreenAd() {
  FullScreenAdView* view = view_.get();
  // Without a view there is no closing delay to wait for, so the ad can still be closed and the
  // game resumed.
  if (!showing_ || (view && !view->closable())) return;
  Showing shown = *showing_;
  // Cleared before the game is resumed, so covering() is already false when the pause ends. The
  // copy above keeps the data that hidden needs.
  showing_.reset();
  if (view) view->Hide();
  engine::Engine::Current().SendApplicationPause(false);
  Notify([this, shown] { events(shown.format).hidden.Raise(shown.adUnit, shown.info); });
}

void AdNetwork::CreateBanner(const std::string& adUnit, BannerPosition position) {
  // Creating the same ad unit again keeps the current banner with its load, extras and position;
  // the position passed in is ignored.
  if (banner_ && banner_->adUnit == adUnit) return;
  // Another ad unit replaces the banner entirely. The wanted flag starts as false again and the
  // extras are gone, so the caller has to set and show the new one.
  banner_ = Banner{};
  banner_->adUnit = adUnit;
  banner_->position = position;
  // The phase stays Idle on this path, so TickBanner does not retry it as it does after a load
  // without fill.
  if (adUnit.empty() || !initialized_) {
    AdError error =
        adUnit.empty() ? AdError{kErrorBadAdUnit, "No ad unit"} : AdError{kErrorNotInitialized, "SDK not initialised"};
    Notify([this, adUnit, error] { events(AdFormat::Banner).loadFailed.Raise(adUnit, error); });
  } else {
    banner_->phase = Phase::Loading;
    banner_->remaining = AdSimulationSettings::Get().latencySeconds;
  }
  RefreshBanner();
}

void AdNetwork::TickBanner(double seconds) {
  if (!banner_ || banner_->phase != Phase::Loading) return;
  banner_->remaining -= seconds;
  if (banner_->remaining > kTimeEpsilon) return;
  std::string adUnit = banner_->adUnit;
  if (AdSimulationSettings::RollFill()) {
    banner_->phase = Phase::Loaded;
    // A new load may earn revenue once. The loaded notification is queued before RefreshBanner can
    // queue revenuePaid, so handlers see them in that order.
    banner_->paidForLoad = false;
    AdInfo info = MakeInfo(AdFormat::Banner, adUnit, {});
    Notify([this, adUnit, info] { events(AdFormat::Banner).loaded.Raise(adUnit, info); });
    RefreshBanner();
  } else {
    // A banner keeps trying by itself, as the SDK's banners do.
    banner_->remaining = kBannerRetrySeconds;
    Notify([this, adUnit] { events(AdFormat::Banner).loadFailed.Raise(adUnit, AdError{kErrorNoFill, "No fill"}); });
  }
}

bool AdNetwork::BannerMatches(const std::string& adUnit, const char* operation) const {
  // A true result guarantees that banner_ holds a value, which is why the callers use it without a
  // check of their own.
  if (banner_ && banner_->adUnit == adUnit) return true;
  engine::Log::Errorf("{}: {} for banner {}, which was not created", kNetworkName, operation, adUnit);
  return false;
}

void AdNetwork::SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) {
  if (!BannerMatches(adUnit, "extra parameter")) return;
  banner_->extras[key] = value;
  RefreshBanner();
}

std::string AdNetwork::BannerExtraParameter(const std::string& key) const {
  if (!banner_) return {};
  auto found = banner_->extras.find(key);
  return found == banner_->extras.end() ? std::string() : found->second;
}

void AdNetwork::ShowBanner(const std::string& adUnit) {
  if (!BannerMatches(adUnit, "show")) return;
  // May be set while the banner is still loading; it then appears when TickBanner finishes the
  // load and refreshes.
  banner_->wanted = true;
  RefreshBanner();
}

void AdNetwork::HideBanner(const std::string& adUnit) {
  if (!BannerMatches(adUnit, "hide")) return;
  banner_->wanted = false;
  RefreshBanner();
}

void AdNetwork::DestroyBanner(const std::string& adUnit) {
  if (!BannerMatches(adUnit, "destroy")) return;
  banner_.reset();
  RefreshBanner();
}

bool AdNetwork::IsBannerVisible() const { return banner_ && banner_->wanted && banner_->phase == Phase::Loaded; }

engine::Rect AdNetwork::BannerScreenRect() const {
  if (!bannerObject_) return {};
  return engine::RectLayout::ScreenRect(*bannerObject_);
}

// Derives the banner object's look and visibility from the current state, so it can be called
// after any change, however often.
void AdNetwork::RefreshBanner() {
  engine::GameObject* object = bannerObject_.get();
  if (!object) return;
  // True only when banner_ holds a value, so the block below can use it freely.
  bool visible = IsBannerVisible();
  if (visible) {
    bool top = banner_->position == BannerPosition::TopCenter;
    float height = BannerExtraParameter("adaptive_banner") == "true" ? kAdaptiveBannerHeight : kBannerHeight;
    auto& rect = object->transform().rect;
    // Anchor and pivot share one point, which pins the banner's edge to the screen's. At the top
    // both are (0.5, 1) and it extends downwards; at the bottom both are (0.5, 0) and it extends
    // upwards.
    rect.anchorMin = {0.5f, top ? 1.0f : 0.0f};
    rect.anchorMax = rect.anchorMin;
    rect.pivot = rect.anchorMin;
    rect.anchoredPosition = {0.0f, 0.0f};
    rect.sizeDelta = {engine::RectLayout::canvasSize().x, height};
    if (bannerLabel_)
      bannerLabel_->text =
          testDevice_ ? "Test Ad  |  " + std::string(kNetworkName) + " banner" : std::string(kNetworkName) + " banner";
    // Revenue is paid once per load, when the banner first becomes visible. Showing, hiding and
    // showing it again after one load pays 0.0005 once.
    if (!banner_->paidForLoad) {
      banner_->paidForLoad = true;
      AdInfo info = MakeInfo(AdFormat::Banner, banner_->adUnit, {});
      std::string adUnit = banner_->adUnit;
      Notify([this, adUnit, info] { events(AdFormat::Banner).revenuePaid.Raise(adUnit, info); });
    }
  }
  // Comes last, so size, place and text are set before the banner appears.
  object->SetActive(visible);
}

void AdNetwork::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  FullScreenAdView* view = view_.get();
  inspector.Field("initialized", initialized_);
  inspector.Field("testDevice", testDevice_);
  inspector.Field("covering", covering());
  inspector.Field("format", showing_ ? std::string(AdFormatLabel(showing_->format)) : std::string());
  // The ad's timing lives in the view, so these fields fall back to 0 and false when there is
  // none.
  inspector.Field("adSeconds", view ? view->elapsedSeconds() : 0.0);
  inspector.Field("closable", view && view->closable());
  inspector.Field("rewardReached", view && view->rewardReached());
  inspector.Field("bannerVisible", IsBannerVisible());
}

}  // namespace platform
