#pragma once

#include <array>

#include "engine/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The label fonts (DejaVu Sans, regular and bold) opened once per pixel size. A font
// that cannot be opened logs one error line and labels draw nothing.
class Fonts {
 public:
  static TTF_Font* Get(int pixelSize, bool bold);
  // Width and height of a line of plain text in pixels at that size.
  static Vec2 Measure(const char* utf8, int pixelSize, bool bold);
  static void CloseAll();
  // The font files, regular then bold, so a start-up check can name a missing one.
  static std::array<const char*, 2> Files();
};

}  // namespace engine
