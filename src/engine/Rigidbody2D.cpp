/*
 * Keeps a Box2D body in step with a component and its transform. Settings are stored in members
 * and also passed to the body while there is one; CreateBody applies the stored ones when the
 * component is enabled. Colliders come and go through Attach and Detach, which work out the mass
 * again. PullTransform carries a moved transform into the body and PushTransform carries the
 * body's pose back, and both remember the pose so that the next pull reacts to later changes
 * alone.
 */
#include "engine/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/PhysicsInternal.h"

namespace engine {
namespace {

// Box2D wants a positive mass for a dynamic body.
constexpr float kMinimumMass = 0.0001f;

b2BodyType ToBox2dType(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  // DestroyBody goes through the current physics world, so it runs only while there is an engine.
  // The colliders are not connected again, as the body is going for good.
  if (body_ && Engine::HasCurrent()) DestroyBody(false);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (!body_) return;
  PhysicsWorld::Impl& physics = CurrentPhysics();
  // Switching tears down the body's contacts; the touching ones are the same contacts
  // going on, so they are not reported again when Box2D finds them anew.
  physics.SuspendTouching(*body_);
  {
    QuietChanges quiet(physics);
    body_->SetType(ToBox2dType(type));
  }
  // Box2D works out the mass from the shapes again when the type changes, which would lose the set
  // mass.
  ApplyMass();
  physics.WakeOverlapping(*body_);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

// The simulation changes the body's velocity, not velocity_, so the body is asked whenever it
// exists.
Vec2 Rigidbody2D::velocity() const { return body_ ? FromBox2d(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(ToBox2d(velocity));
}

float Rigidbody2D::angularVelocity() const { return body_ ? ToDegrees(body_->GetAngularVelocity()) : angularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(ToRadians(degreesPerSecond));
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  // A sleeping body is not moved by gravity, so without this a new scale would show no effect
  // until something else woke it.
  body_->SetAwake(true);
}

void Rigidbody2D::SetMass(float mass) {
  // Zero and negative masses become kMinimumMass.
  mass_ = std::max(kMinimumMass, mass);
  ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);
  // Changing the fixed rotation makes Box2D reset the mass data, so the set mass is put back.
  ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated_ == simulated) return;
  simulated_ = simulated;
  if (!body_) return;
  QuietChanges quiet(CurrentPhysics());
  body_->SetEnabled(simulated);
}

Vec2 Rigidbody2D::position() const { return body_ ? FromBox2d(body_->GetPosition()) : transform().position().xy(); }

float Rigidbody2D::rotation() const { return body_ ? ToDegrees(body_->GetAngle()) : transform().rotation(); }

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  // Unlike a velocity, a force given before the body exists is dropped, not kept for later.
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  // An impulse changes the velocity at once; a force is gathered and acts over the next step. Both
  // wake the body.
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(ToBox2d(force), true);
  } else {
    body_->ApplyForceToCenter(ToBox2d(force), true);
  }
}

bool Rigidbody2D::IsSleeping() const { return body_ && bodyType_ != RigidbodyType2D::Static && !body_->IsAwake(); }

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::OnEnable() {
  // The body has to exist before colliders are adopted, since Attach builds their fixtures on it.
  CreateBody();
  AdoptColliders();
  CurrentPhysics().WakeOverlapping(*body_);
}

void Rigidbody2D::OnDisable() {
  // A body that comes back starts at rest, like a new one.
  velocity_ = {};
  angularVelocity_ = 0.0f;
  DestroyBody(true);
}

void Rigidbody2D::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("bodyType", bodyType_);
  inspector.Field("velocity", velocity());
  inspector.Field("angularVelocity", angularVelocity());
  inspector.Field("gravityScale", gravityScale_);
  inspector.Field("mass", mass_);
  inspector.Field("freezeRotation", freezeRotation_);
  inspector.Field("simulated", simulated_);
}

void Rigidbody2D::CreateBody() {
  PhysicsWorld::Impl& physics = CurrentPhysics();
  b2BodyDef definition;
  definition.type = ToBox2dType(bodyType_);
  definition.position = ToBox2d(transform().position().xy());
  definition.angle = ToRadians(transform().rotation());
  if (bodyType_ != RigidbodyType2D::Static) {
    definition.linearVelocity = ToBox2d(velocity_);
    definition.angularVelocity = ToRadians(angularVelocity_);
  }
  definition.gravityScale = gravityScale_;
  definition.fixedRotation = freezeRotation_;
  definition.enabled = simulated_;
  body_ = physics.world.CreateBody(&definition);
  // Remembers the pose the body was made with, so that the first PullTransform does not take it
  // for a move.
  RememberTransform();
  physics.bodies.push_back(this);
  ApplyMass();
}

