#pragma once

#include "engine/Math.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"

namespace engine {

// A particle effect in the world: particle units are world units around the object's
// position (scaled with it). Plays when its object becomes active if playOnAwake.
class ParticleSystem : public Renderer, public ParticleEmitter {
  ENGINE_COMPONENT(ParticleSystem, Renderer)

 public:
  Color tint = Color::White();

  void OnEnable() override;
  void Update() override;
  void Draw(DrawContext& context) override;
  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
