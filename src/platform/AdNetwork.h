#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Rect.h"
#include "platform/AdEvent.h"
#include "platform/AdTypes.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {

class FullScreenAdView;

enum class BannerPosition { BottomCenter, TopCenter };

// The ad-mediation network's desktop stand-in. It lives on a persistent object with a
// canvas above everything else and behaves as the SDK does on a phone: it starts after a
// delay, loads ads that arrive or fail after a delay according to the fill rate, shows
// full-screen ads over the whole screen, pays revenue per impression and keeps a banner.
// AdSimulationSettings decide fill, delays and failures.
//
// Notifications are raised on the main thread from this component's Update, one frame or
// more after the call that caused them, never inside that call. While a full-screen ad
// is up the game is paused behind it as on a phone (OnApplicationPause(true) when it
// opens, false when it closes); the app's frame loop then advances the ad through
// AdvanceCovered instead of running game frames, and what the ad had to tell (displayed,
// revenue, reward, hidden) is raised once the game runs again.
class AdNetwork : public engine::Component {
  ENGINE_COMPONENT(AdNetwork, engine::Component)

 public:
  static constexpr const char* kObjectName = "AdNetwork";
  static constexpr const char* kNetworkName = "SimNetwork";
  static constexpr int kSortingOrder = 32000;
  static constexpr double kBannerRetrySeconds = 10.0;

  // Error codes of load and display failures.
  static constexpr int kErrorNoFill = 204;
  static constexpr int kErrorNotInitialized = -5;
  static constexpr int kErrorNotReady = -24;
  static constexpr int kErrorAlreadyShowing = -23;
  static constexpr int kErrorDisplayFailed = -4205;
  static constexpr int kErrorBadAdUnit = -1;

  struct FormatEvents {
    AdEvent<const std::string&, const AdInfo&> loaded;
    AdEvent<const std::string&, const AdError&> loadFailed;
    AdEvent<const std::string&, const AdInfo&> displayed;
    AdEvent<const std::string&, const AdError&, const AdInfo&> displayFailed;
    AdEvent<const std::string&, const AdInfo&> hidden;
    AdEvent<const std::string&, const AdInfo&> clicked;
    AdEvent<const std::string&, const AdInfo&> revenuePaid;
    // Rewarded ads only: the ad was watched long enough to pay its reward.
    AdEvent<const std::string&, const AdReward&, const AdInfo&> receivedReward;
  };

  // The live network, made on first use on a persistent object.
  static AdNetwork& Instance();
  // The live network, or null when none was made.
  static AdNetwork* Find();

  // The seam of the app's frame loop: while true the game's frames must not run; each
  // frame calls AdvanceCovered with the frame's time and draws.
  static bool IsCoveringGame();
  static void AdvanceCovered(double seconds);

  // Start-up. Test-device identifiers must be given before InitializeSdk.
  AdEvent<> sdkInitialized;
  void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> advertisingIds);
  // Raises sdkInitialized, then calls completion, after the settings' init delay; once
  // started, later calls only add their completion.
  void InitializeSdk(const std::string& sdkKey, std::function<void()> completion = {});
  bool IsInitialized() const { return initialized_; }
  // This device's advertising identifier is one of the test devices: every ad is labelled
  // "Test Ad".
  bool IsTestDevice() const { return testDevice_; }
  void ShowMediationDebugger();
  void ShowCreativeDebugger();

  FormatEvents& events(AdFormat format);

  // App-open, interstitial and rewarded ads. Each Load ends in exactly one loaded or
  // loadFailed notification (a Load while one is in flight joins it). Ads of different
  // formats never share a slot, even under the same ad unit.
  void Load(AdFormat format, const std::string& adUnit);
  bool IsReady(AdFormat format, const std::string& adUnit) const;
  // Shows a loaded ad, or answers displayFailed. A shown ad is used up.
  void Show(AdFormat format, const std::string& adUnit, const std::string& placement = {});
  // What the close button does; nothing when no ad is up or it may not be closed yet.
  void CloseFullScreenAd();

  // The banner: one at a time, loaded when created and shown while wanted and loaded.
  void CreateBanner(const std::string& adUnit, BannerPosition position = BannerPosition::BottomCenter);
  void SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value);
  void ShowBanner(const std::string& adUnit);
  void HideBanner(const std::string& adUnit);
  void DestroyBanner(const std::string& adUnit);
  bool IsBannerVisible() const;
  std::string BannerExtraParameter(const std::string& key) const;
  // Where the banner is on screen (window pixels, origin bottom-left).
  engine::Rect BannerScreenRect() const;

  bool covering() const { return showing_.has_value(); }
  FullScreenAdView* fullScreenView() const { return view_.get(); }

  void Awake() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  enum class Phase { Idle, Loading, Loaded };
  struct Slot {
    Phase phase = Phase::Idle;
    double remaining = 0.0;
  };
  struct Showing {
    AdFormat format;
    std::string adUnit;
    AdInfo info;
  };
  struct Banner {
    std::string adUnit;
    BannerPosition position = BannerPosition::BottomCenter;
    Phase phase = Phase::Idle;
    double remaining = 0.0;
    bool wanted = false;
    bool paidForLoad = false;
    std::map<std::string, std::string> extras;
  };

  void BuildViews();
  void Tick(double seconds);
  void TickBanner(double seconds);
  void DeliverNotifications();
  void Notify(std::function<void()> notification);
  AdInfo MakeInfo(AdFormat format, const std::string& adUnit, const std::string& placement);
  void FailDisplay(AdFormat format, const std::string& adUnit, AdError error, const AdInfo& info);
  void OpenFullScreen(AdFormat format, const std::string& adUnit, const AdInfo& info);
  void RefreshBanner();
  bool BannerMatches(const std::string& adUnit, const char* operation) const;

  bool initialized_ = false;
  bool initializing_ = false;
  double initRemaining_ = 0.0;
  std::vector<std::function<void()>> initCompletions_;
  bool testDevice_ = false;

  std::map<AdFormat, FormatEvents> events_;
  std::map<std::pair<AdFormat, std::string>, Slot> slots_;
  std::optional<Showing> showing_;
  std::optional<Banner> banner_;
  std::vector<std::function<void()>> notifications_;
  int creatives_ = 0;

  bool built_ = false;
  engine::Ref<FullScreenAdView> view_;
  engine::Ref<engine::GameObject> bannerObject_;
  engine::Ref<engine::Text> bannerLabel_;
};

}  // namespace platform
