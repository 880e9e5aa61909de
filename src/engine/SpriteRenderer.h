#pragma once

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

struct SpriteDraw;

// Draws a sprite at its object's position, rotation and scale; one world unit is the
// sprite's pixels-per-unit pixels of the picture.
class SpriteRenderer : public Renderer {
  ENGINE_COMPONENT(SpriteRenderer, Renderer)

 public:
  Sprite sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  // The world-space size the sprite covers at the object's current scale.
  Vec2 size() const;

  void Draw(DrawContext& context) override;
  bool CoversOpaquely(const DrawContext& context, const Rect& area) const override;
  void Inspect(Inspector& inspector) override;

 private:
  SpriteDraw DrawingOf() const;
  Rect ScreenRect(const DrawContext& context, const SpriteDraw& how) const;
};

}  // namespace engine
