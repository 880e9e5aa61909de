/*
 * Maintains the tree of scene objects. Each object in the tree is owned by its parent's child list
 * or, at the top, by its scene's root list, while parent_ and scene_ are plain back pointers that
 * must change together with those lists. Whether an object is active is cached in
 * activeInHierarchy_ and pushed down the tree, with the Engine told about each affected component.
 * Destroying goes through requests to the Engine, and lookups by path or type skip whatever is
 * waiting to be destroyed.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = Engine::Current();
  if (parent) {
    auto child = std::make_unique<GameObject>(std::move(name), parent->scene_);
    GameObject* created = child.get();
    created->parent_ = parent;
    // Copying the flag is enough here: the new object has no components or children to notify yet.
    created->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(child));
    return created;
  }
  Scene& scene = engine.sceneForNewObjects();
  auto root = std::make_unique<GameObject>(std::move(name), &scene);
  GameObject* created = root.get();
  scene.roots_.push_back(std::move(root));
  return created;
}

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), transform_(*this), scene_(scene) {}

GameObject::~GameObject() {
  // Children go first so that no component outlives the object it points up to.
  children_.clear();
  components_.clear();
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  // An object is active only if its own flag and its parent's cached result are both set. If the
  // result does not change, the subtree below is already right and is not visited.
  bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (nowActive == activeInHierarchy_) return;
  // The new value is stored before anyone is notified, because the children's refresh reads it
  // through parent_.
  activeInHierarchy_ = nowActive;
  Engine& engine = Engine::Current();
  // The loop goes by index and reads the size each time, so a component added during a refresh
  // does not break it as it could break an iterator.
  for (std::size_t index = 0; index < components_.size(); ++index) {
    engine.RefreshComponent(*components_[index]);
  }
  // Refreshing may reorder or move children, so the loop runs over a copy of the list. A child
  // that has left this parent meanwhile is skipped; SetParent has its own refresh.
  std::vector<GameObject*> snapshot;
  snapshot.reserve(children_.size());
  for (const auto& child : children_) snapshot.push_back(child.get());
  for (GameObject* child : snapshot) {
    if (child->parent_ == this) child->RefreshActiveInHierarchy();
  }
}

GameObject* GameObject::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// The returned pointer is the sole owner, so dropping it deletes the object with its subtree.
// scene_ stays set, which lets SetParent put the object among that scene's roots. Null means the
// object was not in the list that should hold it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& held) { return held.get() == this; });
  if (found == siblings.end()) return nullptr;
  std::unique_ptr<GameObject> detached = std::move(*found);
  siblings.erase(found);
  parent_ = nullptr;
  return detached;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (const auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walking up from the new parent finds this object if the move would close a circle, in which
  // the objects would own each other and drop out of the scene. It also catches an object given
  // itself as parent.
  for (GameObject* ancestor = newParent; ancestor; ancestor = ancestor->parent_) {
    if (ancestor == this) {
      Log::Errorf("Cannot put {} under its own descendant", name_);
      return;
    }
  }
  // World values depend on the chain of parents, so they are taken before the object leaves the
  // old one.
  Vec3 worldPosition = transform_.position();
  float worldRotation = transform_.rotation();
  Vec3 worldScale = transform_.lossyScale();

  std::unique_ptr<GameObject> detached = DetachFromOwner();
  if (!detached) return;
  if (newParent) {
    parent_ = newParent;
    if (scene_ != newParent->scene_) SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(detached));
  } else {
    scene_->roots_.push_back(std::move(detached));
  }
  transform_.ParentChanged();

  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
    // The local scale is the world scale divided by the parent's: 3 under a parent of 2 becomes
    // 1.5. On an axis where the parent's scale is 0 the world value is used as it is, to avoid
    // dividing by zero.
    Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3{1.0f, 1.0f, 1.0f};
    auto divide = [](float value, float by) { return by == 0.0f ? value : value / by; };
    transform_.SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                              divide(worldScale.z, parentScale.z)});
  }
  // This comes last so that components switched on or off by the new parent see the final place in
  // the tree.
  RefreshActiveInHierarchy();
}

int GameObject::siblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t index = 0; index < siblings.size(); ++index) {
    if (siblings[index].get() == this) return static_cast<int>(index);
  }
  return -1;
}

void GameObject::SetAsLastSibling() {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& held) { return held.get() == this; });
  // Rotating moves this object to the end and keeps the order of the others: B in A B C D gives A
  // C D B.
  if (found != siblings.end()) std::rotate(found, found + 1, siblings.end());
}

void GameObject::SetAsFirstSibling() {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& held) { return held.get() == this; });
  // The same in the other direction: C in A B C D gives C A B D.
  if (found != siblings.end()) std::rotate(siblings.begin(), found, found + 1);
}

GameObject* GameObject::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& child : children_) {
    if (child->name_ != head || child->IsDestroyPending()) continue;
    if (slash == std::string_view::npos) return child.get();
    // Siblings may share a name, so when the rest of the path fails under one match the search
    // goes on with the next. For "Panel/Button" the child Panel is asked for "Button".
    if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  for (const auto& component : components_) {
    if (!component->IsDestroyPending() && component->IsA(typeName)) return component.get();
  }
  return nullptr;
}

bool GameObject::SendMessage(std::string_view method, const std::string& text) {
  bool handled = false;
  for (std::size_t index = 0; index < components_.size(); ++index) {
    Component& component = *components_[index];
    // Delivery does not stop at the first taker; the result only tells whether at least one
    // component handled the message.
    if (!component.IsDestroyPending() && component.ReceiveMessage(method, text)) handled = true;
  }
  return handled;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // The owner is set and the component stored before the Engine hears of it, so code run from that
  // call can already reach the object and find the component on it. The reference stays valid
  // because the vector moves only the owning pointer.
  component->gameObject_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  Engine::Current().OnComponentAttached(attached);
}

void Destroy(GameObject* object) {
  // This only files a request, and null is ignored.
  if (object) Engine::Current().RequestDestroy(*object);
}

void Destroy(Component* component) {
  if (component) Engine::Current().RequestDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::Current().MoveToPersistentScene(*object);
}

}  // namespace engine
