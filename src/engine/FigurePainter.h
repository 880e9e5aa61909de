#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class FigureCanvas;
struct FigurePose;

// How one kind of figure is drawn, in the figure's own units: x to the right from the middle
// of its box, y up from the bottom, the box's height is 1 and its width is aspect. The
// caller's canvas already carries the pose's move, squash and tilt.
struct FigureDrawing {
  std::function<void(FigureCanvas& canvas, std::string_view skin, const FigurePose& pose, float aspect, float time)>
      paint;
  // False for a skin whose drawing changes with time or reads the pose's move, squash or
  // tilt, so a picture of it in one pose cannot stand for it. Left empty: every skin can.
  std::function<bool(std::string_view skin)> canKeepAsPicture = nullptr;
};

// The drawings of the figures by kind (a figure description's "kind"), registered by the
// program before it builds a scene. A kind nobody registered draws as a magenta box, with
// one error line the first time.
class FigurePainter {
 public:
  // Replaces what the kind drew before. Register before a figure of the kind is drawn:
  // pictures already made of its poses are kept.
  static void Register(std::string kind, FigureDrawing drawing);

  static void Paint(FigureCanvas& canvas, std::string_view kind, std::string_view skin, const FigurePose& pose,
                    float aspect, float time);
  static bool CanKeepAsPicture(std::string_view kind, std::string_view skin);
};

}  // namespace engine
