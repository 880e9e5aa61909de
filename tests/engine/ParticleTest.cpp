/*
 * Checks particle effects on three levels: a bare ParticleEmitter, a ParticleSystem in the world,
 * and a UIParticle on a UI object. The emitter tests advance time with Run, which calls Simulate
 * directly, while the world effect goes through the whole engine and is judged by its pixels.
 * Times are chosen around the particles' lifetime, so that each check falls clearly before or
 * after they expire.
 */
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Screenshots.h"
#include "engine/UIParticle.h"

namespace drawing_test {
namespace {

class Particles : public DrawingFixture {
 protected:
  static void Run(engine::ParticleEmitter& emitter, float seconds) {
    // Adding 0.5 rounds to the nearest number of steps. A product that lands just below a whole
    // number, such as 5.9999 for 0.1 s, would otherwise lose a step.
    for (int step = 0; step < static_cast<int>(seconds * 60.0f + 0.5f); ++step) emitter.Simulate(1.0f / 60.0f);
  }
  void StepSeconds(float seconds) {
    for (int step = 0; step < static_cast<int>(seconds * 60.0f + 0.5f); ++step) engine.Step(1.0 / 60.0);
  }
};

TEST_F(Particles, BurstEmitsOnceThenEndsAndStaysQuiet) {
  engine::ParticleEmitter burst;
  burst.count = 30;
  burst.lifetime = 0.5f;
  burst.Play();
  EXPECT_EQ(burst.particles().size(), 30u);
  EXPECT_TRUE(burst.isPlaying());
  Run(burst, 0.1f);
  // Emitting and playing end at different times: at 0.1 s the burst has been sent out, but its
  // particles live until 0.5 s, and isPlaying stays true for that long.
  EXPECT_FALSE(burst.isEmitting());
  EXPECT_TRUE(burst.isPlaying());
  Run(burst, 0.5f);
  EXPECT_TRUE(burst.particles().empty());
  EXPECT_FALSE(burst.isPlaying());
  Run(burst, 2.0f);
  EXPECT_TRUE(burst.particles().empty());
}

TEST_F(Particles, LoopingBurstRepeatsUntilStopped) {
  engine::ParticleEmitter burst;
  burst.count = 10;
  burst.lifetime = 0.3f;
  burst.duration = 0.5f;
  burst.loop = true;
  burst.Play();
  // Bursts at 0, 0.5 and 1.0 s with a lifetime of 0.3 s: at 1.2 s the third is still visible,
  // whereas a single burst would be long gone.
  Run(burst, 1.2f);
  EXPECT_TRUE(burst.isEmitting());
  EXPECT_FALSE(burst.particles().empty());
  burst.Stop();
  Run(burst, 0.5f);
  EXPECT_FALSE(burst.isPlaying());
}

TEST_F(Particles, SparkleKeepsAboutItsCountAliveWhileLoopingAndStopEndsIt) {
  engine::ParticleEmitter sparkle;
  sparkle.preset = engine::ParticlePreset::Sparkle;
  sparkle.count = 20;
  sparkle.lifetime = 1.0f;
  sparkle.loop = true;
  sparkle.Play();
  EXPECT_TRUE(sparkle.particles().empty());
  // Three lifetimes give the sparkle, which starts empty, time to fill up to a steady number.
  Run(sparkle, 3.0f);
  EXPECT_GT(sparkle.particles().size(), 10u);
  EXPECT_LE(sparkle.particles().size(), 20u);
  for (const engine::Particle& particle : sparkle.particles()) EXPECT_LT(particle.position.Length(), 1.5f);
  sparkle.Stop();
  Run(sparkle, 1.1f);
  EXPECT_FALSE(sparkle.isPlaying());
  // Clear empties at once.
  sparkle.Play();
  Run(sparkle, 0.5f);
  sparkle.Clear();
  EXPECT_TRUE(sparkle.particles().empty());
}

TEST_F(Particles, GravityPullsDownAndSeededRunsRepeat) {
  auto positions = [](float gravity) {
    // The same seed gives both runs the same random start, so gravity is the one difference and
    // particles can be compared index by index. The lifetime of 2 s keeps them from expiring
    // within the 0.5 s.
    engine::Random::Seed(7);
    engine::ParticleEmitter burst;
    burst.gravity = gravity;
    burst.lifetime = 2.0f;
    burst.Play();
    Run(burst, 0.5f);
    std::vector<engine::Vec2> result;
    for (const engine::Particle& particle : burst.particles()) result.push_back(particle.position);
    return result;
  };
  std::vector<engine::Vec2> floating = positions(0.0f);
  std::vector<engine::Vec2> falling = positions(10.0f);
  ASSERT_EQ(floating.size(), falling.size());
  for (std::size_t index = 0; index < floating.size(); ++index) EXPECT_LT(falling[index].y, floating[index].y);
  EXPECT_EQ(positions(0.0f), floating);
}

TEST_F(Particles, WorldEffectPlaysWhenShownAndDrawsWhileAlive) {
  MakeCamera();
  auto* object = engine::GameObject::Create("Sparkles");
  // Inactive while the fields are set, since activation starts the effect and it should start with
  // these values.
  object->SetActive(false);
  auto* effect = object->AddComponent<engine::ParticleSystem>();
  effect->count = 40;
  effect->speed = 0.5f;
  effect->size = 0.4f;
  effect->lifetime = 0.4f;
  EXPECT_FALSE(effect->isPlaying());
  object->SetActive(true);
  EXPECT_TRUE(effect->isPlaying());
  engine.Step(1.0 / 60.0);
  int lit = 0;
  presentation->DrawFrame();
  // Samples 11 × 11 points around the centre of the screen and asks for more than 3 that are not
  // black, because the exact positions are random.
  for (int x = 230; x <= 310; x += 8) {
    for (int y = 440; y <= 520; y += 8) lit += !Near(PixelOfFrame(x, y), {0, 0, 0}) ? 1 : 0;
  }
  EXPECT_GT(lit, 3);
  std::filesystem::path folder = std::filesystem::path(CAPY_BINARY_DIR) / "figure-shots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(engine::Screenshots::Take(folder / "burst.png"));
  StepSeconds(0.6f);
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_TRUE(Near(PixelAt(270, 480), {0, 0, 0}));
}

TEST_F(Particles, UIEffectTakesItsScaleThroughTheScalableInterface) {
  auto* object = MakeUI("Gift");
  auto* effect = object->AddComponent<engine::UIParticle>();
  // Goes through the base type, as a caller that knows just the interface would. A negative scale
  // is ignored, and the earlier 240 stays.
  engine::ScalableParticles* scalable = effect;
  scalable->SetParticleScale(240.0f);
  EXPECT_FLOAT_EQ(effect->particleScale, 240.0f);
  scalable->SetParticleScale(-1.0f);
  EXPECT_FLOAT_EQ(effect->particleScale, 240.0f);
  EXPECT_FALSE(effect->raycastTarget);
  EXPECT_TRUE(effect->isPlaying());
}

}  // namespace
}  // namespace drawing_test
