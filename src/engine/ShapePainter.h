#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

// Pictures of simple shapes painted pixel by pixel, with soft (anti-aliased) edges, for
// panels and buttons built in code. Sizes and radii are in pixels. Each shape is painted
// once per process and shared by every later request for the same one.
class ShapePainter {
 public:
  // A rounded box, lighter at the top, with a darker rim and a soft drop shadow at the foot.
  static Sprite RoundBox(const std::string& name, Color top, Color bottom, int width, int height, float radius);
  // A plain white box with rounded corners, to be tinted by whatever draws it.
  static Sprite WhiteRoundBox(const std::string& name, int width, int height, int radius);
  // A filled disc size pixels across.
  static Sprite Circle(const std::string& name, Color fill, int size);
  // A white ring size pixels across, its hole innerFraction of its outer radius.
  static Sprite WhiteRing(const std::string& name, int size, float innerFraction);

 private:
  static Sprite PaintRoundBox(const std::string& name, Color top, Color bottom, int width, int height, float radius);
  static Sprite PaintWhiteRoundBox(const std::string& name, int width, int height, int radius);
  static Sprite PaintCircle(const std::string& name, Color fill, int size);
  static Sprite PaintWhiteRing(const std::string& name, int size, float innerFraction);
};

}  // namespace engine
