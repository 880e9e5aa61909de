#pragma once

#include <string_view>

#include "engine/Math.h"

namespace engine {

class FigureCanvas;
struct FigurePose;

// Draws each kind of figure for a skin, in the figure's own units: x to the right from the
// middle of its box, y up from the bottom, the box's height is 1 and its width is aspect.
// The caller's canvas already carries the pose's move, squash and tilt.
class FigurePainter {
 public:
  static void Paint(FigureCanvas& canvas, std::string_view kind, std::string_view skin, const FigurePose& pose,
                    float aspect, float time);

  // False when the drawing changes with time (a tool's sparkle, a flying block's wings) or
  // reads the pose's move, squash or tilt (the machine's handle), so a picture of it in one
  // pose cannot stand for it.
  static bool CanKeepAsPicture(std::string_view kind, std::string_view skin);

  // A number for a skin name: its trailing digits ("cat_12" → 12), else a hash.
  static int SkinNumber(std::string_view skin);
};

}  // namespace engine
