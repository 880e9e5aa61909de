#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// Base of every screen and popup: shown and hidden with one pop-in over a dim that is the
// first child of the panel's parent.
class BasePanel : public engine::Component {
  ENGINE_COMPONENT(BasePanel, engine::Component)

 public:
  static constexpr float kDimAlpha = 0.5f;
  static constexpr float kPopInSeconds = 0.2f;
  static constexpr float kPopOvershoot = 1.1f;
  static constexpr float kSettleSeconds = 0.1f;
  static constexpr float kPopOutSeconds = 0.15f;

  bool showAnim = true;
  engine::Ref<engine::Image> dim;
  bool fromCapyHouse = false;
  // The close or back control the back key presses while this panel is on top; a panel
  // without one ignores the back key.
  engine::Ref<engine::Button> backButton;
  // Panels that stay up under every screen (the top bar) are never "on top" for the back key.
  bool ignoresBackKey = false;

  virtual void Show();
  virtual void Hide();
  virtual void ForceShow();
  bool IsShowing() const;

  void Inspect(engine::Inspector& inspector) override;

 private:
  void PopIn();
  void FadeInDim();
  void StopPanelTweens();
};
