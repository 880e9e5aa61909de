#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The seasonal event screen with its goals. For now it opens, closes and takes the back key like
// any panel.
class EventPanel : public BasePanel {
  ENGINE_COMPONENT(EventPanel, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
