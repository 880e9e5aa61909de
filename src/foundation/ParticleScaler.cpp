#include "foundation/ParticleScaler.h"

#include "engine/GameObject.h"
#include "engine/ScalableParticles.h"

void ParticleScaler::Awake() {
  auto* particles = dynamic_cast<engine::ScalableParticles*>(gameObject()->GetComponentByTypeName("UIParticle"));
  if (!particles) return;
  // Integer division on purpose: 1920 pixels give a scale of exactly 240.
  particles->SetParticleScale(static_cast<float>(screenHeightPixels / 8));
}
