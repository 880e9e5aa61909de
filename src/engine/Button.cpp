/*
 * Sends pointer clicks and the inspector's Click through one path, which runs no listener while
 * the button is not interactable.
 */
#include "engine/Button.h"

#include "engine/Inspector.h"

namespace engine {

void Button::Click() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Inspect(Inspector& inspector) {
  Selectable::Inspect(inspector);
  inspector.Operation("Click", [this] { Click(); });
}

}  // namespace engine
