#pragma once

#include <functional>
#include <map>
#include <vector>

namespace platform {

// A notification of the ad network that any number of handlers can subscribe to.
// Handlers may subscribe or unsubscribe while it is being raised: the raise calls the
// handlers that were subscribed when it began.
template <typename... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns the subscription's id for Unsubscribe.
  int Subscribe(Handler handler) {
    int id = nextId_++;
    handlers_.emplace(id, std::move(handler));
    return id;
  }
  void Unsubscribe(int id) { handlers_.erase(id); }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }

  void Raise(Args... args) const {
    std::vector<Handler> current;
    current.reserve(handlers_.size());
    for (const auto& [id, handler] : handlers_) current.push_back(handler);
    for (const Handler& handler : current) {
      if (handler) handler(args...);
    }
  }

 private:
  std::map<int, Handler> handlers_;
  int nextId_ = 1;
};

}  // namespace platform
