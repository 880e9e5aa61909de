#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The panel shown when a challenge run crosses its finish line. For now it opens, closes and
// takes the back key like any panel.
class WinPanel : public BasePanel {
  ENGINE_COMPONENT(WinPanel, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
