/*
 * Passes the base component's fields first, then the layout overrides; nothing is clamped here, so
 * a negative size goes to the inspector as it is.
 */
#include "engine/LayoutElement.h"

#include "engine/Inspector.h"

namespace engine {

void LayoutElement::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("ignoreLayout", ignoreLayout);
  inspector.Field("minWidth", minWidth);
  inspector.Field("minHeight", minHeight);
  inspector.Field("preferredWidth", preferredWidth);
  inspector.Field("preferredHeight", preferredHeight);
  inspector.Field("flexibleWidth", flexibleWidth);
  inspector.Field("flexibleHeight", flexibleHeight);
}

}  // namespace engine