void Rigidbody2D::DestroyBody(bool rehomeColliders) {
  PhysicsWorld::Impl& physics = CurrentPhysics();
  // The list is taken out first because it is needed again once the body is gone.
  std::vector<Collider2D*> colliders = std::move(colliders_);
  colliders_.clear();
  {
    QuietChanges quiet(physics);
    for (Collider2D* collider : colliders) {
      // Destroying the body frees its fixtures too, so the colliders drop their pointers
      // beforehand.
      collider->fixture_ = nullptr;
      collider->attachedBody_ = nullptr;
    }
    physics.world.DestroyBody(body_);
    body_ = nullptr;
  }
  std::erase(physics.bodies, this);
  if (!rehomeColliders) return;
  // Colliders that stay on become static, or join a body further up.
  for (Collider2D* collider : colliders) {
    // By now body_ is null and this component is off the physics list, so the colliders connect
    // with the old body fully gone.
    if (collider->CanConnect()) collider->Connect();
  }
}

void Rigidbody2D::AdoptColliders() {
  for (Collider2D* collider : gameObject()->GetComponentsInChildren<Collider2D>()) {
    if (!collider->isConnected() || collider->attachedBody_ == this) continue;
    // A collider that belongs to another running body, such as one nearer to it, stays there.
    if (collider->FindRunningBody() != this) continue;
    // Lets go of the old connection first, so the collider does not keep a fixture there as well.
    collider->Disconnect();
    collider->Connect();
  }
}

void Rigidbody2D::Attach(Collider2D& collider) {
  collider.attachedBody_ = this;
  collider.CreateFixtureOn(*body_, transform());
  colliders_.push_back(&collider);
  // The mass is worked out after the fixture is made, as its shape changes the centre and the
  // inertia.
  ApplyMass();
  body_->SetAwake(true);
  CurrentPhysics().WakeOverlapping(*body_);
}

void Rigidbody2D::Detach(Collider2D& collider) {
  collider.DestroyFixture();
  collider.attachedBody_ = nullptr;
  std::erase(colliders_, &collider);
  ApplyMass();
}

// Box2D derives mass, centre and inertia from the shapes, and then the mass is replaced by mass_.
// The inertia is given about the body's origin, so the share due to the centre's distance is taken
// off before scaling and added back for the new mass. With mass 2, inertia 5 and the centre 1
// away, a set mass of 4 gives (5 - 2) * 2 + 4 = 10.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  // Keep the shape's distribution of mass, scaled to the body's set mass.
  float leverSquared = b2Dot(data.center, data.center);
  float centralInertia = data.I - data.mass * leverSquared;
  float factor = data.mass > 0.0f ? mass_ / data.mass : 1.0f;
  data.mass = mass_;
  data.I = centralInertia > 0.0f ? centralInertia * factor + mass_ * leverSquared : 0.0f;
  body_->SetMassData(&data);
}

void Rigidbody2D::PullTransform() {
  // Walks a copy, so the loop stays valid if a rebuild changes colliders_.
  std::vector<Collider2D*> colliders = colliders_;
  for (Collider2D* collider : colliders) collider->RebuildIfRescaled();
  Vec2 position = transform().position().xy();
  float rotation = transform().rotation();
  // Compares with the remembered pose, not the body's, so what the simulation did is not mistaken
  // for a move of the transform. The tolerance absorbs rounding.
  bool unmoved = std::abs(position.x - syncedPosition_.x) <= kPoseTolerance &&
                 std::abs(position.y - syncedPosition_.y) <= kPoseTolerance &&
                 std::abs(rotation - syncedRotation_) <= kPoseTolerance;
  if (unmoved) return;
  body_->SetTransform(ToBox2d(position), ToRadians(rotation));
  body_->SetAwake(true);
  RememberTransform();
  CurrentPhysics().WakeOverlapping(*body_);
}

void Rigidbody2D::PushTransform() {
  if (!body_->IsEnabled()) return;
  b2Vec2 position = body_->GetPosition();
  Transform& own = transform();
  // Box2D has no depth, so the transform keeps its own z.
  own.SetPosition({position.x, position.y, own.position().z});
  own.SetRotation(ToDegrees(body_->GetAngle()));
  // Reads the pose back from the transform, so the next pull compares with the very values it will
  // see.
  RememberTransform();
}

void Rigidbody2D::RememberTransform() {
  syncedPosition_ = transform().position().xy();
  syncedRotation_ = transform().rotation();
}

}  // namespace engine
