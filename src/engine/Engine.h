#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"

namespace engine {

class Component;
class GameObject;
class PhysicsWorld;
class TweenManager;

// The engine: scenes, the frame loop and the subsystems that run inside it. One engine
// exists at a time; game code reaches it through the static facades (Time, SceneManager,
// Input) or Engine::Current().
//
// Frame order: scene switches and messages, input, pending Starts, fixed steps (FixedUpdate,
// physics, contacts), Update, timed sequences, tweens, LateUpdate, drawing, end-of-frame
// waits, deferred destruction.
class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame that took unscaledSeconds of real time.
  void Step(double unscaledSeconds);

  CoroutineScheduler& coroutines() { return coroutines_; }
  TweenManager& tweens() { return *tweens_; }
  PhysicsWorld& physics() { return *physics_; }

  // The drawing step of the frame, installed by the presentation layer.
  void SetDrawHook(std::function<void()> drawHook) { drawHook_ = std::move(drawHook); }
  // Runs right after input is latched, before Starts and Updates (the UI routes the pointer
  // there). The hook lives as long as the engine, or until it is replaced.
  void SetInputHook(std::function<void()> inputHook) { inputHook_ = std::move(inputHook); }

  // Application lifecycle, delivered to every active and enabled component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // Queues a text message for the active object named objectName; safe from any thread,
  // delivered on the main thread at the start of the next frame.
  void PostMessage(std::string objectName, std::string method, std::string text);

  // Scenes.
  void RegisterScene(const std::string& name, SceneManager::Builder builder);
  bool HasScene(const std::string& name) const;
  // Loads now, in the middle of the caller's frame; used at start-up and by tests.
  bool LoadSceneNow(const std::string& name);
  bool RequestSceneLoad(const std::string& name);
  std::shared_ptr<AsyncOperation> RequestSceneLoadAsync(const std::string& name);
  // Told the scene's name when a load behind a progress bar is asked for, so that what the
  // scene will need can be readied while the bar fills.
  void SetAsyncLoadHook(std::function<void(const std::string& scene)> asyncLoadHook) {
    asyncLoadHook_ = std::move(asyncLoadHook);
  }
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  int AddActiveSceneChangedListener(SceneManager::ActiveSceneChanged listener);
  void RemoveActiveSceneChangedListener(int listenerId);
  // Listens for as long as the returned token lives, which may outlive the engine.
  [[nodiscard]] Subscription ConnectActiveSceneChanged(SceneManager::ActiveSceneChanged listener);
  void MoveToPersistentScene(GameObject& object);

  // While a build is open, new components wait to wake until it closes.
  void BeginBuild();
  void EndBuild();

  // Lookups over the persistent scene, then the active scene, depth first.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;
  GameObject* FindObjectByName(std::string_view name, bool includeInactive = false) const;
  // The first live component whose type (or a base type) has this name; active ones first.
  Component* FindComponentByTypeName(std::string_view typeName) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject([&](GameObject& object) {
      if (found || (!includeInactive && !object.activeInHierarchy())) return;
      found = object.GetComponent<T>();
    });
    return found;
  }

  // Called by objects and components.
  void OnComponentAttached(Component& component);
  void RefreshComponent(Component& component);
  void RequestDestroy(GameObject& object);
  void RequestDestroy(Component& component);
  void ForgetComponent(Component& component);
  Scene& sceneForNewObjects();
  std::size_t activeComponentCount() const;

 private:
  void ProcessSceneLoads();
  void DeliverMessages();
  void RunPendingStarts();
  void RunFixedSteps();
  void RunUpdates(void (Component::*hook)());
  void SweepDestroyed();
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void CompactUpdatables();
  void UnloadScene(Scene& scene);
  void ForEachRunning(const std::function<void(Component&)>& visit);

  CoroutineScheduler coroutines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::function<void()> drawHook_;
  std::function<void()> inputHook_;
  std::function<void(const std::string&)> asyncLoadHook_;

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  Scene* buildTarget_ = nullptr;
  std::map<std::string, SceneManager::Builder> builders_;
  std::optional<std::string> pendingLoad_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
  // Shared with the tokens of ConnectActiveSceneChanged.
  std::shared_ptr<std::map<int, SceneManager::ActiveSceneChanged>> sceneListeners_ =
      std::make_shared<std::map<int, SceneManager::ActiveSceneChanged>>();
  int nextListenerId_ = 1;

  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingActivation_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Component*> updatables_;
  std::size_t vacantSlots_ = 0;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  double fixedAccumulator_ = 0.0;
  bool quitRequested_ = false;

  struct QueuedMessage {
    std::string objectName;
    std::string method;
    std::string text;
  };
  std::mutex messageMutex_;
  std::vector<QueuedMessage> messages_;
};

}  // namespace engine
