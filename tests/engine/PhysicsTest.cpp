/*
 * Checks 2D bodies, colliders and contact reports against a real Engine stepped at 60 frames a
 * second. Helpers place boxes with a ContactLog, Run moves time on, and the tests then compare
 * resting heights and the number of enter and exit calls. A contact is reported to both sides,
 * each seeing the other as the partner. Several tests change, disable or destroy objects from
 * inside a contact handler or between steps, so pointers must be used with care after Run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/BoxCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/Collision2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Rigidbody2D.h"
#include "engine/Time.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Collision2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vec2;

class ContactLog : public engine::Component {
  ENGINE_COMPONENT(ContactLog, engine::Component)

 public:
  void OnCollisionEnter2D(const Collision2D& collision) override {
    ++enters;
    lastEnter = collision;
    // Runs after the count and the copy are stored, so a handler that changes or destroys objects
    // cannot affect what was recorded for this contact.
    if (onEnter) onEnter(collision);
  }
  void OnCollisionExit2D(const Collision2D&) override { ++exits; }
  void OnTriggerEnter2D(Collider2D& other) override {
    ++triggerEnters;
    lastTrigger = &other;
  }
  void OnTriggerExit2D(Collider2D&) override { ++triggerExits; }

  int enters = 0;
  int exits = 0;
  int triggerEnters = 0;
  int triggerExits = 0;
  // A copy of the last report. The pointers in it are valid for as long as the objects they name
  // exist.
  Collision2D lastEnter;
  Collider2D* lastTrigger = nullptr;
  std::function<void(const Collision2D&)> onEnter;
};

class PhysicsTest : public ::testing::Test {
 protected:
  // The physics step matches the frame time used by Run, so 60 frames are about one second of
  // simulation.
  PhysicsTest() { engine::Time::SetFixedDeltaTime(1.0f / 60); }

  void Run(int frames) {
    for (int frame = 0; frame < frames; ++frame) engine.Step(1.0 / 60);
  }

  // A box collider on a new object; with a body type it also gets a Rigidbody2D.
  GameObject* Box(const std::string& name, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    // Sets the world position after the parent is in place, so callers give world coordinates for
    // children as well.
    object->transform().SetPosition(position);
    object->AddComponent<BoxCollider2D>()->SetSize(size);
    object->AddComponent<ContactLog>();
    return object;
  }
  GameObject* Ground(Vec2 position = {0.0f, 0.0f}, GameObject* parent = nullptr) {
    // One unit high and centred on the position: at the origin its top is at 0.5, and a unit box
    // lying on it has its centre at y = 1.
    return Box("Ground", position, {10.0f, 1.0f}, parent);
  }
  GameObject* FallingBox(const std::string& name, Vec2 position) {
    GameObject* object = Box(name, position, {1.0f, 1.0f});
    // The body is added here and not in Box. A collider without a body above it acts as a fixed
    // shape, which is how Ground works.
    object->AddComponent<Rigidbody2D>();
    return object;
  }

  // Log and Body dereference without a check, so the object must still exist and have the
  // component.
  static ContactLog& Log(GameObject* object) { return *object->GetComponent<ContactLog>(); }
  static Rigidbody2D& Body(GameObject* object) { return *object->GetComponent<Rigidbody2D>(); }
  static Vec2 Position(GameObject* object) { return object->transform().position().xy(); }

  engine::Engine engine;
};

TEST_F(PhysicsTest, FallingBoxLandsOnStaticBoxAndBothObjectsHearOneEnter) {
  GameObject* ground = Ground();
  // A second listener on the same object, to show that every ContactLog on it is told and not just
  // the first.
  ContactLog* secondListener = ground->AddComponent<ContactLog>();
  GameObject* box = FallingBox("Box", {0.0f, 3.0f});

  // A fall of 2 units takes about 0.64 s, so two seconds leave time to land and settle.
  Run(120);

  EXPECT_NEAR(Position(box).y, 1.0f, 0.05f);
  EXPECT_EQ(Log(box).enters, 1);
  EXPECT_EQ(Log(ground).enters, 1);
  EXPECT_EQ(secondListener->enters, 1);
  EXPECT_EQ(Log(box).exits, 0);
  EXPECT_EQ(Log(box).triggerEnters, 0);

  const Collision2D& seenByBox = Log(box).lastEnter;
  // In each report collider, rigidbody and gameObject belong to the other side, and the names
  // starting with other belong to the receiver. The ground has no body, hence the null rigidbody.
  EXPECT_EQ(seenByBox.gameObject, ground);
  EXPECT_EQ(seenByBox.collider, ground->GetComponent<BoxCollider2D>());
  EXPECT_EQ(seenByBox.otherCollider, box->GetComponent<BoxCollider2D>());
  EXPECT_EQ(seenByBox.rigidbody, nullptr);
  EXPECT_EQ(seenByBox.otherRigidbody, &Body(box));
  EXPECT_NEAR(seenByBox.normal.y, 1.0f, 1e-3f);
  // The partner's velocity minus the receiver's: the ground stands still and the box falls at
  // about 6 units per second, so the box sees a positive y and the ground a negative one.
  EXPECT_GT(seenByBox.relativeVelocity.y, 1.0f);
  EXPECT_GT(seenByBox.contactCount, 0);
  EXPECT_NEAR(seenByBox.point.y, 0.5f, 0.05f);

  const Collision2D& seenByGround = Log(ground).lastEnter;
  EXPECT_EQ(seenByGround.gameObject, box);
  EXPECT_EQ(seenByGround.rigidbody, &Body(box));
  EXPECT_NEAR(seenByGround.normal.y, -1.0f, 1e-3f);
  EXPECT_LT(seenByGround.relativeVelocity.y, -1.0f);
}

struct RestingShape {
  const char* name;
  bool circle;
  float scale;
  // Top of the ground plus half the scaled size: 0.5 + 0.5 × 1 = 1.0, or 0.5 + 0.5 × 2 = 1.5 at
  // double scale.
  float restingHeight;
};

class RestingShapeTest : public PhysicsTest, public ::testing::WithParamInterface<RestingShape> {};

TEST_P(RestingShapeTest, ShapeRestsOnGroundAtItsScaledExtent) {
  const RestingShape& shape = GetParam();
  Ground();
  GameObject* falling = GameObject::Create("Falling");
  falling->transform().SetPosition(Vec2{0.0f, 4.0f});
  falling->transform().SetLocalScale({shape.scale, shape.scale, 1.0f});
  if (shape.circle) {
    falling->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  } else {
    // Keeps the collider's default size, which has to be 1 × 1 for the expected heights to hold.
    falling->AddComponent<BoxCollider2D>();
  }
  falling->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);

  Run(150);

  EXPECT_NEAR(Position(falling).y, shape.restingHeight, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestingShapeTest,
                         ::testing::Values(RestingShape{"Box", false, 1.0f, 1.0f},
                                           RestingShape{"Circle", true, 1.0f, 1.0f},
                                           RestingShape{"DoubleBox", false, 2.0f, 1.5f},
                                           RestingShape{"DoubleCircle", true, 2.0f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ColliderOnChildShapesTheParentsBodyAndTheBodyObjectHears) {
  Ground();
  GameObject* player = GameObject::Create("Player");
  player->transform().SetPosition(Vec2{0.0f, 4.0f});
  player->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
  ContactLog* playerLog = player->AddComponent<ContactLog>();
  // Created last, as a child of an object that already has a body, so its collider joins that
  // body. Its lower edge is 1 unit below the player's origin, which puts the player at 0.5 + 1 =
  // 1.5.
  GameObject* feet = Box("Feet", {0.0f, 3.5f}, {1.0f, 1.0f}, player);

  Run(150);

  // The feet sit half a unit below the body's origin.
  EXPECT_NEAR(Position(player).y, 1.5f, 0.05f);
  EXPECT_EQ(playerLog->enters, 1);
  EXPECT_EQ(Log(feet).enters, 1);
  EXPECT_EQ(feet->GetComponent<BoxCollider2D>()->attachedRigidbody(), player->GetComponent<Rigidbody2D>());
}

TEST_F(PhysicsTest, TriggerOverlapReachesBothObjectsOnceOnEnterAndOnExit) {
  GameObject* zone = Box("Zone", {0.0f, 0.0f}, {1.0f, 1.0f});
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  GameObject* mover = FallingBox("Mover", {-3.0f, 0.0f});
  Body(mover).SetGravityScale(0.0f);
  // Both boxes are 1 unit wide, so they overlap while the mover is between x = -1 and x = 1. From
  // -3 at 3 units per second it enters after 0.67 s, is at 0 after 60 frames, leaves after 1.33 s
  // and ends at 3.
  Body(mover).SetVelocity({3.0f, 0.0f});

  Run(60);  // inside the zone after about 0.7 s
  EXPECT_EQ(Log(zone).triggerEnters, 1);
  EXPECT_EQ(Log(mover).triggerEnters, 1);
  EXPECT_EQ(Log(zone).lastTrigger, mover->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Log(mover).lastTrigger, zone->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Log(mover).triggerExits, 0);

  Run(60);  // out on the other side
  EXPECT_EQ(Log(zone).triggerExits, 1);
  EXPECT_EQ(Log(mover).triggerExits, 1);
  EXPECT_EQ(Log(zone).triggerEnters, 1);
  EXPECT_EQ(Log(zone).enters + Log(mover).enters, 0);
  EXPECT_NEAR(Position(mover).x, 3.0f, 0.05f);
}

TEST_F(PhysicsTest, GravityScaleZeroKeepsBodyStillAndVelocityMovesIt) {
  GameObject* body = FallingBox("Body", {0.0f, 5.0f});
  Body(body).SetGravityScale(0.0f);

  Run(60);
  EXPECT_EQ(Position(body), (Vec2{0.0f, 5.0f}));

  Body(body).SetVelocity({2.0f, 1.0f});
  Run(60);
  EXPECT_NEAR(Position(body).x, 2.0f, 0.01f);
  EXPECT_NEAR(Position(body).y, 6.0f, 0.01f);
  EXPECT_NEAR(Body(body).velocity().x, 2.0f, 1e-4f);

  Body(body).SetGravityScale(1.0f);
  Run(1);
  // The upward speed of 1 set earlier loses about 9.81 / 60 = 0.16 in a single step once gravity
  // applies again.
  EXPECT_LT(Body(body).velocity().y, 1.0f);
}

TEST_F(PhysicsTest, WorldGravityCanBeChanged) {
  EXPECT_EQ(engine.physics().gravity(), (Vec2{0.0f, -9.81f}));
  engine.physics().SetGravity({0.0f, 0.0f});
  GameObject* body = FallingBox("Body", {1.0f, 1.0f});

  Run(30);

  EXPECT_EQ(Position(body), (Vec2{1.0f, 1.0f}));
}

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMass) {
  GameObject* body = FallingBox("Body", {0.0f, 0.0f});
  Body(body).SetGravityScale(0.0f);
  Body(body).SetMass(2.0f);
  Run(1);

  Body(body).AddForce({4.0f, 0.0f}, engine::ForceMode2D::Impulse);

  // Read without a step in between: an impulse acts on the velocity at once, 4 / 2 = 2.
  EXPECT_NEAR(Body(body).velocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, MovingParentCarriesChildStaticCollider) {
  GameObject* tower = GameObject::Create("Tower");
  Ground({0.0f, 0.0f}, tower);
  Run(1);

  // The ground is a child and moves along to (20, -2). Its top is then at -1.5, so a unit box
  // rests at -1. The second box falls where the ground used to be and must meet nothing.
  tower->transform().SetPosition(Vec2{20.0f, -2.0f});
  GameObject* onMovedGround = FallingBox("OnMoved", {20.0f, 1.0f});
  GameObject* onOldPlace = FallingBox("OnOld", {0.0f, 3.0f});
  Run(120);

  EXPECT_NEAR(Position(onMovedGround).y, -1.0f, 0.05f);
  EXPECT_EQ(Log(onMovedGround).enters, 1);
  EXPECT_LT(Position(onOldPlace).y, -5.0f);
  EXPECT_EQ(Log(onOldPlace).enters, 0);
}

TEST_F(PhysicsTest, MovingParentOfBodyTeleportsTheBody) {
  GameObject* container = GameObject::Create("Container");
  GameObject* body = FallingBox("Body", {0.0f, 0.0f});
  body->SetParent(container);
  Body(body).SetGravityScale(0.0f);
  Run(1);

  container->transform().SetPosition(Vec2{3.0f, 2.0f});
  Run(1);

  EXPECT_NEAR(Body(body).position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(Body(body).position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(Position(body).x, 3.0f, 1e-4f);
  // The local position must stay 0: the body follows its parent, and writing its position back
  // must not add the parent's move a second time.
  EXPECT_NEAR(body->transform().localPosition().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, SwitchingBodyToStaticFreezesItAndBackToDynamicDropsIt) {
  GameObject* body = FallingBox("Body", {0.0f, 10.0f});
  Run(10);
  Body(body).SetBodyType(RigidbodyType2D::Static);
  float frozenAt = Position(body).y;

  Run(30);
  EXPECT_EQ(Position(body).y, frozenAt);
  EXPECT_EQ(Body(body).velocity(), (Vec2{0.0f, 0.0f}));

  Body(body).SetBodyType(RigidbodyType2D::Dynamic);
  Run(10);
  // The body starts again from rest. Ten frames of free fall are about 0.14 units, a little more
  // than the 0.1 asked for.
  EXPECT_LT(Position(body).y, frozenAt - 0.1f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsVelocityWithoutGravity) {
  GameObject* body = FallingBox("Body", {0.0f, 0.0f});
  Body(body).SetIsKinematic(true);
  Body(body).SetVelocity({0.0f, 1.0f});

  Run(60);

  EXPECT_NEAR(Position(body).y, 1.0f, 0.01f);
  EXPECT_TRUE(Body(body).isKinematic());
}

TEST_F(PhysicsTest, SwitchingTouchingBodysTypeDoesNotReportTheContactAgain) {
  Ground();
  GameObject* block = Box("Block", {0.0f, 1.0f}, {1.0f, 1.0f});
  block->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  GameObject* rider = FallingBox("Rider", {0.0f, 3.0f});
  // Changes the block's type while the contact with the rider is being delivered. The rider is
  // still touching it, so it must hear neither an exit nor a second enter.
  Log(block).onEnter = [&](const Collision2D&) { Body(block).SetBodyType(RigidbodyType2D::Dynamic); };

  Run(120);

  EXPECT_EQ(Body(block).bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_NEAR(Position(rider).y, 2.0f, 0.05f);
  // Counts are checked on the rider alone, because the block also lies on the ground and may
  // report that contact as well.
  EXPECT_EQ(Log(rider).enters, 1);
  EXPECT_EQ(Log(rider).exits, 0);
}

TEST_F(PhysicsTest, ResizingColliderUnderRestingBodyKeepsTheContact) {
  GameObject* ground = Ground();
  GameObject* box = FallingBox("Box", {0.0f, 2.0f});
  Run(60);

  // Growing from 1 to 2 units raises the top from 0.5 to 1.0, into the resting box, which is
  // pushed up to 1.5. The contact counts as the same one throughout.
  ground->GetComponent<BoxCollider2D>()->SetSize({10.0f, 2.0f});
  Run(60);

  EXPECT_NEAR(Position(box).y, 1.5f, 0.05f);
  EXPECT_EQ(Log(box).enters, 1);
  EXPECT_EQ(Log(box).exits, 0);
}

enum class HandlerAction { MakeOtherStatic, DestroyOther, DestroySelf, DeactivateOther, DisableOwnCollider };

std::string HandlerActionName(const ::testing::TestParamInfo<HandlerAction>& info) {
  // Indexed by the enum's value, so the names must stay in the order in which HandlerAction
  // declares them.
  static const char* const kNames[] = {"MakeOtherStatic", "DestroyOther", "DestroySelf", "DeactivateOther",
                                       "DisableOwnCollider"};
  return kNames[static_cast<int>(info.param)];
}

class ContactHandlerTest : public PhysicsTest, public ::testing::WithParamInterface<HandlerAction> {};

TEST_P(ContactHandlerTest, HandlerMayChangeBodiesAndObjectsDuringDelivery) {
  GameObject* ground = Ground();
  GameObject* box = FallingBox("Box", {0.0f, 2.0f});
  int handled = 0;
  // The handler sits on the ground, so gameObject, rigidbody and collider in the report are the
  // box's, and otherCollider is the ground's own.
  Log(ground).onEnter = [&](const Collision2D& collision) {
    ++handled;
    switch (GetParam()) {
      case HandlerAction::MakeOtherStatic:
        collision.rigidbody->SetBodyType(RigidbodyType2D::Static);
        break;
      case HandlerAction::DestroyOther:
        engine::Destroy(collision.gameObject);
        break;
      case HandlerAction::DestroySelf:
        engine::Destroy(ground);
        break;
      case HandlerAction::DeactivateOther:
        collision.gameObject->SetActive(false);
        break;
      case HandlerAction::DisableOwnCollider:
        collision.collider->SetEnabled(false);
        collision.otherCollider->SetEnabled(false);
        break;
    }
  };

  Run(90);

  EXPECT_EQ(handled, 1);
  bool boxSurvives = GetParam() != HandlerAction::DestroyOther;
  // The second argument lets the search find inactive objects too, which the DeactivateOther case
  // needs: there the box still exists but is switched off.
  EXPECT_EQ(engine.FindObjectByName("Box", true) != nullptr, boxSurvives);
  // The box is read just in those cases where it still exists; after DestroyOther the pointer is
  // dangling.
  if (GetParam() == HandlerAction::MakeOtherStatic) {
    EXPECT_NEAR(Position(box).y, 1.0f, 0.1f);
    EXPECT_EQ(Body(box).velocity(), (Vec2{0.0f, 0.0f}));
  }
  if (GetParam() == HandlerAction::DestroySelf || GetParam() == HandlerAction::DisableOwnCollider) {
    // Contact comes after about 0.45 s of the 1.5 s. The remaining second or so is enough to fall
    // more than 4 units, even from rest.
    EXPECT_LT(Position(box).y, -3.0f);  // nothing holds it up any more
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, ContactHandlerTest,
                         ::testing::Values(HandlerAction::MakeOtherStatic, HandlerAction::DestroyOther,
                                           HandlerAction::DestroySelf, HandlerAction::DeactivateOther,
                                           HandlerAction::DisableOwnCollider),
                         HandlerActionName);

TEST_F(PhysicsTest, ContactOfColliderDestroyedBeforeDeliveryIsSkipped) {
  GameObject* ground = Ground();
  GameObject* left = FallingBox("Left", {-2.0f, 2.0f});
  GameObject* right = FallingBox("Right", {2.0f, 2.0f});
  // Both land in the same step; whichever hears first removes the other.
  Log(left).onEnter = [&](const Collision2D&) { engine::Destroy(right); };
  Log(right).onEnter = [&](const Collision2D&) { engine::Destroy(left); };

  Run(90);

  // Two boxes touch the ground in this step, but the ground hears one enter, since the other box
  // was marked for destruction before its contact came up.
  EXPECT_EQ(Log(ground).enters, 1);
  // Looks the survivor up by name, because one of the two pointers is dangling by now and must not
  // be followed.
  GameObject* survivor = engine.FindObjectByName("Left") ? left : right;
  EXPECT_EQ(Log(survivor).enters, 1);
  EXPECT_EQ(engine.FindObjectByName(survivor == left ? "Right" : "Left"), nullptr);
}

TEST_F(PhysicsTest, DeactivatedObjectsColliderStopsCollidingUntilReactivated) {
  GameObject* ground = Ground();
  ground->SetActive(false);
  GameObject* box = FallingBox("Box", {0.0f, 2.0f});
  Run(60);
  EXPECT_LT(Position(box).y, 0.0f);
  EXPECT_EQ(Log(box).enters, 0);

  ground->SetActive(true);
  // Placed to the side at x = 3 and dropped after the ground is back. The first box is already
  // below the ground by then.
  GameObject* second = FallingBox("Second", {3.0f, 2.0f});
  Run(90);
  EXPECT_NEAR(Position(second).y, 1.0f, 0.05f);
  EXPECT_EQ(Log(second).enters, 1);
}

TEST_F(PhysicsTest, DeactivatedBodyTakesNoPartAndRestartsAtItsTransform) {
  Ground();
  GameObject* box = FallingBox("Box", {0.0f, 3.0f});
  Run(10);
  box->SetActive(false);
  // Moved while inactive. The transform must keep this place for the 30 frames and then be where
  // the body resumes, landing at x = 4 instead of 0.
  box->transform().SetPosition(Vec2{4.0f, 2.0f});
  Run(30);
  EXPECT_EQ(Position(box), (Vec2{4.0f, 2.0f}));

  box->SetActive(true);
  Run(90);
  EXPECT_NEAR(Position(box).x, 4.0f, 0.01f);
  EXPECT_NEAR(Position(box).y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, SleepingBodyWakesWhenStaticColliderSlidesIntoIt) {
  Ground();
  GameObject* resting = FallingBox("Resting", {0.0f, 1.0f});
  Run(180);
  // Ends the test if the body is still awake, since the overlap below would then prove nothing
  // about waking.
  ASSERT_TRUE(Body(resting).IsSleeping());

  GameObject* slider = Box("Slider", {-3.0f, 1.0f}, {1.0f, 0.5f});
  slider->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  for (int frame = 0; frame < 60; ++frame) {
    // The slider has no body and moves by its transform, 0.05 per frame. Both boxes are 1 wide, so
    // they meet near x = -1, about frame 40. Its lower edge at 0.75 stays clear of the ground's
    // top at 0.5.
    slider->transform().SetPosition(Vec2{-3.0f + 0.05f * static_cast<float>(frame), 1.0f});
    Run(1);
  }

  EXPECT_EQ(Log(resting).triggerEnters, 1);
  EXPECT_EQ(Log(slider).triggerEnters, 1);
}

TEST_F(PhysicsTest, RemovingBodyLeavesItsCollidersAsStaticShapes) {
  GameObject* platform = FallingBox("Platform", {0.0f, 0.0f});
  Body(platform).SetGravityScale(0.0f);
  Run(1);
  engine::Destroy(platform->GetComponent<Rigidbody2D>());
  // The destroyed component is gone after this step. The collider that remains no longer has a
  // body and must hold up the falling box like ordinary ground.
  Run(1);
  EXPECT_EQ(platform->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);

  GameObject* box = FallingBox("Box", {0.0f, 2.0f});
  Run(90);

  EXPECT_NEAR(Position(box).y, 1.0f, 0.05f);
}

}  // namespace
