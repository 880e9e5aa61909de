#pragma once

#include "engine/Component.h"

// The popup that opens when the capybara has been caught. It shows itself; the continue
// offer, the countdown and leaving the run belong to the run-end screens.
class FailPopup : public engine::Component {
  ENGINE_COMPONENT(FailPopup, engine::Component)

 public:
  virtual void Show();
  virtual void Hide();
  bool IsShowing() const;

  void Inspect(engine::Inspector& inspector) override;
};
