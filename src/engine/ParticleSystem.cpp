/*
 * Makes the shared emitter a world component: enabling it may start a pass, each update simulates
 * on scaled or unscaled time, and drawing maps particle units to the screen through the object's
 * transform.
 */
#include "engine/ParticleSystem.h"

#include "engine/DrawContext.h"
#include "engine/FigureCanvas.h"
#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Draw(DrawContext& context) {
  if (particles().empty()) return;
  Vec3 scale = transform().lossyScale();
  // Particle units follow the object's scale: at scale 2 and 100 pixels per unit, one unit covers
  // 200 pixels. Moving the object also moves particles already in the air.
  Affine toScreen = Affine::Translate(context.WorldToScreen(transform().position().xy()))
                        .Then(Affine::Rotate(transform().rotation()))
                        .Then(Affine::Scale(Vec2{scale.x, scale.y} * context.pixelsPerUnit()));
  DrawParticles(context, toScreen, tint);
}

void ParticleSystem::Inspect(Inspector& inspector) {
  Renderer::Inspect(inspector);
  inspector.Field("isPlaying", isPlaying());
  inspector.Field("particleCount", static_cast<int>(particles().size()));
  inspector.Operation("Play", [this] { Play(); });
  inspector.Operation("Stop", [this] { Stop(); });
}

}  // namespace engine
