#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The store, where gold buys random items. For now it opens, closes and takes the back key like
// any panel.
class StorePanel : public BasePanel {
  ENGINE_COMPONENT(StorePanel, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
