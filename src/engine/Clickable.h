#pragma once

namespace engine {

// Something a script's `click` can press: UI buttons implement it next to their Component
// base, and the driver finds them by object path.
class Clickable {
 public:
  virtual ~Clickable() = default;
  virtual bool IsInteractable() const = 0;
  virtual void Click() = 0;
};

}  // namespace engine
