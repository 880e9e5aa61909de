#pragma once

#include "engine/Collider2D.h"
#include "engine/Math.h"

namespace engine {

// A rectangle of size (world units before the object's scale) centred on the offset.
class BoxCollider2D : public Collider2D {
  ENGINE_COMPONENT(BoxCollider2D, Collider2D)

 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

  void Inspect(Inspector& inspector) override;

 protected:
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& definition, const ShapePlacement& placement) const override;

 private:
  Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
