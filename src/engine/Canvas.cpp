/*
 * Shows the canvas's sorting order in the inspector after the base fields.
 */
#include "engine/Canvas.h"

#include "engine/Inspector.h"

namespace engine {

void Canvas::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("sortingOrder", sortingOrder);
}

}  // namespace engine
