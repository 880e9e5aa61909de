#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rect.h"

namespace engine {

class DrawContext;

// Something drawn on the canvas inside its object's rectangle. Graphics with
// raycastTarget are what the UI hit test finds.
class Graphic : public Component {
  ENGINE_COMPONENT(Graphic, Component)

 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // screen is the object's rectangle in screen pixels (origin bottom-left).
  virtual void Draw(DrawContext& context, const Rect& screen) = 0;

  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
