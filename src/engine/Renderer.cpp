#include "engine/Renderer.h"

#include "engine/Inspector.h"

namespace engine {

void Renderer::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("sortingLayer", sortingLayer);
  inspector.Field("sortingOrder", sortingOrder);
}

}  // namespace engine
