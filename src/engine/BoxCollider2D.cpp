/*
 * Gives a box collider its Box2D shape. A changed size goes through the base class's Rebuild,
 * which calls back into CreateFixture with the placement in the body's frame.
 */
#include "engine/BoxCollider2D.h"

#include <algorithm>

#include "engine/Inspector.h"
#include "engine/PhysicsInternal.h"

namespace engine {
namespace {

// Box2D needs some area; a flat box keeps a sliver of thickness.
constexpr float kMinimumHalfExtent = 0.005f;

}  // namespace

void BoxCollider2D::SetSize(Vec2 size) {
  if (size_ == size) return;
  size_ = size;
  Rebuild();
}

void BoxCollider2D::Inspect(Inspector& inspector) {
  Collider2D::Inspect(inspector);
  inspector.Field("size", size_);
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, b2FixtureDef& definition, const ShapePlacement& placement) const {
  // SetAsBox takes half extents: size 2 at scale 1.5 gives 1.5, and size 0 gives 0.005.
  float halfWidth = std::max(kMinimumHalfExtent, 0.5f * size_.x * placement.scale.x);
  float halfHeight = std::max(kMinimumHalfExtent, 0.5f * size_.y * placement.scale.y);
  b2PolygonShape shape;
  shape.SetAsBox(halfWidth, halfHeight, ToBox2d(placement.center), placement.angle);
  // A local shape is enough, because Box2D clones it when it creates the fixture.
  definition.shape = &shape;
  return body.CreateFixture(&definition);
}

}  // namespace engine
