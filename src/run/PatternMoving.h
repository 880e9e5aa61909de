#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Image;
}

// Scrolls a repeating pattern: the texture offset moves by axis every frame, by the same
// amount whatever the frame time.
class PatternMoving : public engine::Component {
  ENGINE_COMPONENT(PatternMoving, engine::Component)

 public:
  engine::Ref<engine::Image> bg;
  engine::Vec2 axis;
  // The pattern's texture offset, kept within [0, 1).
  engine::Vec2 offset;

  void Update() override;
  void Inspect(engine::Inspector& inspector) override;
};
