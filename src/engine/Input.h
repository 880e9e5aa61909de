#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Key { Escape, Back, Space, Return, Backspace };

// The primary pointer and the few keys the game reads. Events arrive from the window or
// from the automation driver and are latched at the start of each frame, so a press and
// release in the same frame still count as a tap.
class Input {
 public:
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  // Screen position in window pixels, origin bottom-left.
  static Vec2 mousePosition();
  static bool GetKeyDown(Key key);

  // Event side (window or driver).
  static void QueuePointerDown(Vec2 screenPosition);
  static void QueuePointerUp(Vec2 screenPosition);
  static void QueuePointerMove(Vec2 screenPosition);
  static void QueueKeyDown(Key key);
  static void QueueText(const std::string& text);
  // Text typed this frame (for text fields).
  static const std::string& typedText();

  // Engine side.
  static void Reset();
  static void LatchFrame();
};

}  // namespace engine
