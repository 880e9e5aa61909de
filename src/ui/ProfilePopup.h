#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The profile popup with the nickname. For now it opens, closes and takes the back key like any
// panel.
class ProfilePopup : public BasePanel {
  ENGINE_COMPONENT(ProfilePopup, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
