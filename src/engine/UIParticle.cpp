/*
 * Runs a particle emitter as a canvas graphic: enabling may start it, Update steps it by scaled or
 * unscaled time, and Draw maps its particles to pixels around the rectangle's centre.
 */
#include "engine/UIParticle.h"

#include <cmath>

#include "engine/FigureCanvas.h"
#include "engine/Inspector.h"
#include "engine/RectLayout.h"
#include "engine/Time.h"

namespace engine {

void UIParticle::SetParticleScale(float scale) {
  // A NaN, infinite, zero or negative scale is ignored and the earlier one stays.
  if (std::isfinite(scale) && scale > 0.0f) particleScale = scale;
}

void UIParticle::OnEnable() {
  if (playOnAwake) Play();
}

void UIParticle::Update() { Simulate(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void UIParticle::Draw(DrawContext& context, const Rect& screen) {
  if (particles().empty()) return;
  // At particleScale 100 and a canvas scale of 0.5, one particle unit covers 50 pixels.
  float pixels = particleScale * RectLayout::canvasScale();
  DrawParticles(context, Affine::Translate(screen.center()).Then(Affine::Scale({pixels, pixels})), color);
}

void UIParticle::Inspect(Inspector& inspector) {
  Graphic::Inspect(inspector);
  inspector.Field("isPlaying", isPlaying());
  inspector.Field("particleScale", particleScale);
  inspector.Operation("Play", [this] { Play(); });
  inspector.Operation("Stop", [this] { Stop(); });
}

}  // namespace engine
