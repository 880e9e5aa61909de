/*
 * Gives world renderers a default that claims no opaque cover, and adds their sorting fields to
 * the inspector.
 */
#include "engine/Renderer.h"

#include "engine/Inspector.h"

namespace engine {

bool Renderer::CoversOpaquely(const DrawContext&, const Rect&) const { return false; }

void Renderer::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("sortingLayer", sortingLayer);
  inspector.Field("sortingOrder", sortingOrder);
}

}  // namespace engine
