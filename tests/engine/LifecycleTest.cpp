/*
 * Checks when component hooks run, how world transforms follow changes of parent, and how
 * application events and posted messages are delivered. Recorder appends tagged hook names to the
 * shared list calls, and the hook tests compare that list with an exact sequence, so SetUp has to
 * empty it first. Frames advance through StepFrames: what happens at once is asserted before it,
 * and what waits for a frame after it. The transform tests compare the engine's results with fixed
 * numbers or with a second calculation from local values.
 */
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"

namespace {

// Outlives a single test, so hooks that run while an earlier test's objects go away may still add
// to it until SetUp clears it.
std::vector<std::string> calls;

class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder, engine::Component)
 public:
  std::string tag = "r";
  int updates = 0;
  void Awake() override { calls.push_back(tag + ".Awake"); }
  void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
  void Start() override { calls.push_back(tag + ".Start"); }
  // Counted and kept out of calls, so the expected hook sequences do not depend on how many frames
  // a test steps.
  void Update() override { ++updates; }
  void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

// Reads a sibling's field in Awake, as scene data wiring expects.
class ReadsFieldInAwake : public engine::Component {
  ENGINE_COMPONENT(ReadsFieldInAwake, engine::Component)
 public:
  Recorder* other = nullptr;
  std::string seenTag;
  // "none" marks an Awake that ran before other was assigned, which lets the prefab test tell a
  // hook that came too early from a wired one.
  void Awake() override { seenTag = other ? other->tag : "none"; }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override { calls.clear(); }
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
  auto* object = engine::GameObject::Create("Thing");
  auto* recorder = object->AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent on an active object, before a frame has been
  // stepped. Start is still missing from the list here.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  StepFrames(2);
  // Two updates in two frames mean that Start and the first Update share a frame; a Start that
  // used up a frame of its own would leave 1.
  EXPECT_EQ(recorder->updates, 2);
  object->SetActive(false);
  StepFrames(3);
  EXPECT_EQ(recorder->updates, 2);
  object->SetActive(true);
  engine::Destroy(object);
  StepFrames(1);
  // Start appears once: the second activation adds OnEnable but no second Awake or Start.
  // Destroying the active object then adds OnDisable before OnDestroy.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnEnable",
                                             "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  auto* object = engine::GameObject::Create("Doomed");
  object->AddComponent<Recorder>();
  engine::Ref<engine::GameObject> ref(object);
  engine::Destroy(object);
  // The object stays readable after Destroy, with the pending mark set, until the frame is
  // stepped. After that the raw pointer must not be used, so the checks below go through ref,
  // which then compares equal to nullptr.
  EXPECT_TRUE(ref);
  EXPECT_TRUE(object->IsDestroyPending());
  StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWhenParentActivates) {
  auto* parent = engine::GameObject::Create("Parent");
  parent->SetActive(false);
  auto* child = engine::GameObject::Create("Child", parent);
  // The tag can be set after AddComponent because the inactive parent holds Awake back. On an
  // active object the hooks would already have been logged as "r".
  child->AddComponent<Recorder>()->tag = "child";
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabled) {
  auto* object = engine::GameObject::Create("Thing");
  object->SetActive(false);
  auto* recorder = object->AddComponent<Recorder>();
  // Disabled while the object is still inactive, so activation finds the component already off: it
  // logs Awake but no OnEnable, Start or Update.
  recorder->SetEnabled(false);
  object->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake"}));
  EXPECT_EQ(recorder->updates, 0);
  recorder->SetEnabled(true);
  StepFrames(1);
  EXPECT_EQ(recorder->updates, 1);
}

TEST_F(LifecycleTest, PrefabCopiesWakeOnlyAfterTheWholeCopyIsBuilt) {
  engine::Prefab prefab{"Pair", [](engine::GameObject& root) {
                          // The reader is added before the recorder and wired last. An Awake run
                          // from inside AddComponent would see other as null and store "none", so
                          // "wired" proves that waking waits until this function has returned.
                          auto* reader = root.AddComponent<ReadsFieldInAwake>();
                          auto* recorder = root.AddComponent<Recorder>();
                          recorder->tag = "wired";
                          reader->other = recorder;
                        }};
  engine::GameObject* copy = engine::Instantiate(prefab);
  EXPECT_EQ(copy->GetComponent<ReadsFieldInAwake>()->seenTag, "wired");
}

