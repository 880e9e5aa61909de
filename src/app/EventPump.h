#pragma once

namespace engine {
class Engine;
}

namespace app {

class Window;

// Hands the window's events to the game: pointer and keys to Input, focus, background
// and minimise to the lifecycle hooks.
class EventPump {
 public:
  // Drains the pending events. False when the player closed the window.
  bool Poll(engine::Engine& engine, const Window& window);

 private:
  void SetPaused(engine::Engine& engine, bool paused);

  bool paused_ = false;
};

}  // namespace app
