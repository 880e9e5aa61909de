#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The age question asked before personalised ads. For now it opens, closes and takes the back
// key like any panel.
class AgePanel : public BasePanel {
  ENGINE_COMPONENT(AgePanel, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
