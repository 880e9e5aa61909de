/*
 * Gives a circle collider its Box2D shape. A changed radius goes through the base class's Rebuild,
 * which calls CreateFixture with the placement in the body's frame.
 */
#include "engine/CircleCollider2D.h"

#include <algorithm>

#include "engine/Inspector.h"
#include "engine/PhysicsInternal.h"

namespace engine {
namespace {

constexpr float kMinimumRadius = 0.005f;

}  // namespace

void CircleCollider2D::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  Rebuild();
}

void CircleCollider2D::Inspect(Inspector& inspector) {
  Collider2D::Inspect(inspector);
  inspector.Field("radius", radius_);
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, b2FixtureDef& definition,
                                           const ShapePlacement& placement) const {
  b2CircleShape shape;
  shape.m_p = ToBox2d(placement.center);
  // A circle cannot stretch, so the larger scale wins: radius 0.5 at scale 2 by 3 gives 1.5. Zero
  // or negative results become 0.005.
  shape.m_radius = std::max(kMinimumRadius, radius_ * std::max(placement.scale.x, placement.scale.y));
  definition.shape = &shape;
  return body.CreateFixture(&definition);
}

}  // namespace engine
