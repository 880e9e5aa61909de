#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

class DrawContext;
struct Affine;

enum class ParticlePreset {
  Burst,    // all particles at once, flying out from the middle
  Sparkle,  // a steady trickle of twinkles over an area
};

enum class ParticleShape { Dot, Star };

struct Particle {
  Vec2 position;
  Vec2 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.1f;
  float phase = 0.0f;
  Color color;
};

// A simple emitter shared by the world and UI particle effects. Positions are in the
// effect's own units around its middle; draws come from the engine's one random generator,
// so a seeded run repeats.
class ParticleEmitter {
 public:
  ParticlePreset preset = ParticlePreset::Burst;
  ParticleShape shape = ParticleShape::Star;
  // Each particle takes a colour between startColor and otherColor.
  Color startColor{1.0f, 0.85f, 0.3f, 1.0f};
  Color otherColor{1.0f, 1.0f, 1.0f, 1.0f};
  int count = 24;         // burst: particles per burst; sparkle: particles alive at once
  float lifetime = 0.8f;  // seconds a particle lives
  float speed = 3.0f;     // units per second
  float gravity = 0.0f;   // units per second², pulling down
  float size = 0.15f;     // units
  float radius = 1.0f;    // sparkle: the area twinkles appear in
  float duration = 1.0f;  // seconds one pass emits (a looping burst repeats at this pace)
  bool loop = false;
  bool playOnAwake = true;
  bool unscaledTime = false;

  void Play();
  // Stops emitting; particles in the air live out their lifetime.
  void Stop();
  // Removes every particle (emission goes on if playing).
  void Clear();
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void Simulate(float seconds);

 protected:
  void DrawParticles(DrawContext& context, const Affine& toScreen, Color tint);

 private:
  void Emit(int howMany);
  void EmitOne();
  float BurstPeriod() const;

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitTime_ = 0.0f;
  float owed_ = 0.0f;
};

}  // namespace engine
