#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Subscription.h"

namespace platform {

// A notification of the ad network that any number of handlers can subscribe to.
// Handlers may subscribe or unsubscribe while it is being raised: the raise calls the
// handlers that were subscribed when it began.
template <typename... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  // Returns the subscription's id for Unsubscribe.
  int Subscribe(Handler handler) {
    int id = state_->nextId++;
    state_->handlers.emplace(id, std::move(handler));
    return id;
  }
  void Unsubscribe(int id) { state_->handlers.erase(id); }
  // Subscribes for as long as the returned token lives, which may outlive the event.
  [[nodiscard]] engine::Subscription Connect(Handler handler) {
    int id = Subscribe(std::move(handler));
    std::weak_ptr<State> state = state_;
    return engine::Subscription([state, id] {
      if (std::shared_ptr<State> live = state.lock()) live->handlers.erase(id);
    });
  }
  void Clear() { state_->handlers.clear(); }
  bool empty() const { return state_->handlers.empty(); }

  void Raise(Args... args) const {
    std::vector<Handler> current;
    current.reserve(state_->handlers.size());
    for (const auto& [id, handler] : state_->handlers) current.push_back(handler);
    for (const Handler& handler : current) {
      if (handler) handler(args...);
    }
  }

 private:
  struct State {
    std::map<int, Handler> handlers;
    int nextId = 1;
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform
