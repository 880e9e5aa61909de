#pragma once

#include <memory>

namespace engine {

// Base of everything that lives in a scene and can be destroyed. Destruction is deferred
// to the end of the frame; after that, every Ref to the object reads as empty.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // True once Destroy() was asked for (the object still exists until the frame ends).
  bool IsDestroyPending() const { return destroyPending_; }

 private:
  template <typename T>
  friend class Ref;
  friend class Engine;
  friend class GameObject;

  std::shared_ptr<char> life_;
  bool destroyPending_ = false;
};

// A reference that knows when its object has been destroyed, as a stored reference to a
// scene object must: after destruction it compares equal to null.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object) life_ = static_cast<const Object*>(object)->life_;
  }

  T* get() const { return life_.expired() ? nullptr : object_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* object_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
