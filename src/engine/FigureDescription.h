#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// One named animation of a figure: how long one pass lasts, whether it loops when played
// without a loop flag, and which procedural motion poses the figure while it plays.
struct FigureAnimation {
  std::string name;
  float duration = 1.0f;
  bool loop = false;
  std::string motion = "still";
};

// What a figure is made of, read from assets/figures/<figure>.json: the kind of drawing,
// its size and pivot in world units, its skins and its animations.
struct FigureDescription {
  std::string figure;
  std::string kind;
  Vec2 size{1.0f, 1.0f};
  Vec2 pivot{0.5f, 0.0f};
  std::vector<std::string> skins;
  std::string defaultSkin;
  std::vector<FigureAnimation> animations;

  const FigureAnimation* FindAnimation(std::string_view name) const;
  bool HasSkin(std::string_view name) const;

  // Bad text gives one error line and a figure without animations or skins.
  static FigureDescription Parse(std::string_view text, std::string_view figure);
  // The description of the figure from the resources ("figures/<figure>"), with the skins
  // its catalogue lists added; read once and remembered.
  static FigureDescription Load(const std::string& figure);

 private:
  static FigureDescription Read(const std::string& figure);
};

}  // namespace engine
