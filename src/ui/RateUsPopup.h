#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The popup that asks for a rating. For now it opens, closes and takes the back key like any panel.
class RateUsPopup : public BasePanel {
  ENGINE_COMPONENT(RateUsPopup, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
