#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Image;
class Inspector;
struct AsyncOperation;
}  // namespace engine

// The boot scene's own component: starts the menu music, waits for a working connection and
// (for a while) for the ads, then loads the game behind a progress bar of fixed length, with
// an optional ad at its end. A launch from the uninstall shortcut goes to "Uninstall" instead.
class LoadingScenceController : public engine::Component {
  ENGINE_COMPONENT(LoadingScenceController, engine::Component)

 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr float kAdsWaitSeconds = 10.0f;
  // The app-open ad may be asked for once this share of the animation is left.
  static constexpr float kAppOpenRemainingShare = 0.3f;
  static constexpr const char* kGameplayScene = "Gameplay";
  static constexpr const char* kUninstallScene = "Uninstall";

  enum class Phase { Starting, WaitingForInternet, WaitingForAds, Animating, WaitingForAd, Done };

  engine::Ref<engine::Image> loadingScenceBar;
  // Rides along the bar: a child of the bar anchored at its left edge.
  engine::Ref<engine::GameObject> loadingIcon;
  float timeLoading = 7.0f;

  // Per run of the sequence.
  float adsWaitRemaining = kAdsWaitSeconds;
  float remainingTime = 0.0f;
  bool showInterStart = false;
  bool appOpenRequested = false;
  Phase phase = Phase::Starting;

  void Start() override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine LoadingSequence();
  engine::Routine WaitForAds();
  void OpenUninstall();
  engine::Routine AnimateGameplayLoad();
  void FinishGameplayLoad();
  void SetProgress(float progress);
  float Progress() const;

  std::shared_ptr<engine::AsyncOperation> load_;
};
