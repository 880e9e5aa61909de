/*
 * Pins down how two singleton bases differ. The plain one searches for an active component,
 * creates an object when it finds none, and lets a later instance replace an earlier one. The
 * velmoran one stays null until an instance wakes, and a second copy removes itself in favour of
 * the first. The tests drive both through creation, destruction and scene loads, and step the
 * engine where a destruction has to be carried out before they look again.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "foundation/Singleton.h"
#include "foundation/VelmoranSingleton.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class TestService : public Singleton<TestService> {
  ENGINE_COMPONENT(TestService, Singleton<TestService>)
};

class TestSound : public velmoran::Singleton<TestSound> {
  ENGINE_COMPONENT(TestSound, velmoran::Singleton<TestSound>)

 public:
  // Lets a test show that the surviving instance goes on receiving frames after a scene reload.
  int updates = 0;
  void Update() override { ++updates; }
};

// Compares exact names over the objects the engine reports. The tests use it to prove that a
// duplicate or a destroyed object is gone, which the Instance pointer alone would not show.
int CountObjectsNamed(const engine::Engine& engine, const std::string& name) {
  int count = 0;
  engine.ForEachObject([&](engine::GameObject& object) {
    if (object.name() == name) ++count;
  });
  return count;
}

class SingletonTest : public ::testing::Test {
 protected:
  engine::Engine engine;
};

// --- plain base ---

struct LookupCase {
  const char* label;
  bool sceneHasService;
  bool serviceActive;
  const char* expectedObject;
};

void PrintTo(const LookupCase& lookup, std::ostream* out) { *out << lookup.label; }

class SingletonLookupTest : public SingletonTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(SingletonLookupTest, InstanceFindsAnActiveCopyOrCreatesABareOne) {
  const LookupCase& lookup = GetParam();
  if (lookup.sceneHasService) {
    // An inactive copy never wakes, so it never registers itself.
    engine::GameObject* services = engine::GameObject::Create("Services");
    // Has to come before AddComponent: on an active object the component would wake and register
    // as soon as it is added.
    services->SetActive(lookup.serviceActive);
    services->AddComponent<TestService>();
  }

  TestService* instance = TestService::Instance();

  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->gameObject()->name(), lookup.expectedObject);
  EXPECT_TRUE(instance->gameObject()->activeInHierarchy());
  // Asking again must return the same component, so a bare copy is created once and then
  // remembered.
  EXPECT_EQ(TestService::Instance(), instance);
}

// An empty scene and one with an inactive copy both end with a new object that carries the class
// name, while an active copy is returned on its own object, "Services".
INSTANTIATE_TEST_SUITE_P(Scenes, SingletonLookupTest,
                         ::testing::Values(LookupCase{"empty", false, false, "TestService"},
                                           LookupCase{"active", true, true, "Services"},
                                           LookupCase{"inactive", true, false, "TestService"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SingletonTest, LaterInstanceReplacesEarlierOne) {
  engine::GameObject::Create("First")->AddComponent<TestService>();
  TestService* second = engine::GameObject::Create("Second")->AddComponent<TestService>();

  EXPECT_EQ(TestService::Instance(), second);
  // Being replaced only changes what Instance returns. The earlier object stays in the scene.
  EXPECT_EQ(CountObjectsNamed(engine, "First"), 1);
}

TEST_F(SingletonTest, InstanceNeverReturnsADestroyedComponent) {
  engine::GameObject* services = engine::GameObject::Create("Services");
  services->AddComponent<TestService>();
  ASSERT_EQ(TestService::Instance()->gameObject(), services);

  engine::Destroy(services);
  // Destroy only marks the object; the step carries the removal out.
  engine.Step(kFrame);

  TestService* instance = TestService::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->gameObject()->name(), "TestService");
  EXPECT_EQ(CountObjectsNamed(engine, "Services"), 0);
}

TEST_F(SingletonTest, InstanceSearchesAgainAfterItsComponentIsDestroyed) {
  TestService* backup = engine::GameObject::Create("Backup")->AddComponent<TestService>();
  TestService* current = engine::GameObject::Create("Current")->AddComponent<TestService>();
  // Both copies are alive and the later one is registered, so the search has a reason to find the
  // backup only once the current one is gone.
  ASSERT_EQ(TestService::Instance(), current);

  engine::Destroy(current);
  engine.Step(kFrame);

  EXPECT_EQ(TestService::Instance(), backup);
}

TEST_F(SingletonTest, DontDestroyOnLoadKeepsTheServiceAcrossSceneLoads) {
  engine.RegisterScene("Boot", [](engine::Scene&) {
    engine::GameObject::Create("Services")->AddComponent<TestService>()->dontDestroyOnLoad = true;
  });
  // Gameplay holds no service of its own, so if Boot's copy were lost with its scene, Instance
  // would have to create another one.
  engine.RegisterScene("Gameplay", [](engine::Scene&) {});
  engine.LoadSceneNow("Boot");
  TestService* service = TestService::Instance();

  engine.LoadSceneNow("Gameplay");
  engine.Step(kFrame);

  EXPECT_EQ(TestService::Instance(), service);
  EXPECT_EQ(service->gameObject()->scene(), &engine.persistentScene());
}

TEST_F(SingletonTest, ServiceWithoutDontDestroyOnLoadIsRebuiltWithItsScene) {
  engine.RegisterScene("Gameplay",
                       [](engine::Scene&) { engine::GameObject::Create("Services")->AddComponent<TestService>(); });
  engine.LoadSceneNow("Gameplay");
  ASSERT_NE(TestService::Instance(), nullptr);

  engine.LoadSceneNow("Gameplay");

  TestService* instance = TestService::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->gameObject()->scene(), &engine.activeScene());
  // Both loads create a "Services" object, so a count of one shows that the first went away with
  // its scene.
  EXPECT_EQ(CountObjectsNamed(engine, "Services"), 1);
}

// --- velmoran base ---

TEST_F(SingletonTest, VelmoranInstanceIsEmptyUntilAnInstanceWakes) {
  engine::GameObject* sound = engine::GameObject::Create("Sound");
  sound->SetActive(false);
  TestSound* component = sound->AddComponent<TestSound>();

  EXPECT_EQ(TestSound::Instance(), nullptr);
  // Unlike the plain base, asking for the instance creates no object named after the class.
  EXPECT_EQ(CountObjectsNamed(engine, "TestSound"), 0);

  // Activating the object wakes the component, and waking is what registers it.
  sound->SetActive(true);
  EXPECT_EQ(TestSound::Instance(), component);
}

TEST_F(SingletonTest, VelmoranCopyArrivingWithAReloadedSceneRemovesItself) {
  engine.RegisterScene("Boot", [](engine::Scene&) {
    engine::GameObject::Create("Sound")->AddComponent<TestSound>()->dontDestroyOnLoad = true;
  });
  engine.LoadSceneNow("Boot");
  TestSound* first = TestSound::Instance();
  ASSERT_NE(first, nullptr);
  engine.Step(kFrame);
  // Taken before the reload, so that the updates of the next frame can be counted exactly.
  int updatesBefore = first->updates;

  engine.LoadSceneNow("Boot");
  // One frame carries out the removal of the second copy and gives the survivor a single update.
  engine.Step(kFrame);

  EXPECT_EQ(TestSound::Instance(), first);
  EXPECT_EQ(CountObjectsNamed(engine, "Sound"), 1);
  EXPECT_EQ(first->gameObject()->scene(), &engine.persistentScene());
  // Exactly one more update means the first instance ran on through the reload without a missed or
  // doubled frame.
  EXPECT_EQ(first->updates, updatesBefore + 1);
}

TEST_F(SingletonTest, VelmoranInstanceEmptiesWhenItsObjectIsDestroyed) {
  engine::GameObject* sound = engine::GameObject::Create("Sound");
  sound->AddComponent<TestSound>();
  ASSERT_NE(TestSound::Instance(), nullptr);

  engine::Destroy(sound);
  engine.Step(kFrame);

  EXPECT_EQ(TestSound::Instance(), nullptr);
  // If the destroyed instance were still registered, this one would count as a second copy and
  // remove itself.
  TestSound* next = engine::GameObject::Create("NextSound")->AddComponent<TestSound>();
  EXPECT_EQ(TestSound::Instance(), next);
}

}  // namespace
