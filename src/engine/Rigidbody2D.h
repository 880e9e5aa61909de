#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;

namespace engine {

class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A physics body. The colliders on its object and on children without a body of their own
// give it its shape. The body exists while the component runs; settings made before that
// are applied when it is created. Angles are degrees, as on transforms.
class Rigidbody2D : public Component {
  ENGINE_COMPONENT(Rigidbody2D, Component)

 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // true makes the body kinematic, false dynamic.
  void SetIsKinematic(bool kinematic);

  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  // A body that is not simulated keeps its pose and takes no part in contacts.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // The body's world pose (its transform's before the body exists).
  Vec2 position() const;
  float rotation() const;

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void Inspect(Inspector& inspector) override;

 private:
  friend class Collider2D;
  friend class PhysicsWorld;

  void CreateBody();
  // Removes the body; colliders left on their own connect again unless the body goes away
  // for good.
  void DestroyBody(bool rehomeColliders);
  void AdoptColliders();
  void Attach(Collider2D& collider);
  void Detach(Collider2D& collider);
  void ApplyMass();
  void PullTransform();
  void PushTransform();
  void RememberTransform();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  Vec2 velocity_;
  float angularVelocity_ = 0.0f;
  float gravityScale_ = 1.0f;
  float mass_ = 1.0f;
  bool freezeRotation_ = false;
  bool simulated_ = true;

  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  Vec2 syncedPosition_;
  float syncedRotation_ = 0.0f;
};

}  // namespace engine
