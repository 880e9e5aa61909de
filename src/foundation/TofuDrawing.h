#pragma once

#include <string_view>

namespace engine {
class FigureCanvas;
}

// A tofu block with its face: the skin's number ("tofu_7") picks its colours and pattern;
// the boosts ("boost_gift", "boost_fly", "boost_shield") have looks of their own, and the
// flying one flaps its wings with time.
class TofuDrawing {
 public:
  static void Paint(engine::FigureCanvas& canvas, std::string_view skin, float aspect, float time);
  static bool CanKeepAsPicture(std::string_view skin);
};
