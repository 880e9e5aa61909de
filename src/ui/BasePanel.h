#pragma once

#include "engine/Component.h"

// Base of every screen and popup: shown and hidden by activating its object.
class BasePanel : public engine::Component {
  ENGINE_COMPONENT(BasePanel, engine::Component)

 public:
  virtual void Show();
  virtual void Hide();
  // Shows the panel above its siblings.
  virtual void ForceShow();
  bool IsShowing() const;

  void Inspect(engine::Inspector& inspector) override;
};
