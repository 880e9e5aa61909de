#pragma once

#include "engine/Graphic.h"
#include "engine/Sprite.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A picture (or, with no sprite, a plain colour) stretched over the object's rectangle,
// optionally only partly filled. fillOrigin: Horizontal 0 left, 1 right; Vertical 0
// bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic {
  ENGINE_COMPONENT(Image, Graphic)

 public:
  Sprite sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;

  void Draw(DrawContext& context, const Rect& screen) override;
  void Inspect(Inspector& inspector) override;

 private:
  void DrawPart(DrawContext& context, const Rect& screen, const Rect& part);
  void DrawRadial(DrawContext& context, const Rect& screen, float fill);
};

}  // namespace engine
