#pragma once

#include <memory>

#include "engine/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// The 2D physics world of the engine. The engine steps it once per fixed step and then
// hands the contacts of that step to both objects' components, so contact handlers may
// change bodies, colliders and objects freely.
//
// Before a step every registered body (and every collider without a body) is moved to its
// transform if the transform, or a parent, was moved since physics last wrote it; after
// the step dynamic and kinematic bodies write their pose back to their transforms.
class PhysicsWorld {
 public:
  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  // World units per second squared; (0, -9.81) by default.
  void SetGravity(Vec2 gravity);
  Vec2 gravity() const;

  void Step(float seconds);
  // Hands the contacts collected during the last step to both objects' components.
  void DeliverContacts();

  // The world's inside, shared with the physics components' sources only.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  void PullTransforms();
  void PushTransforms();

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
