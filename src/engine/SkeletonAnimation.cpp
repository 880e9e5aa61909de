#include "engine/SkeletonAnimation.h"

#include "engine/DrawContext.h"
#include "engine/FigureCanvas.h"
#include "engine/Inspector.h"
#include "engine/Transform.h"

namespace engine {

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
  PaintFigure(context, boxToScreen, color);
}

void SkeletonAnimation::Inspect(Inspector& inspector) {
  Renderer::Inspect(inspector);
  inspector.Field("figure", figure);
  inspector.Field("skin", skinName());
  inspector.Field("animation", currentAnimation(0));
}

}  // namespace engine
