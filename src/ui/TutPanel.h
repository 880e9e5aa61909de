#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class SkeletonGraphic;
}

// The tutorial overlay: a hand that shows the hold; any press dismisses it.
class TutPanel : public BasePanel {
  ENGINE_COMPONENT(TutPanel, BasePanel)

 public:
  engine::Ref<engine::SkeletonGraphic> anim;

  void Show() override;

  void Awake() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  // The press that opened the overlay must not close it in the same frame.
  long shownFrame_ = -1;
};
