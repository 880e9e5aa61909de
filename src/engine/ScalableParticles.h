#pragma once

namespace engine {

// A particle renderer whose particle size follows the screen it is drawn on.
class ScalableParticles {
 public:
  virtual ~ScalableParticles() = default;
  virtual void SetParticleScale(float scale) = 0;
};

}  // namespace engine
