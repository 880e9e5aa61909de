#pragma once

#include "engine/Component.h"

namespace engine {

class DrawContext;

// Something drawn in the world through the camera: sprites, figures, particles. Drawn
// by sorting layer, then order in layer, then hierarchy order.
class Renderer : public Component {
  ENGINE_COMPONENT(Renderer, Component)

 public:
  int sortingLayer = 0;
  int sortingOrder = 0;

  virtual void Draw(DrawContext& context) = 0;

  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
