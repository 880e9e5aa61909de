#pragma once

#include "engine/Component.h"
#include "engine/Rect.h"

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
  // Whether drawing it now paints every pixel of the screen rectangle area opaquely, so
  // that nothing drawn there before it can show.
  virtual bool CoversOpaquely(const DrawContext& context, const Rect& area) const;

  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
