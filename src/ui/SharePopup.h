#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The share card popup. For now it opens, closes and takes the back key like any panel.
class SharePopup : public BasePanel {
  ENGINE_COMPONENT(SharePopup, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
