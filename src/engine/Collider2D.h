#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class GameObject;
class Rigidbody2D;

// Where a collider's shape sits on its body, in the body's frame: the centre, the angle
// (radians) and the size factor from the collider's world scale.
struct ShapePlacement {
  Vec2 center;
  float angle = 0.0f;
  Vec2 scale{1.0f, 1.0f};
};

// A shape that takes part in physics while its object is active and it is enabled. It
// belongs to the nearest Rigidbody2D on its object or a parent; without one it is a static
// shape that follows its transform. A trigger senses overlaps instead of colliding.
class Collider2D : public Component {
  ENGINE_COMPONENT(Collider2D, Component)

 public:
  ~Collider2D() override;

  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider belongs to; nullptr for a static collider without one.
  Rigidbody2D* attachedRigidbody() const { return attachedBody_; }
  // True while the collider takes part in physics.
  bool isConnected() const { return fixture_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void Inspect(Inspector& inspector) override;

 protected:
  // Rebuilds the shape after a change of its size.
  void Rebuild();
  virtual b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& definition, const ShapePlacement& placement) const = 0;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  void Connect();
  void Disconnect();
  // Creates this collider's fixture on body, placed relative to the body's transform.
  void CreateFixtureOn(b2Body& body, const Transform& bodyTransform);
  void DestroyFixture();
  Rigidbody2D* FindRunningBody() const;
  // Follows the transform when the collider has no body; rebuilds after a change of scale.
  void SyncStaticPose();
  void RebuildIfRescaled();
  // Connected, enabled and not on its way out.
  bool IsLive() const;
  // May connect now: enabled, on a wholly active object that is not being destroyed.
  bool CanConnect() const;

  Vec2 offset_;
  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;

  b2Fixture* fixture_ = nullptr;
  b2Body* ownBody_ = nullptr;
  Rigidbody2D* attachedBody_ = nullptr;
  Vec3 builtScale_;
  Vec2 syncedPosition_;
  float syncedRotation_ = 0.0f;
};

}  // namespace engine
