/*
 * Flips a switch on click and keeps its graphic in step; state and graphic change before listeners
 * are told, and setting the same value tells nobody.
 */
#include "engine/Toggle.h"

#include "engine/Graphic.h"
#include "engine/Inspector.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::Click() {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Awake() {
  Selectable::Awake();
  // Brings the graphic in line with the starting state, without an event.
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) { Click(); }

void Toggle::ShowGraphic() {
  if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn_);
}

void Toggle::Inspect(Inspector& inspector) {
  Selectable::Inspect(inspector);
  inspector.Field("isOn", isOn_);
  inspector.Operation("Click", [this] { Click(); });
}

}  // namespace engine
