#pragma once

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/SkeletonFigure.h"

namespace engine {

// A figure in the world, drawn at its object's position, rotation and scale (a negative
// x scale mirrors it); its description gives its size in world units and its pivot.
class SkeletonAnimation : public Renderer, public SkeletonFigure {
  ENGINE_COMPONENT(SkeletonAnimation, Renderer)

 public:
  Color color = Color::White();

  void Awake() override;
  void Update() override;
  void Draw(DrawContext& context) override;
  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
