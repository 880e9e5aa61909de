#pragma once

#include <functional>

#include "engine/Clickable.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace platform {

// A pressable part of an ad (a close button, the ad itself). The ad views route the
// pointer to it themselves, because a full-screen ad runs while the game's frames stand
// still; a script's `click` presses it by its object path.
class AdControl : public engine::Component, public engine::Clickable {
  ENGINE_COMPONENT(AdControl, engine::Component)

 public:
  std::function<void()> onClick;

  bool IsInteractable() const override;
  void Click() override;

  // The control under a screen point (window pixels, origin bottom-left), or null.
  static AdControl* Under(engine::Vec2 screenPoint);
};

}  // namespace platform
