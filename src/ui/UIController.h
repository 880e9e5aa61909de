#pragma once

#include "engine/Object.h"
#include "foundation/Singleton.h"

namespace engine {
class GameObject;
}
class FailPopup;
class RewardPanel;
class TransitionPanel;
class WinPanel;

// Holds the screens and popups of the "Gameplay" scene that other parts of the game open.
class UIController : public Singleton<UIController> {
  ENGINE_COMPONENT(UIController, Singleton<UIController>)

 public:
  // The "tap to play" sign shown for a moment when a run starts.
  engine::Ref<engine::GameObject> startIcon;
  // The notice shown for 3 s before a mid-run interstitial.
  engine::Ref<engine::GameObject> warningAd;
  engine::Ref<FailPopup> failPopup;
  engine::Ref<WinPanel> winPanel;
  engine::Ref<RewardPanel> rewardPanel;
  engine::Ref<TransitionPanel> transitionPanel;

  void Inspect(engine::Inspector& inspector) override;
};
