#pragma once

#include <functional>
#include <map>

// A notification that screens join and leave by the id they got. The data layer fires it;
// the screens above it listen, so data never reaches up to them.
template <typename... Args>
class Notification {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    int id = nextId_++;
    listeners_[id] = std::move(listener);
    return id;
  }
  void Remove(int id) { listeners_.erase(id); }
  bool empty() const { return listeners_.empty(); }

  void Fire(Args... args) const {
    // A listener may leave while it is being told.
    std::map<int, Listener> snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) {
      if (listeners_.count(id)) listener(args...);
    }
  }

 private:
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
};
