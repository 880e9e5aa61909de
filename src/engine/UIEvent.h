#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A control's notification: listeners run in the order added. A listener may add or
// remove listeners, or destroy the control, while the notification runs: a listener
// removed during a run is not called afterwards, one added during a run waits for the
// next.
template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    int id = state_->nextId++;
    state_->listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }

  void RemoveListener(int id) {
    auto& listeners = state_->listeners;
    for (std::size_t index = 0; index < listeners.size(); ++index) {
      if (listeners[index].id == id) {
        listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(index));
        return;
      }
    }
  }

  void RemoveAllListeners() { state_->listeners.clear(); }
  std::size_t listenerCount() const { return state_->listeners.size(); }

  void Invoke(Args... args) const {
    // The shared state outlives this event if a listener destroys the control.
    std::shared_ptr<State> state = state_;
    std::vector<Entry> snapshot = state->listeners;
    for (const Entry& entry : snapshot) {
      if (!state->Contains(entry.id)) continue;
      (*entry.listener)(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> listener;
  };
  struct State {
    std::vector<Entry> listeners;
    int nextId = 1;
    bool Contains(int id) const {
      for (const Entry& entry : listeners) {
        if (entry.id == id) return true;
      }
      return false;
    }
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
