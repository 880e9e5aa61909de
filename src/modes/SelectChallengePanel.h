#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/Sprite.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}
class ChallengePanel;

// The challenge mode selector: one button per mode opens that mode's level path dressed in
// the mode's theme and block skin; closing it puts the player's own look back.
class SelectChallengePanel : public BasePanel {
  ENGINE_COMPONENT(SelectChallengePanel, BasePanel)

 public:
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> spaceMode;
  engine::Ref<engine::Button> crowMode;
  engine::Ref<engine::Button> ghostMode;
  engine::Ref<engine::Button> spikeMode;
  engine::Ref<engine::Button> oceanMode;
  // One background and one fountain picture per mode, index type - 1.
  std::vector<engine::Sprite> bgs;
  std::vector<engine::Sprite> fountains;
  engine::Ref<ChallengePanel> challengePanel;

  void Show() override;
  void ShowChallengePanel(int type);
  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
