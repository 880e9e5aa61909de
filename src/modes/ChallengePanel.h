#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Tween.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class SkeletonGraphic;
class Text;
}  // namespace engine
class PageSwiper;

// The level path of one challenge mode: a row of numbered steps centred on the level to play,
// the milestone rewards with a mark on each one collected, a preview capybara that hops to
// the next step after a won level, and the start button that sends it into the run.
class ChallengePanel : public BasePanel {
  ENGINE_COMPONENT(ChallengePanel, BasePanel)

 public:
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kHiddenY = -750.0f;
  static constexpr float kShownY = 444.0f;
  static constexpr float kStepGap = 100.0f;
  static constexpr float kSmallStepScale = 0.7f;
  static constexpr float kCameraDrop = 7.0f;

  engine::Ref<PageSwiper> pageItem;
  engine::Ref<engine::GameObject> panelHolder;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::GameObject> holder;
  engine::PrefabPtr step;
  float stepSize = 300.0f;
  engine::Ref<engine::SkeletonGraphic> capy;
  engine::Ref<engine::SkeletonGraphic> acc;
  engine::Ref<engine::SkeletonGraphic> tool;
  engine::Ref<engine::GameObject> cover;
  engine::Ref<engine::InputField> input;
  engine::Ref<engine::Button> customStartButton;
  engine::Ref<engine::GameObject> rewardHolder;
  std::vector<engine::Ref<engine::GameObject>> collectedRewards;
  std::vector<engine::Ref<engine::Image>> rewardIcons;
  int type = 0;
  int id = 0;
  engine::Tween tw;
  // The mode's name over the path, and each mode's step colour (index type - 1).
  engine::Ref<engine::Text> title;
  std::vector<engine::Color> stepColors;

  // The steps of the path shown now, level 1 first.
  std::vector<engine::Ref<engine::GameObject>> steps;

  void Show(int type);
  void Hide() override;
  void Init();
  void OnBtnCloseClicked();
  void OnStartClicked();
  void OnCustomStartClicked();
  // Where the holder stands so that step `centred` (1-based) is in the middle.
  float PathX(int levelCount, int centred) const;

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  bool hopping_ = false;

  void DressPreview();
  void ShowMilestones();
  void BuildSteps(int levelCount, int progress);
  void Hop(engine::GameObject* previous, engine::GameObject* target, float targetX);
  void LandHop(engine::Ref<engine::GameObject> target);
  void JumpIntoRun(int level, bool withReward);
  void StartLevel(int level, bool withReward);
  void ClearSteps();
};
