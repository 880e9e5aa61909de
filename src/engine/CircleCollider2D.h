#pragma once

#include "engine/Collider2D.h"

namespace engine {

// A circle centred on the offset; the radius grows with the larger of the object's x and y
// scales.
class CircleCollider2D : public Collider2D {
  ENGINE_COMPONENT(CircleCollider2D, Collider2D)

 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

  void Inspect(Inspector& inspector) override;

 protected:
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& definition, const ShapePlacement& placement) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
