/*
 * Runs the frame and the life of the objects in it. Step takes time, scene loads, messages, input,
 * component hooks, coroutines, tweens and drawing through a fixed order, then destroys what was
 * queued. Components come in through RefreshComponent, which matches Awake, OnEnable and a slot in
 * the update list to the object's active state, and queued ones go out through SweepDestroyed. A
 * slot given up during a frame turns null and is closed up at the end, so loops over the list keep
 * their indices.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/WallClock.h"

namespace engine {
namespace {

Engine* current = nullptr;

// A slow frame must not make the simulation run a long burst of fixed steps.
constexpr int kMaxFixedStepsPerFrame = 8;
// A background load reports progress over a few frames before it may activate.
constexpr float kAsyncProgressPerFrame = 0.3f;
constexpr float kHeldProgress = 0.9f;

// Returns a copy, so UnloadScene can destroy roots while it loops without the list changing under
// it.
std::vector<GameObject*> SnapshotRoots(const Scene& scene) { return scene.rootObjects(); }

void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (const auto& child : object.children()) CollectSubtree(*child, out);
}

void VisitTree(GameObject& object, const std::function<void(GameObject&)>& visit) {
  visit(object);
  for (std::size_t index = 0; index < object.childCount(); ++index) VisitTree(*object.GetChild(index), visit);
}

}  // namespace

Engine::Engine()
    : tweens_(std::make_unique<TweenManager>()),
      physics_(std::make_unique<PhysicsWorld>()),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      active_(std::make_unique<Scene>("Empty")) {
  if (current) Log::Error("A second engine was created; the first one is replaced");
  current = this;
  Time::Reset();
  Input::Reset();
}

// The order matters. Tweens stop before the objects go, and the objects go while coroutines and
// physics still exist, since destroying them stops coroutines and runs their hooks. The current
// pointer is cleared last, so those hooks can still reach this engine, and only if no later engine
// has taken its place.
Engine::~Engine() {
  tweens_->KillAll();
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  SweepDestroyed();
  coroutines_.Clear();
  physics_.reset();
  if (current == this) current = nullptr;
}

// Dereferences without a check, so code that may run without an engine asks HasCurrent first, as
// DrawList::Collect does.
Engine& Engine::Current() { return *current; }
bool Engine::HasCurrent() { return current != nullptr; }

void Engine::Step(double unscaledSeconds) {
  Time::BeginFrame(unscaledSeconds);
  if (WallClock::IsPinned()) WallClock::Advance(unscaledSeconds);
  ProcessSceneLoads();
  DeliverMessages();
  Input::LatchFrame();
  if (inputHook_) inputHook_();
  // Starts run twice: here so that waiting components have started before a FixedUpdate, and again
  // after the fixed steps so that ones enabled there get Start before their first Update.
  RunPendingStarts();
  RunFixedSteps();
  RunPendingStarts();
  RunUpdates(&Component::Update);
  coroutines_.ResumeFrameWaits();
  tweens_->Update(Time::deltaTime(), Time::unscaledDeltaTime());
  RunUpdates(&Component::LateUpdate);
  if (drawHook_) drawHook_();
  coroutines_.ResumeEndOfFrameWaits();
  // Queued destroys wait until the draw hook and the end-of-frame coroutines are done, so pointers
  // collected for drawing are not freed by the sweep while in use.
  SweepDestroyed();
  CompactUpdatables();
}

void Engine::RunUpdates(void (Component::*hook)()) {
  // The count is taken once, so a component enabled by a hook waits for the next pass. Access is
  // by index because such an addition may move the vector's storage.
  std::size_t count = updatables_.size();
  for (std::size_t index = 0; index < count; ++index) {
    Component* component = updatables_[index];
    if (component && component->started_) (component->*hook)();
  }
}

void Engine::RunFixedSteps() {
  fixedAccumulator_ += Time::deltaTime();
  float step = Time::fixedDeltaTime();
  int steps = 0;
  // The small allowance lets a step run when rounding leaves the sum a hair short. With a step of
  // 0.02, a delta of 0.05 runs two steps and carries 0.01 over.
  while (fixedAccumulator_ + 1e-6 >= step && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    Time::SetInFixedStep(true);
    RunUpdates(&Component::FixedUpdate);
    physics_->Step(step);
    Time::SetInFixedStep(false);
    physics_->DeliverContacts();
  }
  // At the limit the backlog is cut to one step. With a step of 0.02, a delta of 0.5 runs 0.16
  // seconds and keeps 0.02 of the remaining 0.34, so the simulation falls behind instead of
  // catching up in later frames.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, step);
}

void Engine::RunPendingStarts() {
  // The size is read on each round, because a Start may enable further components, which are
  // appended and started in this same pass.
  for (std::size_t index = 0; index < pendingStart_.size(); ++index) {
    Component* component = pendingStart_[index].get();
    if (!component) continue;
    component->startPending_ = false;
    // A component disabled before its Start leaves the queue with startPending_ cleared, so
    // enabling it later queues it again.
    if (!component->running_ || component->started_) continue;
    component->started_ = true;
    component->Start();
  }
  pendingStart_.clear();
}

void Engine::OnComponentAttached(Component& component) {
  if (component.gameObject()->activeInHierarchy()) RefreshComponent(component);
}

// Safe to call repeatedly in the sense that hooks fire only on a change: awoken_ limits Awake to
// once, and running_ records whether OnEnable or OnDisable came last.
void Engine::RefreshComponent(Component& component) {
  if (component.IsDestroyPending()) return;
  GameObject& object = *component.gameObject_;
  // Coroutines stop when the object goes inactive; disabling just the component does not stop them
  // here.
  if (!object.activeInHierarchy()) coroutines_.StopAll(&component);
  if (object.activeInHierarchy() && !component.awoken_) {
    // While a scene is being built, waking is put off to EndBuild, which calls this method again.
    if (buildDepth_ > 0) {
      pendingActivation_.emplace_back(&component);
      return;
    }
    component.awoken_ = true;
    component.Awake();
    // Awake may ask for its own component's destruction, and OnEnable must not follow then.
    if (component.IsDestroyPending()) return;
  }
  bool shouldRun = component.awoken_ && component.enabled_ && object.activeInHierarchy();
  if (shouldRun && !component.running_) {
    // The flag and the slot are set before OnEnable, so if that hook disables the component again,
    // the nested call finds a running component and undoes it properly.
    component.running_ = true;
    component.updateSlot_ = static_cast<int>(updatables_.size());
    updatables_.push_back(&component);
    if (!component.started_ && !component.startPending_) {
      component.startPending_ = true;
      pendingStart_.emplace_back(&component);
    }
    component.OnEnable();
  } else if (!shouldRun && component.running_) {
    component.running_ = false;
    ForgetComponent(component);
    component.OnDisable();
  }
}

// Each null in the list is counted once in vacantSlots_, which activeComponentCount subtracts. The
// -1 check keeps a second call from counting the same vacancy again.
void Engine::ForgetComponent(Component& component) {
  if (component.updateSlot_ < 0) return;
  updatables_[static_cast<std::size_t>(component.updateSlot_)] = nullptr;
  component.updateSlot_ = -1;
  ++vacantSlots_;
}

// Order is kept and the stored slots are renewed: in a list of A, null, C, the slot of C goes from
// 2 to 1. It must not run inside a loop over the list, whose indices would shift.
void Engine::CompactUpdatables() {
  if (vacantSlots_ == 0) return;
  std::erase(updatables_, nullptr);
  for (std::size_t index = 0; index < updatables_.size(); ++index) {
    updatables_[index]->updateSlot_ = static_cast<int>(index);
  }
  vacantSlots_ = 0;
}

std::size_t Engine::activeComponentCount() const { return updatables_.size() - vacantSlots_; }

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  // Builds can nest; only the outermost end wakes the waiting components, and an unmatched call
  // does nothing.
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  // Taken out before the loop, since an Awake may open a build of its own and fill the queue
  // again.
  std::vector<Ref<Component>> waiting = std::move(pendingActivation_);
  pendingActivation_.clear();
  for (Ref<Component>& component : waiting) {
    if (Component* alive = component.get()) RefreshComponent(*alive);
  }
}

void Engine::RequestDestroy(GameObject& object) {
  // A repeated request is ignored, so an object is queued once. Until the sweep it stays in its
  // scene, though the lookups below pass over it.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  pendingDestroyObjects_.emplace_back(&object);
}

void Engine::RequestDestroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  pendingDestroyComponents_.emplace_back(&component);
}

void Engine::SweepDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is waiting.
  while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
    // Each batch is moved out first, so hooks can queue more without disturbing the loop; the
    // outer loop picks those up.
    std::vector<Ref<Component>> components = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (Ref<Component>& component : components) {
      if (Component* alive = component.get()) DestroyComponentNow(*alive);
    }
    std::vector<Ref<GameObject>> objects = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (Ref<GameObject>& object : objects) {
      if (GameObject* alive = object.get()) DestroyObjectNow(*alive);
    }
  }
}

void Engine::DestroyComponentNow(Component& component) {
  if (component.running_) {
    component.running_ = false;
    ForgetComponent(component);
    component.OnDisable();
  }
  coroutines_.StopAll(&component);
  // A component that never woke gets no OnDestroy.
  if (component.awoken_) component.OnDestroy();
  GameObject& object = *component.gameObject_;
  auto& owned = object.components_;
  auto found = std::find_if(owned.begin(), owned.end(), [&](const auto& held) { return held.get() == &component; });
  // Its object gives up the component here, so the reference must not be used afterwards.
  if (found != owned.end()) owned.erase(found);
}

void Engine::DestroyObjectNow(GameObject& object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // The whole subtree is disabled before the first OnDestroy runs. A component is marked before
  // its OnDisable, and as RefreshComponent passes over marked ones, that hook cannot switch it
  // back on.
  for (GameObject* member : subtree) {
    member->destroyPending_ = true;
    for (const auto& component : member->components_) {
      component->destroyPending_ = true;
      if (component->running_) {
        component->running_ = false;
        ForgetComponent(*component);
        component->OnDisable();
      }
    }
  }
  for (GameObject* member : subtree) {
    for (const auto& component : member->components_) {
      coroutines_.StopAll(component.get());
      if (component->awoken_) {
        // Cleared before the hook, so a nested destroy of the same tree does not call OnDestroy
        // twice.
        component->awoken_ = false;
        component->OnDestroy();
      }
    }
  }
  std::unique_ptr<GameObject> owned = object.DetachFromOwner();
  owned.reset();
}

void Engine::UnloadScene(Scene& scene) {
  for (GameObject* root : SnapshotRoots(scene)) DestroyObjectNow(*root);
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  for (GameObject* root : persistent_->rootObjects()) VisitTree(*root, visit);
  for (GameObject* root : active_->rootObjects()) VisitTree(*root, visit);
}

// The first match in walk order wins, with the persistent scene ahead of the active one. The walk
// cannot be cut short, so once something is found the remaining visits do nothing.
GameObject* Engine::FindObjectByName(std::string_view name, bool includeInactive) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& object) {
    if (found || object.IsDestroyPending() || object.name() != name) return;
    if (includeInactive || object.activeInHierarchy()) found = &object;
  });
  return found;
}

// A match on an active object is preferred; the first one on an inactive object is returned only
// if there is no other.
Component* Engine::FindComponentByTypeName(std::string_view typeName) const {
  Component* firstActive = nullptr;
  Component* firstAny = nullptr;
  ForEachObject([&](GameObject& object) {
    if (firstActive || object.IsDestroyPending()) return;
    Component* match = object.GetComponentByTypeName(typeName);
    if (!match) return;
    if (!firstAny) firstAny = match;
    if (object.activeInHierarchy()) firstActive = match;
  });
  return firstActive ? firstActive : firstAny;
}

Scene& Engine::sceneForNewObjects() { return buildTarget_ ? *buildTarget_ : *active_; }

void Engine::MoveToPersistentScene(GameObject& object) {
  // A scene's list holds roots, so asking for a child moves the whole tree it belongs to.
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  if (root->scene() == persistent_.get()) return;
  std::unique_ptr<GameObject> detached = root->DetachFromOwner();
  detached->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(detached));
}

void Engine::RegisterScene(const std::string& name, SceneManager::Builder builder) {
  builders_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const { return builders_.count(name) > 0; }

bool Engine::LoadSceneNow(const std::string& name) {
  auto builder = builders_.find(name);
  if (builder == builders_.end()) {
    Log::Errorf("Scene '{}' does not exist", name);
    return false;
  }
  // Copied now because active_ is replaced before the listeners are told the old name.
  std::string previous = active_->name();
  tweens_->KillAll();
  UnloadScene(*active_);
  active_ = std::make_unique<Scene>(name);
  // Components made by the builder stay asleep until EndBuild, so an Awake can find objects the
  // builder creates after its own.
  BeginBuild();
  buildTarget_ = active_.get();
  builder->second(*active_);
  buildTarget_ = nullptr;
  EndBuild();
  // Listeners are copied before being called, as one of them may add or remove listeners, itself
  // included.
  std::vector<SceneManager::ActiveSceneChanged> listeners;
  for (auto& [id, listener] : *sceneListeners_) listeners.push_back(listener);
  for (auto& listener : listeners) listener(previous, name);
  return true;
}

bool Engine::RequestSceneLoad(const std::string& name) {
  if (!HasScene(name)) {
    Log::Errorf("Scene '{}' does not exist", name);
    return false;
  }
  // A later request replaces an earlier one that is still waiting; the switch happens at the start
  // of a following Step.
  pendingLoad_ = name;
  return true;
}

std::shared_ptr<AsyncOperation> Engine::RequestSceneLoadAsync(const std::string& name) {
  if (!HasScene(name)) {
    Log::Errorf("Scene '{}' does not exist", name);
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  operation->sceneName = name;
  asyncLoads_.push_back(operation);
  if (asyncLoadHook_) asyncLoadHook_(name);
  return operation;
}

void Engine::ProcessSceneLoads() {
  if (pendingLoad_) {
    std::string name = std::move(*pendingLoad_);
    // Cleared before loading, so a request made while the new scene wakes is kept for the next
    // frame.
    pendingLoad_.reset();
    LoadSceneNow(name);
  }
  for (std::size_t index = 0; index < asyncLoads_.size(); ++index) {
    std::shared_ptr<AsyncOperation> operation = asyncLoads_[index];
    // A load at 0.6 rises to 0.9 in this frame and can switch in the next at the earliest, since
    // each operation takes one branch a frame.
    if (operation->progress < kHeldProgress) {
      operation->progress = std::min(kHeldProgress, operation->progress + kAsyncProgressPerFrame);
    } else if (operation->allowSceneActivation) {
      // Removed before the load, which may itself add operations to the list; the local pointer
      // keeps this one alive until it is marked done.
      asyncLoads_.erase(asyncLoads_.begin() + static_cast<std::ptrdiff_t>(index));
      LoadSceneNow(operation->sceneName);
      operation->progress = 1.0f;
      operation->isDone = true;
      return;  // one switch per frame
    }
  }
}

int Engine::AddActiveSceneChangedListener(SceneManager::ActiveSceneChanged listener) {
  int id = nextListenerId_++;
  (*sceneListeners_)[id] = std::move(listener);
  return id;
}

void Engine::RemoveActiveSceneChangedListener(int listenerId) { sceneListeners_->erase(listenerId); }

Subscription Engine::ConnectActiveSceneChanged(SceneManager::ActiveSceneChanged listener) {
  int id = AddActiveSceneChangedListener(std::move(listener));
  // Held weakly, so a subscription may outlive the engine: the lock then fails and ending it does
  // nothing.
  std::weak_ptr<std::map<int, SceneManager::ActiveSceneChanged>> listeners = sceneListeners_;
  return Subscription([listeners, id] {
    if (auto live = listeners.lock()) live->erase(id);
  });
}

// Only the queue is touched, under its lock, so other threads can post; receivers run on the
// thread that calls Step.
void Engine::PostMessage(std::string objectName, std::string method, std::string text) {
  std::lock_guard lock(messageMutex_);
  messages_.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void Engine::DeliverMessages() {
  std::vector<QueuedMessage> delivering;
  {
    std::lock_guard lock(messageMutex_);
    // Swapped out under the lock and delivered after its release, so a receiver can post again;
    // such a message waits for the next frame.
    delivering.swap(messages_);
  }
  for (const QueuedMessage& message : delivering) {
    GameObject* receiver = FindObjectByName(message.objectName);
    if (!receiver) {
      Log::Errorf("Message {} for missing object {} dropped", message.method, message.objectName);
      continue;
    }
    if (!receiver->SendMessage(message.method, message.text)) {
      Log::Errorf("Object {} has no method {}", message.objectName, message.method);
    }
  }
}

// Hooks may disable or destroy other components, so it works on a snapshot of references and
// checks each one again just before its visit. Unlike RunUpdates it does not ask for started_, so
// a component can hear of a pause before its Start.
void Engine::ForEachRunning(const std::function<void(Component&)>& visit) {
  std::vector<Ref<Component>> running;
  running.reserve(updatables_.size());
  for (Component* component : updatables_) {
    if (component) running.emplace_back(component);
  }
  for (Ref<Component>& component : running) {
    if (Component* alive = component.get(); alive && alive->running_) visit(*alive);
  }
}

void Engine::SendApplicationPause(bool paused) {
  ForEachRunning([paused](Component& component) { component.OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
  ForEachRunning([focused](Component& component) { component.OnApplicationFocus(focused); });
}

void Engine::SendApplicationQuit() {
  ForEachRunning([](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace engine
