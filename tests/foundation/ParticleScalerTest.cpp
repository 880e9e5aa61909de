/*
 * Checks that adding a scaler to an object sets the scale of the particles on it from a static
 * screen height, using a whole-number division by eight. The particle component is added before
 * the scaler, and the scale is read straight afterwards without stepping a frame.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScalableParticles.h"
#include "foundation/ParticleScaler.h"

namespace {

// Records the scale handed to it through the ScalableParticles interface. It starts at 1, which no
// case expects, so an untouched scale fails the test.
class UIParticle : public engine::Component, public engine::ScalableParticles {
  ENGINE_COMPONENT(UIParticle, engine::Component)

 public:
  float scale = 1.0f;
  void SetParticleScale(float newScale) override { scale = newScale; }
};

struct HeightCase {
  int screenHeight;
  float expectedScale;
};

void PrintTo(const HeightCase& height, std::ostream* out) { *out << height.screenHeight << " pixels"; }

class ParticleScalerTest : public ::testing::TestWithParam<HeightCase> {
 protected:
  // The height is static and outlives the test, so it is put back to keep one case from changing
  // the next.
  void TearDown() override { ParticleScaler::screenHeightPixels = 1920; }

  engine::Engine engine;
};

TEST_P(ParticleScalerTest, ScaleIsAnEighthOfTheScreenHeightRoundedDown) {
  ParticleScaler::screenHeightPixels = GetParam().screenHeight;
  engine::GameObject* sparkle = engine::GameObject::Create("Sparkle");
  UIParticle* particles = sparkle->AddComponent<UIParticle>();

  sparkle->AddComponent<ParticleScaler>();

  EXPECT_EQ(particles->scale, GetParam().expectedScale);
}

// 1001 / 8 is 125.125 and 1007 / 8 is 125.875. Both must give 125, which rules out rounding to the
// nearest, and 7 must give 0.
INSTANTIATE_TEST_SUITE_P(Heights, ParticleScalerTest,
                         ::testing::Values(HeightCase{1920, 240.0f}, HeightCase{1001, 125.0f}, HeightCase{1007, 125.0f},
                                           HeightCase{7, 0.0f}),
                         [](const auto& info) { return std::to_string(info.param.screenHeight); });

TEST(ParticleScalerWithoutParticlesTest, ObjectWithoutParticlesIsLeftAlone) {
  engine::Engine engine;
  engine::GameObject* plain = engine::GameObject::Create("Plain");

  EXPECT_NE(plain->AddComponent<ParticleScaler>(), nullptr);
  // The one component is the scaler itself, so it did not add particles of its own.
  EXPECT_EQ(plain->components().size(), 1u);
}

}  // namespace
