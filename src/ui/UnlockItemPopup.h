#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The popup that presents a newly taken item. For now it opens, closes and takes the back key
// like any panel.
class UnlockItemPopup : public BasePanel {
  ENGINE_COMPONENT(UnlockItemPopup, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
