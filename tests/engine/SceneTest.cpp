/*
 * Loads small registered scenes and checks what is rebuilt, what survives and who is told about
 * the change. Loads go either straight through the engine or through the static SceneManager, and
 * frames are then stepped by hand. A component that counts its own updates serves as the clock:
 * its value tells how many frames its object has lived through.
 */
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"

namespace {

class Counter : public engine::Component {
  ENGINE_COMPONENT(Counter, engine::Component)
 public:
  int value = 0;
  void Update() override { ++value; }
};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    // The builder runs at each load of the scene, so builds counts the loads of Gameplay.
    engine.RegisterScene("Gameplay", [this](engine::Scene&) {
      ++builds;
      engine::GameObject::Create("Tower")->AddComponent<Counter>();
    });
    engine.RegisterScene("Boot", [](engine::Scene&) {
      auto* service = engine::GameObject::Create("Service");
      service->AddComponent<Counter>();
      // Takes the service out of the scene's fate, so it lives on when another scene replaces
      // Boot.
      engine::DontDestroyOnLoad(service);
    });
  }
  int builds = 0;
};

TEST_F(SceneTest, ReloadRebuildsSceneObjectsWhileSurvivorsKeepTheirState) {
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  auto* service = engine.FindObjectByName("Service")->GetComponent<Counter>();
  ASSERT_TRUE(engine.LoadSceneNow("Gameplay"));
  StepFrames(5);
  // Held by Ref because the reload destroys this tower: the Ref then tests false, where a raw
  // pointer would dangle. The service survives, so a plain pointer will do for it.
  engine::Ref<Counter> firstTower(engine.FindObjectByName("Tower")->GetComponent<Counter>());
  EXPECT_EQ(firstTower->value, 5);

  ASSERT_TRUE(engine::SceneManager::LoadScene("Gameplay"));
  // The swap comes before the first of these two updates, so the new tower reads 2 and the service
  // 5 + 2 = 7.
  StepFrames(2);
  EXPECT_FALSE(firstTower);
  auto* secondTower = engine.FindObjectByName("Tower")->GetComponent<Counter>();
  EXPECT_EQ(secondTower->value, 2);
  EXPECT_EQ(service->value, 7);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(engine.activeScene().name(), "Gameplay");
}

TEST_F(SceneTest, BackgroundLoadWaitsForActivationAndNotifiesTheChange) {
  std::vector<std::string> changes;
  engine::SceneManager::AddActiveSceneChangedListener(
      [&](const std::string& previous, const std::string& next) { changes.push_back(previous + ">" + next); });
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  auto load = engine::SceneManager::LoadSceneAsync("Gameplay");
  ASSERT_NE(load, nullptr);
  // While activation is held back, progress stops at 0.9 and Boot stays active however many frames
  // pass. Once it is allowed, one frame finishes the load.
  load->allowSceneActivation = false;
  StepFrames(10);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(engine.activeScene().name(), "Boot");
  load->allowSceneActivation = true;
  StepFrames(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(engine.activeScene().name(), "Gameplay");
  // Before the first load the active scene goes by the name "Empty".
  EXPECT_EQ(changes, (std::vector<std::string>{"Empty>Boot", "Boot>Gameplay"}));
}

TEST_F(SceneTest, AConnectedListenerHearsTheChangesUntilItsTokenGoes) {
  std::vector<std::string> changes;
  engine::Subscription token =
      engine.ConnectActiveSceneChanged([&](const std::string&, const std::string& next) { changes.push_back(next); });
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  // The connection moves along with the token, so resetting the old one must not cut it: Gameplay
  // is still heard. The last load of Boot comes after the real reset and is not.
  engine::Subscription moved = std::move(token);
  token.Reset();  // moved from: holds nothing
  ASSERT_TRUE(engine.LoadSceneNow("Gameplay"));
  moved.Reset();
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  EXPECT_EQ(changes, (std::vector<std::string>{"Boot", "Gameplay"}));
}

TEST(SceneTokenTest, ATokenMayOutliveItsEngine) {
  engine::Subscription token;
  {
    // The engine dies at the end of this block while the token lives on. The token still tests
    // true, and its reset must work without an engine to disconnect from.
    engine::Engine engine;
    token = engine.ConnectActiveSceneChanged([](const std::string&, const std::string&) {});
  }
  EXPECT_TRUE(token);
  token.Reset();
  EXPECT_FALSE(token);
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithOneErrorLine) {
  LogLines logged;
  EXPECT_FALSE(engine::SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(engine::SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  // One line from each of the two refused loads.
  EXPECT_EQ(logged.errors().size(), 2u);
}

TEST_F(SceneTest, LookupByTypeNamePrefersActiveObjects) {
  // Created first, so a search that ignored the active state could stop at this one.
  auto* hidden = engine::GameObject::Create("Hidden");
  hidden->AddComponent<Counter>();
  hidden->SetActive(false);
  auto* shown = engine::GameObject::Create("Shown")->AddComponent<Counter>();
  EXPECT_EQ(engine.FindComponentByTypeName("Counter"), shown);
  // The name of the base class finds the derived Counter too.
  EXPECT_EQ(engine.FindComponentByTypeName("Component"), shown);
  EXPECT_EQ(engine.FindComponentByTypeName("Missing"), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Counter>(), shown);
}

}  // namespace
