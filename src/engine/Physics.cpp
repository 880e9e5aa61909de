/*
 * Steps the Box2D world and turns its contact callbacks into component messages. Step brings
 * bodies to their transforms, runs Box2D, expires held contacts and writes poses back. Meanwhile
 * the recorder only queues events, because Box2D does not allow the world to be changed inside its
 * callbacks. DeliverContacts then empties the queue and calls the handlers. Touching pairs torn
 * down by the engine's own changes wait in the suspended list, so a pair found again soon causes
 * no false exit and enter.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <utility>

#include "engine/Collider2D.h"
#include "engine/Collision2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PhysicsInternal.h"
#include "engine/Rigidbody2D.h"

namespace engine {
namespace {

constexpr Vec2 kDefaultGravity{0.0f, -9.81f};

// The order of the two colliders does not matter, since Box2D may report the same pair the other
// way round when it finds it again.
bool SamePair(const SuspendedContact& held, Collider2D* a, Collider2D* b) {
  Collider2D* heldA = held.a.get();
  Collider2D* heldB = held.b.get();
  return (heldA == a && heldB == b) || (heldA == b && heldB == a);
}

void FillContactGeometry(b2Contact& contact, ContactEvent& event) {
  b2Body* bodyA = contact.GetFixtureA()->GetBody();
  b2Body* bodyB = contact.GetFixtureB()->GetBody();
  event.velocityA = FromBox2d(bodyA->GetLinearVelocity());
  event.velocityB = FromBox2d(bodyB->GetLinearVelocity());
  // Triggers and ended contacts keep only the bodies' linear velocities; their point and normal
  // stay zero.
  if (event.trigger || !event.begin) return;
  int count = contact.GetManifold()->pointCount;
  event.pointCount = count;
  if (count == 0) return;
  b2WorldManifold manifold;
  contact.GetWorldManifold(&manifold);
  b2Vec2 sum(0.0f, 0.0f);
  for (int index = 0; index < count; ++index) sum += manifold.points[index];
  // The contact point is the average of the manifold points: a box resting on points at x 1 and x
  // 3 reports x 2.
  event.point = FromBox2d(sum) / static_cast<float>(count);
  event.normal = FromBox2d(manifold.normal);
  // Velocity at the contact point includes spin, which the linear velocity set above leaves out.
  event.velocityA = FromBox2d(bodyA->GetLinearVelocityFromWorldPoint(ToBox2d(event.point)));
  event.velocityB = FromBox2d(bodyB->GetLinearVelocityFromWorldPoint(ToBox2d(event.point)));
}

// The components that hear about a collider's contacts: those of its object and, for a
// collider on a child of its body, those of the body's object too.
std::vector<Ref<Component>> Listeners(const Collider2D& collider) {
  // Holds Refs rather than raw pointers, because a handler may destroy components that are still
  // waiting for their turn.
  std::vector<Ref<Component>> listeners;
  auto addAll = [&](GameObject* object) {
    for (const auto& component : object->components()) listeners.emplace_back(component.get());
  };
  addAll(collider.gameObject());
  Rigidbody2D* body = collider.attachedRigidbody();
  if (body && body->gameObject() != collider.gameObject()) addAll(body->gameObject());
  return listeners;
}

template <typename Hook>
void Notify(const Collider2D& collider, Hook hook) {
  for (Ref<Component>& listener : Listeners(collider)) {
    Component* alive = listener.get();
    // Checked again just before each call: an earlier handler may have disabled or destroyed this
    // listener.
    if (alive && alive->isActiveAndEnabled() && !alive->IsDestroyPending()) hook(*alive);
  }
}

Collision2D SeenFrom(Collider2D& own, Collider2D& other, const ContactEvent& event, bool ownIsA) {
  Collision2D collision;
  collision.gameObject = other.gameObject();
  collision.collider = &other;
  collision.otherCollider = &own;
  collision.rigidbody = other.attachedRigidbody();
  collision.otherRigidbody = own.attachedRigidbody();
  Vec2 ownVelocity = ownIsA ? event.velocityA : event.velocityB;
  Vec2 otherVelocity = ownIsA ? event.velocityB : event.velocityA;
  // Velocity of the other collider as seen from its own side: with own at (2, 0) and other at (-1,
  // 0) it is (-3, 0).
  collision.relativeVelocity = otherVelocity - ownVelocity;
  collision.point = event.point;
  // The recorded normal points from a to b. Each side gets it pointing from the other collider
  // towards itself, so a receives it negated.
  collision.normal = ownIsA ? -event.normal : event.normal;
  collision.contactCount = event.pointCount;
  return collision;
}

void DeliverSolid(Collider2D& a, Collider2D& b, const ContactEvent& event) {
  // Both views are built before the first handler runs, so a's handlers cannot alter what b is
  // told.
  Collision2D seenByA = SeenFrom(a, b, event, true);
  Collision2D seenByB = SeenFrom(b, a, event, false);
  if (event.begin) {
    Notify(a, [&](Component& component) { component.OnCollisionEnter2D(seenByA); });
    Notify(b, [&](Component& component) { component.OnCollisionEnter2D(seenByB); });
  } else {
    Notify(a, [&](Component& component) { component.OnCollisionExit2D(seenByA); });
    Notify(b, [&](Component& component) { component.OnCollisionExit2D(seenByB); });
  }
}

void DeliverTrigger(Collider2D& a, Collider2D& b, bool begin) {
  if (begin) {
    Notify(a, [&](Component& component) { component.OnTriggerEnter2D(b); });
    Notify(b, [&](Component& component) { component.OnTriggerEnter2D(a); });
  } else {
    Notify(a, [&](Component& component) { component.OnTriggerExit2D(b); });
    Notify(b, [&](Component& component) { component.OnTriggerExit2D(a); });
  }
}

// Counts the ancestors: 0 for a root object, 2 for a grandchild.
int Depth(const GameObject& object) {
  int depth = 0;
  for (const GameObject* parent = object.parent(); parent; parent = parent->parent()) ++depth;
  return depth;
}

class WakeSleepers : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    b2Body* body = fixture->GetBody();
    if (body->GetType() == b2_dynamicBody && !body->IsAwake()) body->SetAwake(true);
    // True tells Box2D to go on with the query; false would stop at the first fixture.
    return true;
  }
};

}  // namespace

// Relies on the fixture's user data holding its Collider2D pointer; code that creates fixtures
// must store it there.
Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

PhysicsWorld::Impl& CurrentPhysics() { return Engine::Current().physics().impl(); }

// Box2D keeps just a raw pointer to the listener, so the recorder has to live alongside the world.
PhysicsWorld::Impl::Impl() : world(ToBox2d(kDefaultGravity)), recorder(*this) { world.SetContactListener(&recorder); }

void PhysicsWorld::Impl::SuspendTouching(b2Body& body, const b2Fixture* only) {
  for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (!contact->IsTouching()) continue;
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    // With a single fixture given, contacts of the body's other fixtures are left alone.
    if (only && fixtureA != only && fixtureB != only) continue;
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    bool trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
    // A pair is held at most once; replacing an older entry also restarts its countdown.
    std::erase_if(suspended, [&](const SuspendedContact& held) { return SamePair(held, a, b); });
    SuspendedContact held;
    held.a = a;
    held.b = b;
    held.trigger = trigger;
    suspended.push_back(std::move(held));
  }
}

bool PhysicsWorld::Impl::ResumeSuspended(Collider2D* a, Collider2D* b, bool trigger) {
  auto found = std::find_if(suspended.begin(), suspended.end(),
                            [&](const SuspendedContact& held) { return SamePair(held, a, b); });
  if (found == suspended.end()) return false;
  bool sameKind = found->trigger == trigger;
  // The pair came back as a different kind, for example a solid contact turned trigger. The old
  // kind's end is queued here, and returning false lets BeginContact queue the new kind's begin
  // after it.
  if (!sameKind) events.push_back(MakeContactEvent(found->a.get(), found->b.get(), false, found->trigger));
  suspended.erase(found);
  return sameKind;
}

void PhysicsWorld::Impl::ExpireSuspended() {
  for (SuspendedContact& held : suspended) {
    // An entry starts at 2, drops to 1 after the first step without a match and ends after the
    // second. If a collider was destroyed meanwhile, its Ref is empty and DeliverContacts skips
    // the event.
    if (--held.stepsLeft <= 0) events.push_back(MakeContactEvent(held.a.get(), held.b.get(), false, held.trigger));
  }
  std::erase_if(suspended, [](const SuspendedContact& held) { return held.stepsLeft <= 0; });
}

void PhysicsWorld::Impl::WakeOverlapping(b2Body& body) {
  // A disabled body has no entries in Box2D's broad phase, so there are no bounds to query.
  if (!body.IsEnabled()) return;
  WakeSleepers waker;
  // The query compares bounding boxes, so it may also wake a neighbour that is near but not
  // touching.
  for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
      world.QueryAABB(&waker, fixture->GetAABB(child));
  }
}

void ContactRecorder::BeginContact(b2Contact* contact) {
  if (impl_.quietDepth > 0) return;
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  // A suspended pair of the same kind is simply going on: handlers got its enter earlier and must
  // not get another.
  if (impl_.ResumeSuspended(a, b, trigger)) return;
  ContactEvent event = MakeContactEvent(a, b, true, trigger);
  FillContactGeometry(*contact, event);
  impl_.events.push_back(std::move(event));
}

void ContactRecorder::EndContact(b2Contact* contact) {
  if (impl_.quietDepth > 0) return;
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  ContactEvent event =
      MakeContactEvent(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()), false, trigger);
  FillContactGeometry(*contact, event);
  impl_.events.push_back(std::move(event));
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec2 gravity) { impl_->world.SetGravity(ToBox2d(gravity)); }
Vec2 PhysicsWorld::gravity() const { return FromBox2d(impl_->world.GetGravity()); }

void PhysicsWorld::Step(float seconds) {
  if (seconds <= 0.0f) return;
  PullTransforms();
  impl_->world.Step(seconds, kVelocityIterations, kPositionIterations);
  // Must follow the world step, in which BeginContact had its chance to take pairs off the
  // suspended list.
  impl_->ExpireSuspended();
  PushTransforms();
}

void PhysicsWorld::PullTransforms() {
  // Handlers of earlier steps may have added or removed bodies; a copy keeps the walk sound.
  std::vector<Rigidbody2D*> bodies = impl_->bodies;
  for (Rigidbody2D* body : bodies) body->PullTransform();
  std::vector<Collider2D*> colliders = impl_->bodilessColliders;
  for (Collider2D* collider : colliders) collider->SyncStaticPose();
}

void PhysicsWorld::PushTransforms() {
  // Parents first, so that writing a parent's pose does not move a child already written.
  std::vector<std::pair<int, Rigidbody2D*>> moving;
  for (Rigidbody2D* body : impl_->bodies) {
    if (body->bodyType_ != RigidbodyType2D::Static && !body->IsSleeping()) moving.emplace_back(0, body);
  }
  if (moving.size() > 1) {
    // Depths are worked out only when there is an order to decide; the stable sort keeps bodies of
    // equal depth in registration order.
    for (auto& [depth, body] : moving) depth = Depth(*body->gameObject());
    std::stable_sort(moving.begin(), moving.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  }
  for (auto& [depth, body] : moving) body->PushTransform();
}

void PhysicsWorld::DeliverContacts() {
  // The queue is taken over before handlers run, so an event recorded by their changes waits for
  // the next delivery instead of disturbing this loop.
  std::vector<ContactEvent> events = std::move(impl_->events);
  impl_->events.clear();
  for (const ContactEvent& event : events) {
    Collider2D* a = event.a.get();
    Collider2D* b = event.b.get();
    // A collider removed or switched off since the step takes no part any more.
    if (!a || !b || !a->IsLive() || !b->IsLive()) continue;
    if (event.trigger) {
      DeliverTrigger(*a, *b, event.begin);
    } else {
      DeliverSolid(*a, *b, event);
    }
  }
}

}  // namespace engine
