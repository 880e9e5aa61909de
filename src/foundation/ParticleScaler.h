#pragma once

#include "engine/Component.h"

// Sizes the UI particles of its object to the screen once, when it wakes.
class ParticleScaler : public engine::Component {
  ENGINE_COMPONENT(ParticleScaler, engine::Component)

 public:
  // Height of the screen in pixels; the presentation layer sets it when the window opens.
  static inline int screenHeightPixels = 1920;

  void Awake() override;
};
