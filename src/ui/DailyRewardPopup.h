#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The list of daily login gifts. For now it opens, closes and takes the back key like any panel.
class DailyRewardPopup : public BasePanel {
  ENGINE_COMPONENT(DailyRewardPopup, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
