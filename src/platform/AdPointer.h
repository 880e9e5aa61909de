#pragma once

#include "engine/Object.h"
#include "platform/AdControl.h"

namespace platform {

// Turns the latched pointer into presses of ad controls: a press and a release over the
// same control is a click.
class AdPointer {
 public:
  // Reads this frame's pointer state (after Input::LatchFrame) and clicks at most one control.
  void Route();

 private:
  engine::Ref<AdControl> pressed_;
};

}  // namespace platform
