#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The level path of one challenge mode. For now it opens, closes and takes the back key like any
// panel.
class ChallengePanel : public BasePanel {
  ENGINE_COMPONENT(ChallengePanel, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
