/*
 * Ties a collider's life in the scene to a Box2D fixture. Enabling it attaches it to the nearest
 * running Rigidbody2D on its object or an ancestor, or else gives it a static body of its own;
 * disabling undoes whichever was done. Fixtures are replaced rather than edited, so a changed
 * property or scale goes through Rebuild. A non-null fixture_ means connected, and ownBody_ is
 * used only without an attached body.
 */
#include "engine/Collider2D.h"

#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/PhysicsInternal.h"
#include "engine/Rigidbody2D.h"

namespace engine {
namespace {

bool InDestroyedObject(const GameObject* object) {
  for (; object; object = object->parent()) {
    if (object->IsDestroyPending()) return true;
  }
  return false;
}

// activeInHierarchy of a child lags behind while its parent is being switched off.
bool WholeChainActive(const GameObject* object) {
  for (; object; object = object->parent()) {
    if (!object->activeSelf()) return false;
  }
  return true;
}

// Compares each axis by itself, so rounding noise in a pose does not count as movement.
bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) <= kPoseTolerance && std::abs(a.y - b.y) <= kPoseTolerance; }

}  // namespace

Collider2D::~Collider2D() {
  // Disconnecting needs the current physics, so it is skipped once no engine is current.
  if (fixture_ && Engine::HasCurrent()) Disconnect();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  // Without a fixture Rebuild does nothing; the stored value is then used when the collider next
  // connects.
  Rebuild();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  Rebuild();
}

void Collider2D::SetFriction(float friction) {
  if (friction_ == friction) return;
  friction_ = friction;
  Rebuild();
}

void Collider2D::SetBounciness(float bounciness) {
  if (bounciness_ == bounciness) return;
  bounciness_ = bounciness;
  Rebuild();
}

void Collider2D::OnEnable() { Connect(); }
void Collider2D::OnDisable() { Disconnect(); }

void Collider2D::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("offset", offset_);
  inspector.Field("isTrigger", isTrigger_);
  inspector.Field("friction", friction_);
  inspector.Field("bounciness", bounciness_);
}

// Tells whether an existing fixture should count now. Pending destruction of the object or an
// ancestor already rules it out, although the fixture may still be in the world.
bool Collider2D::IsLive() const {
  return fixture_ && isActiveAndEnabled() && !IsDestroyPending() && !InDestroyedObject(gameObject()) &&
         (!attachedBody_ || attachedBody_->simulated());
}

bool Collider2D::CanConnect() const {
  return isActiveAndEnabled() && !IsDestroyPending() && !InDestroyedObject(gameObject()) &&
         WholeChainActive(gameObject());
}

// The nearest body wins, starting with the collider's own object. Rigidbodies that have no Box2D
// body yet are passed over.
Rigidbody2D* Collider2D::FindRunningBody() const {
  for (GameObject* object = gameObject(); object; object = object->parent()) {
    for (Rigidbody2D* body : object->GetComponents<Rigidbody2D>()) {
      if (body->body_) return body;
    }
  }
  return nullptr;
}

void Collider2D::Connect() {
  if (fixture_) return;
  if (Rigidbody2D* body = FindRunningBody()) {
    body->Attach(*this);
    return;
  }
  PhysicsWorld::Impl& physics = CurrentPhysics();
  b2BodyDef definition;
  definition.type = b2_staticBody;
  definition.position = ToBox2d(transform().position().xy());
  definition.angle = ToRadians(transform().rotation());
  ownBody_ = physics.world.CreateBody(&definition);
  CreateFixtureOn(*ownBody_, transform());
  // Remembers the pose the body was made with, which SyncStaticPose later compares against.
  syncedPosition_ = transform().position().xy();
  syncedRotation_ = transform().rotation();
  physics.bodilessColliders.push_back(this);
  physics.WakeOverlapping(*ownBody_);
}

void Collider2D::Disconnect() {
  if (!fixture_) return;
  if (attachedBody_) {
    attachedBody_->Detach(*this);
    return;
  }
  PhysicsWorld::Impl& physics = CurrentPhysics();
  QuietChanges quiet(physics);
  physics.world.DestroyBody(ownBody_);
  // Destroying the body has already freed its fixture, so both pointers are just cleared.
  ownBody_ = nullptr;
  fixture_ = nullptr;
  std::erase(physics.bodilessColliders, this);
}

void Collider2D::CreateFixtureOn(b2Body& body, const Transform& bodyTransform) {
  builtScale_ = transform().lossyScale();
  Vec2 worldCenter = transform().TransformPoint(Vec3(offset_)).xy();
  float bodyAngle = ToRadians(bodyTransform.rotation());
  b2Vec2 fromBody = ToBox2d(worldCenter - bodyTransform.position().xy());
  ShapePlacement placement;
  // Turns the world offset back by the body's angle to get body coordinates. With the body at (1,
  // 0) turned 90 degrees and the collider's centre at (1, 2), the offset (0, 2) becomes (2, 0).
  placement.center = FromBox2d(b2MulT(b2Rot(bodyAngle), fromBody));
  placement.angle = ToRadians(transform().rotation()) - bodyAngle;
  // A mirrored object has a negative scale, while shapes need positive extents.
  placement.scale = {std::abs(builtScale_.x), std::abs(builtScale_.y)};

  b2FixtureDef definition;
  definition.isSensor = isTrigger_;
  definition.friction = friction_;
  definition.restitution = bounciness_;
  // Triggers add no mass; the body's mass is set as a whole anyway.
  definition.density = isTrigger_ ? 0.0f : 1.0f;
  // Leads from a Box2D fixture back to its collider.
  definition.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  fixture_ = CreateFixture(body, definition, placement);
}

void Collider2D::DestroyFixture() {
  if (!fixture_) return;
  QuietChanges quiet(CurrentPhysics());
  fixture_->GetBody()->DestroyFixture(fixture_);
  fixture_ = nullptr;
}

void Collider2D::Rebuild() {
  if (!fixture_) return;
  PhysicsWorld::Impl& physics = CurrentPhysics();
  // Taken before DestroyFixture clears fixture_, as the same body receives the new fixture.
  b2Body& body = *fixture_->GetBody();
  physics.SuspendTouching(body, fixture_);
  DestroyFixture();
  CreateFixtureOn(body, attachedBody_ ? attachedBody_->transform() : transform());
  // Box2D recomputes a body's mass from its fixtures when they change, so the rigidbody's own mass
  // has to be set again.
  if (attachedBody_) attachedBody_->ApplyMass();
  // A sleeping body would not react to its new shape until something else woke it.
  if (body.GetType() != b2_staticBody) body.SetAwake(true);
  physics.WakeOverlapping(body);
}

void Collider2D::RebuildIfRescaled() {
  if (transform().lossyScale() != builtScale_) Rebuild();
}

void Collider2D::SyncStaticPose() {
  RebuildIfRescaled();
  Vec2 position = transform().position().xy();
  float rotation = transform().rotation();
  // Compares with the last pose sent to Box2D, not the last frame's, so a slow drift adds up until
  // it passes the tolerance and is sent.
  if (Near(position, syncedPosition_) && std::abs(rotation - syncedRotation_) <= kPoseTolerance) return;
  // Moves the body and keeps its fixture, since the fixture is placed relative to the body.
  ownBody_->SetTransform(ToBox2d(position), ToRadians(rotation));
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  CurrentPhysics().WakeOverlapping(*ownBody_);
}

}  // namespace engine
