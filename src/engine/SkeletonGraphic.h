#pragma once

#include "engine/Graphic.h"
#include "engine/SkeletonFigure.h"

namespace engine {

// A figure on the canvas, fitted into its object's rectangle (whole, centred). Not a hit
// target unless raycastTarget is set.
class SkeletonGraphic : public Graphic, public SkeletonFigure {
  ENGINE_COMPONENT(SkeletonGraphic, Graphic)

 public:
  SkeletonGraphic() { raycastTarget = false; }

  void Awake() override;
  void Update() override;
  void Draw(DrawContext& context, const Rect& screen) override;
  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