TEST_F(LifecycleTest, CostOfAFrameIgnoresInactiveObjects) {
  for (int index = 0; index < 50; ++index) {
    auto* object = engine::GameObject::Create("Idle");
    object->AddComponent<Recorder>();
    // Each component is active for a moment before this call, so the zero below also shows that
    // deactivation takes components out of the count again.
    object->SetActive(false);
  }
  EXPECT_EQ(engine.activeComponentCount(), 0u);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPosition) {
  auto* container = engine::GameObject::Create("Container");
  container->transform().SetLocalPosition({2.0f, 3.0f});
  container->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  auto* block = engine::GameObject::Create("Block");
  block->transform().SetPosition({4.0f, 5.0f});
  // SetParent without a second argument keeps the world position, so the local one is
  // recalculated: x = (4 - 2) / 2 = 1 and y = (5 - 3) / 2 = 1.
  block->SetParent(container);
  EXPECT_FLOAT_EQ(block->transform().position().x, 4.0f);
  EXPECT_FLOAT_EQ(block->transform().position().y, 5.0f);
  EXPECT_FLOAT_EQ(block->transform().localPosition().x, 1.0f);
  // Now the local position is what stays, and the block moves with its container: y = 2.3 + 1 × 2
  // = 4.3.
  container->transform().SetLocalPosition({2.0f, 2.3f});
  EXPECT_NEAR(block->transform().position().y, 4.3f, 1e-5f);
  EXPECT_EQ(block->Path(), "Container/Block");
  EXPECT_EQ(container->Find("Block"), block);
}

// A point of an object's space in the world, worked out from the local values up the
// chain, with nothing kept between calls.
engine::Vec3 WorldPointByHand(const engine::GameObject& object, engine::Vec3 point) {
  // Goes from the object up to its root. Each pass turns a point in the space of at into one in
  // its parent's space, in the order scale, rotate, move; another order gives other results once
  // scale or rotation is set.
  for (const engine::GameObject* at = &object; at; at = at->parent()) {
    const engine::Transform& local = at->transform();
    float radians = local.localRotation() * 3.14159265f / 180.0f;
    float x = point.x * local.localScale().x;
    float y = point.y * local.localScale().y;
    // x and y are copies made before point is overwritten, since both new coordinates need both
    // old ones. For "root moved", the leaf's (2, 0) becomes (0.5 + 2 cos 30°, -1 + 2 sin 30°) =
    // (2.232, 0) and then (-0.768, 4).
    point = {local.localPosition().x + x * std::cos(radians) - y * std::sin(radians),
             local.localPosition().y + x * std::sin(radians) + y * std::cos(radians),
             local.localPosition().z + point.z * local.localScale().z};
  }
  return point;
}

