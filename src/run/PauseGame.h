#pragma once

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "foundation/Singleton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The countdown shown after a mid-run interstitial before play resumes. Counts in real
// time, so a stopped game clock does not hold it.
class PauseGame : public Singleton<PauseGame> {
  ENGINE_COMPONENT(PauseGame, Singleton<PauseGame>)

 public:
  static constexpr float kStepSeconds = 1.0f;

  engine::Ref<engine::GameObject> bg;
  engine::Ref<engine::Text> txtCount;

  void OnPauseGame();

  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine CountDown();
  void ShowCount(const char* text);
  void ResumeRun();
};
