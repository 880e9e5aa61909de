#pragma once

#include <functional>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
}

// The full-screen cover shown while the scene is reloaded. It hides the screen layers
// beneath it for loadingTime seconds of real time, then runs its callback.
class TransitionPanel : public BasePanel {
  ENGINE_COMPONENT(TransitionPanel, BasePanel)

 public:
  engine::Ref<engine::GameObject> mainCanvas;
  engine::Ref<engine::GameObject> capyHouseCanvas;
  float loadingTime = 3.0f;

  using BasePanel::Show;
  void Show(std::function<void()> callback);

  void Inspect(engine::Inspector& inspector) override;

 private:
  std::function<void()> callback_;

  engine::Routine CoverThenRun();
  void SetLayersActive(bool active);
};
