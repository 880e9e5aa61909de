#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The challenge mode selector. For now it opens, closes and takes the back key like any panel.
class SelectChallengePanel : public BasePanel {
  ENGINE_COMPONENT(SelectChallengePanel, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
