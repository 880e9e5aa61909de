/*
 * Shows a graphic's colour and raycast flag in the inspector, after the base component's fields.
 */
#include "engine/Graphic.h"

#include "engine/Inspector.h"

namespace engine {

void Graphic::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("color", color);
  inspector.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
