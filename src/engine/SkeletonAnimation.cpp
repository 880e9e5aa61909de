#include "engine/SkeletonAnimation.h"

#include <algorithm>

#include "engine/DrawContext.h"
#include "engine/FigureCanvas.h"
#include "engine/Inspector.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// Poses and limbs may reach past the figure's box; a margin of one box height on every side
// keeps whatever a figure paints.
bool BoxMayShow(const Affine& boxToScreen, float aspect, const Rect& view) {
  float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
  for (Vec2 corner : {Vec2{-1.0f, -1.0f}, Vec2{aspect + 1.0f, -1.0f}, Vec2{-1.0f, 2.0f}, Vec2{aspect + 1.0f, 2.0f}}) {
    Vec2 p = boxToScreen.Apply(corner);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  return right >= view.x && left <= view.xMax() && top >= view.y && bottom <= view.yMax();
}

}  // namespace

void SkeletonAnimation::Awake() { EnsureLoaded(); }

void SkeletonAnimation::Update() { Advance(); }

void SkeletonAnimation::Draw(DrawContext& context) {
  EnsureLoaded();
  const FigureDescription& description = state().description();
  Vec3 scale = transform().lossyScale();
  Vec2 anchor = context.WorldToScreen(transform().position().xy());
  Vec2 boxOrigin{(0.5f - description.pivot.x) * description.size.x, -description.pivot.y * description.size.y};
  Affine objectToScreen = Affine::Translate(anchor)
                              .Then(Affine::Rotate(transform().rotation()))
                              .Then(Affine::Scale(Vec2{scale.x, scale.y} * context.pixelsPerUnit()));
  Affine boxToScreen =
      objectToScreen.Then(Affine::Translate(boxOrigin)).Then(Affine::Scale({description.size.y, description.size.y}));
  // Figures off the screen (the lower part of a tall tower) cost nothing to draw.
  if (context.clip() && !BoxMayShow(boxToScreen, aspect(), *context.clip())) return;
  PaintFigure(context, boxToScreen, color);
}

void SkeletonAnimation::Inspect(Inspector& inspector) {
  Renderer::Inspect(inspector);
  inspector.Field("figure", figure);
  inspector.Field("skin", skinName());
  inspector.Field("animation", currentAnimation(0));
}

}  // namespace engine
