#pragma once

// The inside of the physics world, shared by the sources of the physics components. Game
// code includes Physics.h, Rigidbody2D.h and the collider headers, never this one.

#include <vector>

#include <box2d/box2d.h>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics.h"

namespace engine {

// Box2D's recommended solver iterations per step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Transforms closer than this (world units, degrees) to what physics last wrote count as
// unmoved; reading a pose back through a parent chain is not bit-exact.
constexpr float kPoseTolerance = 1e-5f;

inline b2Vec2 ToBox2d(Vec2 value) { return {value.x, value.y}; }
inline Vec2 FromBox2d(b2Vec2 value) { return {value.x, value.y}; }
inline float ToRadians(float degrees) { return degrees * kDegreesToRadians; }
inline float ToDegrees(float radians) { return radians / kDegreesToRadians; }

Collider2D* ColliderOf(b2Fixture* fixture);

// One begin or end of a contact, recorded during the step and delivered after it.
struct ContactEvent {
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  bool begin = true;
  bool trigger = false;
  Vec2 point;
  Vec2 normal;  // from a towards b
  int pointCount = 0;
  Vec2 velocityA;
  Vec2 velocityB;
};

inline ContactEvent MakeContactEvent(Collider2D* a, Collider2D* b, bool begin, bool trigger) {
  ContactEvent event;
  event.a = a;
  event.b = b;
  event.begin = begin;
  event.trigger = trigger;
  return event;
}

// A touching pair whose Box2D contact our own change tore down (a body type switch, a
// rebuilt fixture). When Box2D finds the pair again within a step or two it is the same
// contact going on, not a new one; if it does not, the contact has ended.
struct SuspendedContact {
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  bool trigger = false;
  int stepsLeft = 2;
};

class ContactRecorder : public b2ContactListener {
 public:
  explicit ContactRecorder(PhysicsWorld::Impl& impl) : impl_(impl) {}
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  PhysicsWorld::Impl& impl_;
};

struct PhysicsWorld::Impl {
  Impl();

  // Remembers the touching contacts of body (or of one fixture of it) before a change
  // that tears them down.
  void SuspendTouching(b2Body& body, const b2Fixture* only = nullptr);
  // True when a beginning contact is a suspended one found again.
  bool ResumeSuspended(Collider2D* a, Collider2D* b, bool trigger);
  void ExpireSuspended();
  // A body moved by hand may now overlap sleeping bodies; they must notice it.
  void WakeOverlapping(b2Body& body);

  b2World world;
  ContactRecorder recorder;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> bodilessColliders;
  std::vector<ContactEvent> events;
  std::vector<SuspendedContact> suspended;
  // While above zero, Box2D's contact callbacks come from our own changes (a fixture
  // removed, a body switched), not from the simulation, and are not reported.
  int quietDepth = 0;
};

// Marks a block of our own changes to Box2D objects.
class QuietChanges {
 public:
  explicit QuietChanges(PhysicsWorld::Impl& impl) : impl_(impl) { ++impl_.quietDepth; }
  QuietChanges(const QuietChanges&) = delete;
  QuietChanges& operator=(const QuietChanges&) = delete;
  ~QuietChanges() { --impl_.quietDepth; }

 private:
  PhysicsWorld::Impl& impl_;
};

// The physics inside of the current engine.
PhysicsWorld::Impl& CurrentPhysics();

}  // namespace engine
