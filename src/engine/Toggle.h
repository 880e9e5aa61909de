#pragma once

#include "engine/Clickable.h"
#include "engine/Object.h"
#include "engine/Selectable.h"
#include "engine/UIEvent.h"

namespace engine {

class Graphic;

// An on/off switch: a click flips it and tells onValueChanged the new state. graphic (a
// check mark, say) is shown exactly while it is on.
class Toggle : public Selectable, public Clickable {
  ENGINE_COMPONENT(Toggle, Selectable)

 public:
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  bool IsInteractable() const override { return Selectable::IsInteractable(); }
  void Click() override;

  void Awake() override;
  void OnPointerClick(const PointerEventData& event) override;
  void Inspect(Inspector& inspector) override;

 private:
  void ShowGraphic();

  bool isOn_ = true;
};

}  // namespace engine
