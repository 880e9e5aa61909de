#include "engine/SpriteRenderer.h"

#include <algorithm>

#include <cmath>

#include "engine/DrawContext.h"
#include "engine/Inspector.h"
#include "engine/Transform.h"

namespace engine {

Vec2 SpriteRenderer::size() const {
  Vec2 unscaled = sprite.worldSize();
  Vec3 scale = transform().lossyScale();
  return {unscaled.x * std::abs(scale.x), unscaled.y * std::abs(scale.y)};
}

namespace {

// Whether a sprite, turned any way about its anchor, can touch the visible area: the lower
// part of a tall tower lies far below it and costs the renderer nothing.
bool MayShow(const Rect& screen, const Rect& visible) {
  float reach = std::max(screen.width, screen.height);
  Rect around{screen.x - reach, screen.y - reach, screen.width + 2.0f * reach, screen.height + 2.0f * reach};
  Rect overlap = around.Intersect(visible);
  return overlap.width > 0.0f && overlap.height > 0.0f;
}

}  // namespace

SpriteDraw SpriteRenderer::DrawingOf() const {
  Vec3 scale = transform().lossyScale();
  SpriteDraw how;
  how.color = color;
  how.flipX = flipX != (scale.x < 0.0f);
  how.flipY = flipY != (scale.y < 0.0f);
  how.rotation = transform().rotation();
  how.pivot = sprite.pivot();
  if (how.flipX) how.pivot.x = 1.0f - how.pivot.x;
  if (how.flipY) how.pivot.y = 1.0f - how.pivot.y;
  return how;
}

Rect SpriteRenderer::ScreenRect(const DrawContext& context, const SpriteDraw& how) const {
  Vec2 pixels = size() * context.pixelsPerUnit();
  Vec2 anchor = context.WorldToScreen(transform().position().xy());
  return {anchor.x - pixels.x * how.pivot.x, anchor.y - pixels.y * how.pivot.y, pixels.x, pixels.y};
}

void SpriteRenderer::Draw(DrawContext& context) {
  if (!sprite.loaded()) return;
  SpriteDraw how = DrawingOf();
  Rect screen = ScreenRect(context, how);
  if (context.clip() && !MayShow(screen, *context.clip())) return;
  context.DrawSprite(sprite, screen, how);
}

// Known only once the picture was decoded, so a picture not drawn yet covers nothing.
bool SpriteRenderer::CoversOpaquely(const DrawContext& context, const Rect& area) const {
  if (!sprite.loaded() || !sprite.asset()->opaque() || color.a < 1.0f || context.alpha() < 1.0f) return false;
  SpriteDraw how = DrawingOf();
  if (how.rotation != 0.0f) return false;
  return context.FillsEveryPixelOf(ScreenRect(context, how), area);
}

void SpriteRenderer::Inspect(Inspector& inspector) {
  Renderer::Inspect(inspector);
  inspector.Field("sprite", sprite.name());
  inspector.Field("color", color);
  inspector.Field("flipX", flipX);
  inspector.Field("flipY", flipY);
}

}  // namespace engine
