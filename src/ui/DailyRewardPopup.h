#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/Prefab.h"
#include "ui/BasePanel.h"
#include "ui/DailyReward.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The list of daily login gifts, opened from the home screen: every gift in catalogue order
// with its progress, and the skins that wait to be taken for a rewarded ad.
class DailyRewardPopup : public BasePanel {
  ENGINE_COMPONENT(DailyRewardPopup, BasePanel)

 public:
  engine::PrefabPtr rewardPrefab;
  engine::Ref<engine::GameObject> rewardParent;
  engine::Ref<engine::Button> confirmBtn;
  std::vector<engine::Ref<DailyReward>> dailyRewards;
  bool isFirstTimeInit = true;

  void Show() override;
  void Hide() override;

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void BuildList();
  void RefreshList();
};
