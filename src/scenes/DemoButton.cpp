/*
 * Adds the button's two fields to what the base class reports.
 */
#include "scenes/DemoButton.h"

#include "engine/Inspector.h"

void DemoButton::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("interactable", interactable);
  inspector.Field("presses", presses);
}
