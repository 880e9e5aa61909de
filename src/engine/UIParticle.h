#pragma once

#include "engine/Graphic.h"
#include "engine/ParticleEmitter.h"
#include "engine/ScalableParticles.h"

namespace engine {

// A particle effect on the canvas, around the middle of its object's rectangle: one
// particle unit is particleScale canvas units. Not a hit target.
class UIParticle : public Graphic, public ParticleEmitter, public ScalableParticles {
  ENGINE_COMPONENT(UIParticle, Graphic)

 public:
  UIParticle() { raycastTarget = false; }

  float particleScale = 100.0f;

  void SetParticleScale(float scale) override;
  void OnEnable() override;
  void Update() override;
  void Draw(DrawContext& context, const Rect& screen) override;
  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
