#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "platform/AdTypes.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {

// The full-screen ad on screen: it covers the whole canvas, counts down until it may be
// closed (and, for a rewarded ad, until the reward), and shows the close button named
// adCloseButton once closing is allowed. It runs on its own clock, advanced by the ad
// network while the game's frames stand still; the pointer reaches its buttons through
// the UI event system, which it runs itself then.
class FullScreenAdView : public engine::Component {
  ENGINE_COMPONENT(FullScreenAdView, engine::Component)

 public:
  static constexpr const char* kObjectName = "FullScreenAd";
  static constexpr const char* kCloseButtonName = "adCloseButton";

  struct Showing {
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    bool testAd = false;
    double closableAfterSeconds = 5.0;
    double rewardAfterSeconds = 5.0;
  };

  std::function<void()> onRewardReached;
  std::function<void()> onClicked;
  std::function<void()> onCloseRequested;

  // Makes the view, hidden, as a child of a UI object that spans the canvas.
  static FullScreenAdView* Build(engine::GameObject& parent);

  void Open(const Showing& showing);
  // One frame of the ad: latches and routes the pointer, then moves the ad's clock on.
  void Advance(double seconds);
  void Hide();

  bool isOpen() const { return open_; }
  double elapsedSeconds() const { return elapsed_; }
  bool closable() const { return open_ && elapsed_ + 1e-9 >= showing_.closableAfterSeconds; }
  bool rewardReached() const { return rewardReached_; }
  std::string countdownText() const;

  void Inspect(engine::Inspector& inspector) override;

 private:
  void Refresh();
  std::string TitleText() const;

  Showing showing_;
  bool open_ = false;
  double elapsed_ = 0.0;
  bool rewardReached_ = false;
  engine::Ref<engine::Text> label_;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::GameObject> closeButton_;
};

}  // namespace platform
