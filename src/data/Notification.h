#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/Subscription.h"

// A notification the data layer fires and the screens above it listen to, so data never
// reaches up to them. A listener is told for as long as the token it got lives; the token
// may outlive the notification.
template <typename... Args>
class Notification {
 public:
  using Listener = std::function<void(Args...)>;

  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  [[nodiscard]] engine::Subscription Listen(Listener listener) {
    int id = nextId_++;
    (*listeners_)[id] = std::move(listener);
    std::weak_ptr<Listeners> held = listeners_;
    return engine::Subscription([held, id] {
      if (std::shared_ptr<Listeners> listeners = held.lock()) listeners->erase(id);
    });
  }
  bool empty() const { return listeners_->empty(); }

  void Fire(Args... args) const {
    // A listener may leave, or another join, while it is being told.
    Listeners snapshot = *listeners_;
    for (const auto& [id, listener] : snapshot) {
      if (listeners_->count(id)) listener(args...);
    }
  }

 private:
  using Listeners = std::map<int, Listener>;
  std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
  int nextId_ = 1;
};
