/*
 * Creates, moves, ages and draws the particles of one effect. Play starts a pass, and each
 * Simulate call first advances the living particles, then removes expired ones, then emits new
 * ones, so a new particle is first drawn at age zero. A burst releases its particles at once,
 * while a sparkle carries fractions of a particle from step to step in owed_.
 */
#include "engine/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/FigureCanvas.h"
#include "engine/Random.h"

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;
// However a preset is set up, one effect keeps at most this many particles.
constexpr int kMaxParticles = 2000;

}  // namespace

void ParticleEmitter::Play() {
  emitting_ = true;
  emitTime_ = 0.0f;
  owed_ = 0.0f;
  if (preset == ParticlePreset::Burst) Emit(count);
}

void ParticleEmitter::Stop() { emitting_ = false; }

void ParticleEmitter::Clear() { particles_.clear(); }

float ParticleEmitter::BurstPeriod() const { return std::max({duration, lifetime, 0.05f}); }

void ParticleEmitter::Emit(int howMany) {
  // Particles beyond the free room are dropped, not postponed. A zero or negative request emits
  // nothing.
  int room = kMaxParticles - static_cast<int>(particles_.size());
  for (int index = 0; index < std::min(howMany, room); ++index) EmitOne();
}

void ParticleEmitter::EmitOne() {
  Particle particle;
  particle.lifetime = std::max(0.01f, lifetime * Random::Range(0.7f, 1.0f));
  particle.size = size * Random::Range(0.6f, 1.0f);
  particle.phase = Random::Range(0.0f, kTau);
  particle.color = Lerp(startColor, otherColor, Random::Value());
  float angle = Random::Range(0.0f, kTau);
  Vec2 direction{std::cos(angle), std::sin(angle)};
  if (preset == ParticlePreset::Burst) {
    particle.velocity = direction * (speed * Random::Range(0.5f, 1.0f));
  } else {
    // The square root spreads twinkles evenly over the disc. A plain random radius would crowd the
    // middle: half of all points would lie within half the radius, which covers only a quarter of
    // the area.
    particle.position = direction * (radius * std::sqrt(Random::Value()));
    particle.velocity = Vec2{0.0f, speed * 0.1f} + direction * (speed * 0.05f);
  }
  particles_.push_back(particle);
}

void ParticleEmitter::Simulate(float seconds) {
  // A NaN or infinite step would spoil every position for good, so it is ignored like a paused
  // one.
  if (!std::isfinite(seconds) || seconds <= 0.0f) return;
  for (Particle& particle : particles_) {
    particle.age += seconds;
    particle.velocity.y -= gravity * seconds;
    particle.position += particle.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
  if (!emitting_) return;
  float before = emitTime_;
  emitTime_ += seconds;
  if (preset == ParticlePreset::Burst) {
    // Play already released the only burst, so emission ends at the first step.
    if (!loop) {
      emitting_ = false;
      return;
    }
    float period = BurstPeriod();
    // Counts the period borders crossed in this step: with a period of 1, going from 0.9 to 1.1
    // gives 1 - 0 = 1 burst. The loop below caps a long step at four.
    int bursts = static_cast<int>(std::floor(emitTime_ / period)) - static_cast<int>(std::floor(before / period));
    for (int burst = 0; burst < std::min(bursts, 4); ++burst) Emit(count);
    return;
  }
  // Without looping, only time before duration counts: a 0.3 s step from 0.9 with duration 1 emits
  // for 0.1 s.
  float emitting = loop ? seconds : std::max(0.0f, std::min(emitTime_, duration) - before);
  // count / lifetime particles per second keep about count alive. With 24 and 0.8 that is 30 per
  // second, so a 0.016 s step owes 0.48 and the third step releases the first particle.
  owed_ += emitting * static_cast<float>(std::max(count, 0)) / std::max(lifetime, 0.01f);
  int due = static_cast<int>(std::min(owed_, static_cast<float>(kMaxParticles)));
  owed_ -= static_cast<float>(due);
  Emit(due);
  if (!loop && emitTime_ >= duration) emitting_ = false;
}

void ParticleEmitter::DrawParticles(DrawContext& context, const Affine& toScreen, Color tint) {
  FigureCanvas canvas(context, toScreen);
  canvas.tint = tint;
  for (const Particle& particle : particles_) {
    float life = particle.age / particle.lifetime;
    float fade = 1.0f - life * life;
    // A burst particle shrinks to half its size; a twinkle pulses between 0.1 and 1.0 of it,
    // offset by its own phase.
    float scale = preset == ParticlePreset::Burst ? 1.0f - 0.5f * life
                                                  : 0.55f + 0.45f * std::sin(particle.phase + particle.age * 9.0f);
    float radius = particle.size * 0.5f * scale;
    Color color{particle.color.r, particle.color.g, particle.color.b, particle.color.a * fade};
    if (shape == ParticleShape::Dot) {
      canvas.Circle(particle.position, radius, color);
      continue;
    }
    Vec2 at = particle.position;
    float thin = radius * 0.2f;
    canvas.Polygon(
        {at + Vec2{0.0f, radius}, at + Vec2{thin, thin}, at + Vec2{radius, 0.0f}, at + Vec2{thin, -thin},
         at + Vec2{0.0f, -radius}, at + Vec2{-thin, -thin}, at + Vec2{-radius, 0.0f}, at + Vec2{-thin, thin}},
        color);
  }
}

}  // namespace engine
