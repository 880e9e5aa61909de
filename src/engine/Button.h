#pragma once

#include "engine/Clickable.h"
#include "engine/Selectable.h"
#include "engine/UIEvent.h"

namespace engine {

// A tap target: a click (press and release on it without a drag) runs onClick's
// listeners in order. Non-interactable buttons take the press but do nothing.
class Button : public Selectable, public Clickable {
  ENGINE_COMPONENT(Button, Selectable)

 public:
  UIEvent<> onClick;

  bool IsInteractable() const override { return Selectable::IsInteractable(); }
  // Runs the listeners as a tap would, if the button is interactable.
  void Click() override;

  void OnPointerClick(const PointerEventData& event) override;
  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
