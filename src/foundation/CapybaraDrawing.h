#pragma once

#include <string_view>

namespace engine {
class FigureCanvas;
struct FigurePose;
}  // namespace engine

// The capybara's body, facing right: its fur, markings and pattern come from the skin's
// number ("cat_12"), its legs swing with the pose's stride and it can close its eyes.
class CapybaraDrawing {
 public:
  static void Paint(engine::FigureCanvas& canvas, std::string_view skin, const engine::FigurePose& pose);
};
