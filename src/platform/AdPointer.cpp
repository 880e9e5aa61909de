/*
 * Remembers the control pressed until the release, which clicks it if it matches.
 */
#include "platform/AdPointer.h"

#include "engine/Input.h"

namespace platform {

void AdPointer::Route() {
  if (engine::Input::GetMouseButtonDown(0)) pressed_ = AdControl::Under(engine::Input::mousePosition());
  if (!engine::Input::GetMouseButtonUp(0)) return;
  AdControl* released = AdControl::Under(engine::Input::mousePosition());
  AdControl* pressed = pressed_.get();
  pressed_ = nullptr;
  // Both can be null and equal, hence the first test.
  if (released && released == pressed) released->Click();
}

}  // namespace platform
