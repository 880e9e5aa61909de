#pragma once

#include "engine/Clickable.h"
#include "engine/Component.h"

// A stand-in button for driver scenes: counts its presses.
class DemoButton : public engine::Component, public engine::Clickable {
  ENGINE_COMPONENT(DemoButton, engine::Component)

 public:
  bool interactable = true;
  int presses = 0;

  bool IsInteractable() const override { return interactable; }
  void Click() override { ++presses; }
  void Inspect(engine::Inspector& inspector) override;
};
