#pragma once

namespace engine {

// Runs every tween of the engine once per frame.
class TweenManager {
 public:
  void Update(float deltaTime, float unscaledDeltaTime);
  void KillAll();
};

}  // namespace engine
