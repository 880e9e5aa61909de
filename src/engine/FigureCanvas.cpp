/*
 * Turns shapes given in a figure's own units into screen triangles. Ring builds its own strip; the
 * other shapes work out an outline and hand it to Polygon, which cuts it into a fan. Both map
 * their points through toScreen_ into the shared points_ and indices_ buffers, clearing them
 * first, and finish in Emit. Emit either shades the colour and draws, or, once MeasureInto has
 * been called, only grows the caller's bounds.
 */
#include "engine/FigureCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/DrawContext.h"

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;

}  // namespace

// The product of the two matrices, with other's offset carried through this map before tx and ty
// are added. So Translate(center).Then(Rotate(90)) takes (1, 0) to (0, 1) first and then shifts it
// by center.
Affine Affine::Then(const Affine& other) const {
  return {a * other.a + c * other.b, b * other.a + d * other.b,        a * other.c + c * other.d,
          b * other.c + d * other.d, a * other.tx + c * other.ty + tx, b * other.tx + d * other.ty + ty};
}

Affine Affine::Translate(Vec2 offset) { return {1.0f, 0.0f, 0.0f, 1.0f, offset.x, offset.y}; }

Affine Affine::Scale(Vec2 factor) { return {factor.x, 0.0f, 0.0f, factor.y, 0.0f, 0.0f}; }

Affine Affine::Rotate(float degrees) {
  float radians = degrees * kDegreesToRadians;
  float cosine = std::cos(radians);
  float sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, 0.0f, 0.0f};
}

// The square root of the area scale, so a map that stretches by 4 across and 1 up counts as 2. The
// absolute value keeps mirrored maps, whose determinant is negative, from giving NaN.
float FigureCanvas::pixelsPerUnit() const {
  return std::sqrt(std::abs(toScreen_.a * toScreen_.d - toScreen_.b * toScreen_.c));
}

// A radius of 50 pixels gives 30 segments. The clamp keeps tiny curves at 8 and stops large ones
// at 40.
int FigureCanvas::Segments(float radius) const {
  float pixels = radius * pixelsPerUnit();
  return std::clamp(static_cast<int>(pixels * 0.6f), 8, 40);
}

