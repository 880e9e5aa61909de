/*
 * Draws a sprite or plain colour over a rectangle, whole or partly filled. Full and linear fills
 * become one rectangle, while a radial fill becomes a fan of triangles around the centre. Shapes
 * are worked out in fractions of the rectangle, from 0 to 1, and the same fractions serve as
 * texture coordinates, so a partial fill crops the picture instead of squeezing it.
 */
#include "engine/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/DrawContext.h"
#include "engine/Inspector.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// The part of the rectangle (as fractions) a linear fill shows.
Rect LinearPart(FillMethod method, int origin, float fill) {
  // A quarter fill from the right (origin 1) starts at 0.75 and is 0.25 wide.
  if (method == FillMethod::Horizontal) return {origin == 1 ? 1.0f - fill : 0.0f, 0.0f, fill, 1.0f};
  return {0.0f, origin == 1 ? 1.0f - fill : 0.0f, 1.0f, fill};
}

// Angles run counter-clockwise from the right, in radians. An origin outside 1 to 3 starts at the
// bottom.
float RadialStartAngle(int origin) {
  switch (origin) {
    case 1:
      return 0.0f;
    case 2:
      return kPi * 0.5f;
    case 3:
      return kPi;
    default:
      return -kPi * 0.5f;
  }
}

// Where a ray from the centre at this angle leaves the rectangle, as fractions of it.
Vec2 EdgePoint(float angle) {
  float dx = std::cos(angle);
  float dy = std::sin(angle);
  // The nearer of the vertical and horizontal sides ends the ray. At 45 degrees both give about
  // 0.707, which lands on the corner (1, 1). The huge value stands for a side the ray runs
  // parallel to.
  float reach =
      std::min(std::abs(dx) > 1e-6f ? 0.5f / std::abs(dx) : 1e6f, std::abs(dy) > 1e-6f ? 0.5f / std::abs(dy) : 1e6f);
  return {0.5f + dx * reach, 0.5f + dy * reach};
}

// The edge points of the swept sector: its two ends and every corner inside it.
std::vector<Vec2> SectorOutline(float start, float sweep, bool clockwise) {
  float direction = clockwise ? -1.0f : 1.0f;
  std::vector<float> angles{0.0f};
  for (float corner : {kPi * 0.25f, kPi * 0.75f, kPi * 1.25f, kPi * 1.75f}) {
    // Distance from the start to this corner in the sweep direction. Adding two full turns keeps
    // the fmod argument positive, since fmod keeps the sign of its input.
    float offset = std::fmod((corner - start) * direction + 4.0f * kPi, 2.0f * kPi);
    // Corners lying exactly on either end are left out, as the ends are added anyway.
    if (offset > 0.0f && offset < sweep) angles.push_back(offset);
  }
  angles.push_back(sweep);
  std::sort(angles.begin(), angles.end());
  std::vector<Vec2> outline;
  for (float offset : angles) outline.push_back(EdgePoint(start + offset * direction));
  return outline;
}

}  // namespace

void Image::Draw(DrawContext& context, const Rect& screen) {
  // A sprite that is set but not loaded draws nothing, rather than a plain coloured box.
  if (!sprite.empty() && !sprite.loaded()) return;
  // Without a fill method, fillAmount has no effect.
  float fill = fillMethod == FillMethod::None ? 1.0f : Clamp01(fillAmount);
  if (fill <= 0.0f) return;
  if (fill >= 1.0f) {
    DrawPart(context, screen, {0.0f, 0.0f, 1.0f, 1.0f});
  } else if (fillMethod == FillMethod::Radial360) {
    DrawRadial(context, screen, fill);
  } else {
    DrawPart(context, screen, LinearPart(fillMethod, fillOrigin, fill));
  }
}

void Image::DrawPart(DrawContext& context, const Rect& screen, const Rect& part) {
  Rect target{screen.x + part.x * screen.width, screen.y + part.y * screen.height, part.width * screen.width,
              part.height * screen.height};
  if (sprite.empty()) {
    context.FillRect(target, color);
    return;
  }
  SpriteDraw how;
  how.color = color;
  how.source = part;
  context.DrawSprite(sprite, target, how);
}

void Image::DrawRadial(DrawContext& context, const Rect& screen, float fill) {
  std::vector<Vec2> outline = SectorOutline(RadialStartAngle(fillOrigin), fill * 2.0f * kPi, fillClockwise);
  // The centre comes first, so index 0 is the hub shared by all triangles.
  std::vector<Vec2> uvs{{0.5f, 0.5f}};
  uvs.insert(uvs.end(), outline.begin(), outline.end());
  std::vector<Vec2> points;
  for (Vec2 uv : uvs) points.push_back({screen.x + uv.x * screen.width, screen.y + uv.y * screen.height});
  std::vector<int> indices;
  // Joins neighbouring outline points to the centre. A half fill from the bottom has two ends and
  // two corners, so 5 points and 3 triangles.
  for (int edge = 1; edge + 1 < static_cast<int>(points.size()); ++edge) {
    indices.insert(indices.end(), {0, edge, edge + 1});
  }
  context.DrawTriangles(sprite.empty() ? nullptr : &sprite, points, uvs, indices, color);
}

void Image::Inspect(Inspector& inspector) {
  Graphic::Inspect(inspector);
  inspector.Field("sprite", sprite.name());
  inspector.Field("fillMethod", fillMethod);
  inspector.Field("fillAmount", fillAmount);
  inspector.Field("fillOrigin", fillOrigin);
  inspector.Field("fillClockwise", fillClockwise);
}

}  // namespace engine
