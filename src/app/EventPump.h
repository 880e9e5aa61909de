#pragma once

#include "engine/Math.h"

namespace engine {
class Engine;
}

struct SDL_KeyboardEvent;

namespace app {

class Window;

// Hands the window's events to the game: pointer and keys to Input, focus, background
// and minimise to the lifecycle hooks.
class EventPump {
 public:
  // Drains the pending events. False when the player closed the window.
  bool Poll(engine::Engine& engine, Window& window);
  // Whether the last Poll brought anything from the player (pointer, keys, text).
  bool hadInput() const { return hadInput_; }

 private:
  void SetPaused(engine::Engine& engine, bool paused);
  void HandleKey(const SDL_KeyboardEvent& key, Window& window);

  bool paused_ = false;
  bool hadInput_ = false;
  engine::Vec2 lastPointer_;
};

}  // namespace app
