#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class SkeletonGraphic;
class Text;
}  // namespace engine

// The age question asked before the home screen when the ad policy wants it. The game's
// two main layers are hidden while it is up; confirming records once and for all that the
// question was answered (the age itself is not kept) and may let an interstitial through.
class AgePanel : public BasePanel {
  ENGINE_COMPONENT(AgePanel, BasePanel)

 public:
  static constexpr int kStartAge = 18;
  static constexpr float kWalkInSeconds = 3.0f;

  engine::Ref<engine::GameObject> mainCanvas;
  engine::Ref<engine::GameObject> capyHouseCanvas;
  engine::Ref<engine::SkeletonGraphic> capy;
  engine::Ref<engine::Text> ageText;
  engine::Ref<engine::Button> increaseBtn;
  engine::Ref<engine::Button> decreaseBtn;
  engine::Ref<engine::Button> confirmBtn;
  int minAge = 9;
  int maxAge = 100;
  int age = kStartAge;

  void Show() override;
  void Hide() override;
  void ChangeAge(bool increase);
  void UpdateAgeText();
  void OnConfirm();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void HideLayers();
  void RestoreLayers();
  void WalkCapyIn();

  // What the two layers showed before the gate hid them: the house layer is only up while
  // the player is in the house, so the gate gives each back as it found it.
  bool mainWasActive_ = true;
  bool houseWasActive_ = false;
  bool layersHidden_ = false;
};