// The order matters: tint first, then flash, then glow over the result. Both pull towards a colour
// carrying the already tinted alpha, so neither makes a faded figure more opaque.
Color FigureCanvas::Shade(Color color) const {
  Color shaded{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  if (flash > 0.0f) {
    shaded = Lerp(shaded, Color{kFlashColor.r, kFlashColor.g, kFlashColor.b, shaded.a}, flash * kFlashPull);
  }
  if (glow > 0.0f) shaded = Lerp(shaded, Color{kGlowColor.r, kGlowColor.g, kGlowColor.b, shaded.a}, glow * kGlowPull);
  return shaded;
}

// The outline needs its own vector: Polygon clears points_ before it reads the outline. The first
// point isn't repeated at the end, as the fan closes the shape.
void FigureCanvas::Ellipse(Vec2 center, Vec2 radii, Color color, float rotationDegrees) {
  int segments = Segments(std::max(radii.x, radii.y));
  Affine place = Affine::Translate(center).Then(Affine::Rotate(rotationDegrees));
  std::vector<Vec2> outline;
  outline.reserve(static_cast<std::size_t>(segments));
  for (int step = 0; step < segments; ++step) {
    float angle = kTau * static_cast<float>(step) / static_cast<float>(segments);
    outline.push_back(place.Apply({std::cos(angle) * radii.x, std::sin(angle) * radii.y}));
  }
  Polygon(outline, color);
}

// The width straddles the radius: radius 10 and width 2 fill from 9 to 11.
void FigureCanvas::Ring(Vec2 center, float radius, float width, Color color) {
  int segments = Segments(radius);
  points_.clear();
  indices_.clear();
  // Runs one step past the last segment so that the starting pair is repeated at the full turn;
  // without it the ring would keep a gap.
  for (int step = 0; step <= segments; ++step) {
    float angle = kTau * static_cast<float>(step) / static_cast<float>(segments);
    Vec2 direction{std::cos(angle), std::sin(angle)};
    points_.push_back(toScreen_.Apply(center + direction * (radius + width * 0.5f)));
    points_.push_back(toScreen_.Apply(center + direction * (radius - width * 0.5f)));
    if (step > 0) {
      // Points come in pairs, outer then inner. Step 1 joins pairs 0 and 1 with triangles (0, 1,
      // 2) and (1, 3, 2).
      int base = (step - 1) * 2;
      indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
  }
  Emit(color);
}

void FigureCanvas::Polygon(const std::vector<Vec2>& outline, Color color) {
  if (outline.size() < 3) return;
  points_.clear();
  indices_.clear();
  for (Vec2 point : outline) points_.push_back(toScreen_.Apply(point));
  // A fan from corner 0: four corners give (0, 1, 2) and (0, 2, 3). This fills the outline
  // correctly only while it is convex.
  for (int corner = 1; corner + 1 < static_cast<int>(outline.size()); ++corner) {
    indices_.insert(indices_.end(), {0, corner, corner + 1});
  }
  Emit(color);
}

// Measuring ignores the colour, so even a fully transparent shape widens the bounds.
void FigureCanvas::Emit(Color color) {
  if (!measure_) {
    context_.DrawTriangles(nullptr, points_, {}, indices_, Shade(color));
    return;
  }
  for (Vec2 point : points_) {
    // The first point replaces whatever the caller's rectangle held, so its starting value can't
    // stretch the result. With (2, 3) and then (5, 1) the bounds become x 2, y 1, width 3, height
    // 2.
    if (!measuredAny_) {
      *measure_ = {point.x, point.y, 0.0f, 0.0f};
      measuredAny_ = true;
      continue;
    }
    float left = std::min(measure_->x, point.x);
    float bottom = std::min(measure_->y, point.y);
    float right = std::max(measure_->xMax(), point.x);
    float top = std::max(measure_->yMax(), point.y);
    *measure_ = {left, bottom, right - left, top - bottom};
  }
}

void FigureCanvas::Rect(Vec2 center, Vec2 size, Color color, float rotationDegrees) {
  // Corners are laid out around the origin, turned, then moved, so the rectangle turns about its
  // own centre.
  Affine place = Affine::Translate(center).Then(Affine::Rotate(rotationDegrees));
  Vec2 half = size * 0.5f;
  Polygon({place.Apply({-half.x, -half.y}), place.Apply({half.x, -half.y}), place.Apply({half.x, half.y}),
           place.Apply({-half.x, half.y})},
          color);
}

void FigureCanvas::RoundRect(Vec2 center, Vec2 size, float radius, Color color) {
  Vec2 half = size * 0.5f;
  // Limits the radius to half the shorter side, or the corner arcs would overlap. A 4 by 2 shape
  // asked for radius 3 gets 1 and becomes a capsule.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  std::vector<Vec2> outline;
  const Vec2 corners[] = {{half.x - radius, half.y - radius},
                          {-half.x + radius, half.y - radius},
                          {-half.x + radius, -half.y + radius},
                          {half.x - radius, -half.y + radius}};
  constexpr int kCornerSteps = 5;
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= kCornerSteps; ++step) {
      // Corners are listed in the order of their quarter turns, so corner 1 at step 2 lies at 126
      // degrees. The straight sides appear where one arc's last point meets the next arc's first.
      float angle = kTau * 0.25f * (static_cast<float>(corner) + static_cast<float>(step) / kCornerSteps);
      outline.push_back(center + corners[corner] + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
  }
  Polygon(outline, color);
}

void FigureCanvas::Triangle(Vec2 first, Vec2 second, Vec2 third, Color color) {
  Polygon({first, second, third}, color);
}

void FigureCanvas::Line(Vec2 from, Vec2 to, float width, Color color) {
  Vec2 along = to - from;
  float length = along.Length();
  // A line without length has no direction, and the division below would be by zero.
  if (length <= 0.0f) return;
  // The perpendicular scaled to half the width: from (0, 0) to (4, 0) with width 2 it is (0, 1).
  // The ends are cut flat at from and to.
  Vec2 side = Vec2{-along.y, along.x} * (width * 0.5f / length);
  Polygon({from + side, to + side, to - side, from - side}, color);
}

}  // namespace engine
