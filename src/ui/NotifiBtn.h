#pragma once

#include "engine/Button.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

// A button with a badge: its first child, hidden until there is something to collect.
class NotifiBtn : public engine::Button {
  ENGINE_COMPONENT(NotifiBtn, engine::Button)

 public:
  engine::Ref<engine::GameObject> notifiIcon;

  void SetNotifi(bool isActive);
  bool IsOnNotifiIcon() const;

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  // The badge may be set by the screen manager before this button first wakes; whichever
  // comes first takes the icon and hides it, so a badge set early is not lost.
  void TakeIcon();
  bool iconTaken_ = false;
};
