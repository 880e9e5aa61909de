#pragma once

namespace engine {
class FigureCanvas;
}

// The pointing hand the tutorial shows tapping.
class HandDrawing {
 public:
  static void Paint(engine::FigureCanvas& canvas);
};