// World values are kept once read; every change above an object must reach it.
TEST_F(LifecycleTest, WorldValuesFollowEveryChangeAboveAnObjectAlreadyRead) {
  struct Chain {
    engine::GameObject* root;
    engine::GameObject* middle;
    engine::GameObject* leaf;
  };
  struct Change {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they get the
    // objects they work on through the Chain argument.
    void (*apply)(Chain&);
  };
  const Change changes[] = {
      {"root moved",
       [](Chain& c) {
         c.root->transform().SetLocalPosition({-3.0f, 4.0f, 0.0f});
       }},
      {"root scaled",
       [](Chain& c) {
         c.root->transform().SetLocalScale({2.0f, 0.5f, 1.0f});
       }},
      {"middle rotated", [](Chain& c) { c.middle->transform().SetRotation(-45.0f); }},
      {"middle placed in the world",
       [](Chain& c) {
         c.middle->transform().SetPosition({7.0f, 7.0f, 0.0f});
       }},
      {"middle moved under another root",
       [](Chain& c) {
         auto* other = engine::GameObject::Create("Other");
         other->transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
         other->transform().SetLocalRotation(90.0f);
         c.middle->SetParent(other, false);
       }},
      {"leaf made a root", [](Chain& c) { c.leaf->SetParent(nullptr, false); }},
  };
  for (const Change& change : changes) {
    // A new chain for each change, so that one change cannot hide or cause the failure of the
    // next.
    Chain chain{engine::GameObject::Create("Root"), nullptr, nullptr};
    chain.middle = engine::GameObject::Create("Middle", chain.root);
    chain.leaf = engine::GameObject::Create("Leaf", chain.middle);
    chain.root->transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    chain.middle->transform().SetLocalPosition({0.5f, -1.0f, 0.0f});
    chain.middle->transform().SetLocalRotation(30.0f);
    chain.leaf->transform().SetLocalPosition({2.0f, 0.0f, 1.0f});
    chain.leaf->transform().SetLocalScale({1.0f, 2.0f, 1.0f});
    // The two reads below come before the change on purpose: they fill the kept world values.
    // Without them the checks would see a first calculation and could not notice a value that had
    // gone stale.
    engine::Transform& leaf = chain.leaf->transform();
    (void)leaf.position();
    (void)leaf.lossyScale();
    change.apply(chain);
    // Worked out after the change from the local values as they are then, so the table needs no
    // expected numbers of its own.
    engine::Vec3 expected = WorldPointByHand(*chain.leaf, {});
    EXPECT_NEAR(leaf.position().x, expected.x, 1e-4f) << change.what;
    EXPECT_NEAR(leaf.position().y, expected.y, 1e-4f) << change.what;
    EXPECT_NEAR(leaf.position().z, expected.z, 1e-4f) << change.what;
    // The leaf's origin does not depend on the leaf's own scale. This point does: its y is doubled
    // by the scale of 2 before the chain above is applied.
    engine::Vec3 corner = WorldPointByHand(*chain.leaf, {1.0f, 1.0f, 0.0f});
    EXPECT_NEAR(leaf.TransformPoint({1.0f, 1.0f, 0.0f}).x, corner.x, 1e-4f) << change.what;
    EXPECT_NEAR(leaf.TransformPoint({1.0f, 1.0f, 0.0f}).y, corner.y, 1e-4f) << change.what;
    // Rotation is expected as the plain sum and scale as the plain product up the chain. With the
    // root scaled, its 0.5 and the leaf's 2 are multiplied even though the middle between them is
    // turned by 30 degrees.
    float rotation = 0.0f;
    float scaleY = 1.0f;
    for (const engine::GameObject* at = chain.leaf; at; at = at->parent()) {
      rotation += at->transform().localRotation();
      scaleY *= at->transform().localScale().y;
    }
    EXPECT_NEAR(leaf.rotation(), rotation, 1e-4f) << change.what;
    EXPECT_NEAR(leaf.lossyScale().y, scaleY, 1e-5f) << change.what;
  }
}

TEST_F(LifecycleTest, ApplicationEventsReachActiveComponentsOnly) {
  struct Listener : engine::Component {
    ENGINE_COMPONENT(Listener, engine::Component)
   public:
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* active = engine::GameObject::Create("Active")->AddComponent<Listener>();
  auto* sleeping = engine::GameObject::Create("Sleeping");
  auto* inactive = sleeping->AddComponent<Listener>();
  sleeping->SetActive(false);
  engine.SendApplicationPause(true);
  engine.SendApplicationPause(false);
  engine.SendApplicationFocus(false);
  engine.SendApplicationQuit();
  // No frame is stepped before this check, so the events must arrive within the Send calls and in
  // the order they were sent.
  EXPECT_EQ(active->seen, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
  EXPECT_TRUE(inactive->seen.empty());
}

TEST_F(LifecycleTest, MessagesAreDeliveredByMethodNameOnTheNextFrame) {
  struct Plugin : engine::Component {
    ENGINE_COMPONENT(Plugin, engine::Component)
   public:
    std::string received;
    // The return value tells whether the method name was known. A false answer leads to one of the
    // two error lines expected below; the other comes from the message to an object that does not
    // exist.
    bool ReceiveMessage(std::string_view method, const std::string& text) override {
      if (method != "OnGetGAID") return false;
      received = text;
      return true;
    }
  };
  auto* plugin = engine::GameObject::Create("AdsController")->AddComponent<Plugin>();
  engine.PostMessage("AdsController", "OnGetGAID", "abc");
  EXPECT_TRUE(plugin->received.empty());
  // Created after the first message has been posted and before the two that cannot be delivered,
  // and still alive during StepFrames, where the queue is worked off.
  LogLines logged;
  engine.PostMessage("AdsController", "NoSuchMethod", "x");
  engine.PostMessage("Nobody", "OnGetGAID", "x");
  StepFrames(1);
  EXPECT_EQ(plugin->received, "abc");
  EXPECT_EQ(logged.errors().size(), 2u);
}

}  // namespace
