#pragma once

#include <functional>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
}

// The full-screen cover shown while the scene is reloaded: it hides the screen layers,
// waits, then runs what it was shown for (the reload).
class TransitionPanel : public BasePanel {
  ENGINE_COMPONENT(TransitionPanel, BasePanel)

 public:
  engine::Ref<engine::GameObject> mainCanvas;
  engine::Ref<engine::GameObject> capyHouseCanvas;
  float loadingTime = 3.0f;

  void Show() override { Show(nullptr); }
  void Show(std::function<void()> callback);

  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine Cover();
  void ShowLayers(bool shown);

  std::function<void()> callback_;
  engine::CoroutineId cover_{};
};
