#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Image;
}

// Scrolls a repeating pattern: the texture offset moves by axis every frame, by the same
// amount whatever the frame time. The pattern picture repeats every tileSize canvas units
// and is one repeat larger than the frame that shows it, so shifting it by the offset's
// share of a repeat slides the pattern without a seam.
class PatternMoving : public engine::Component {
  ENGINE_COMPONENT(PatternMoving, engine::Component)

 public:
  engine::Ref<engine::Image> bg;
  engine::Vec2 axis;
  // Canvas length of one repeat of the pattern, across and up; 0 where it does not move.
  engine::Vec2 tileSize;
  // The pattern's texture offset, kept within [0, 1).
  engine::Vec2 offset;

  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  // Where the picture stands at offset 0.
  std::optional<engine::Vec2> restPosition_;
};
