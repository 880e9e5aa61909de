#pragma once

#include <functional>
#include <utility>

namespace engine {

// A handler's hold on a notification: the handler stays subscribed for as long as the
// token lives, and destroying the token (or Reset) unsubscribes it. Move-only. The source
// hands it out with the means to unsubscribe, which must stay safe once the source is gone.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
  Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (std::function<void()> unsubscribe = std::exchange(unsubscribe_, nullptr)) unsubscribe();
  }
  // True while it holds a subscription.
  explicit operator bool() const { return static_cast<bool>(unsubscribe_); }

 private:
  std::function<void()> unsubscribe_;
};

}  // namespace engine
