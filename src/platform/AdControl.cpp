/*
 * Finds the control under a screen point by raycast, and presses it through onClick.
 */
#include "platform/AdControl.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/UIHitTest.h"

namespace platform {

bool AdControl::IsInteractable() const { return static_cast<bool>(onClick); }

void AdControl::Click() {
  if (!IsInteractable()) return;
  // Runs a copy, so a handler that replaces onClick does not destroy the function being run.
  std::function<void()> action = onClick;
  action();
}

AdControl* AdControl::Under(engine::Vec2 screenPoint) {
  engine::Graphic* hit = engine::UIHitTest::RaycastScreen(screenPoint);
  if (!hit) return nullptr;
  AdControl* control = hit->gameObject()->GetComponentInParent<AdControl>();
  return control && control->isActiveAndEnabled() ? control : nullptr;
}

}  // namespace platform
