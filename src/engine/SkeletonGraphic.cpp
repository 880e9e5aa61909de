/*
 * Puts a skeleton figure on the canvas: its SkeletonFigure base loads, advances and paints, while
 * the code here places the figure's box inside the rectangle.
 */
#include "engine/SkeletonGraphic.h"

#include <algorithm>

#include "engine/FigureCanvas.h"
#include "engine/Inspector.h"

namespace engine {

void SkeletonGraphic::Awake() { EnsureLoaded(); }

void SkeletonGraphic::Update() { Advance(); }

void SkeletonGraphic::Draw(DrawContext& context, const Rect& screen) {
  EnsureLoaded();
  float ratio = aspect();
  // Box height that fits both ways: 200 by 100 at ratio 0.5 gives min(400, 100) = 100.
  float unit = std::min(screen.width / ratio, screen.height);
  if (unit <= 0.0f) return;
  Vec2 bottom{screen.center().x, screen.center().y - unit * 0.5f};
  PaintFigure(context, Affine::Translate(bottom).Then(Affine::Scale({unit, unit})), color);
}

void SkeletonGraphic::Inspect(Inspector& inspector) {
  Graphic::Inspect(inspector);
  inspector.Field("figure", figure);
  inspector.Field("skin", skinName());
  inspector.Field("animation", currentAnimation(0));
}

}  // namespace engine
