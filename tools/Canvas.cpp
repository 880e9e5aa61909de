/*
 * Turns shapes, given as signed distances, into anti-aliased pixels. The shape builders return a
 * box plus a distance function that is negative inside; the point builders supply outlines for
 * Polygon and Polyline. A fill walks the box's pixels, takes each centre back to drawing units,
 * turns the distance into a coverage and blends the paint over what is there. Fills therefore
 * stack in call order, and SetTransform affects just the calls after it. ToRgba8 rounds the float
 * pixels to bytes at the end.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

float Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
float Length(Point a) { return std::sqrt(Dot(a, a)); }

// Projects p onto the line through a and b and clamps the position to 0..1, so past an end the
// distance is to that end. When a equals b it is the plain distance to a.
float SegmentDistance(Point p, Point a, Point b) {
  Point pa = Sub(p, a);
  Point ba = Sub(b, a);
  float along = Dot(ba, ba) > 0.0f ? std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f) : 0.0f;
  return Length({pa.x - ba.x * along, pa.y - ba.y * along});
}

Shape BoundPoints(const std::vector<Point>& points, float margin) {
  Shape shape;
  shape.min = {1e9f, 1e9f};
  shape.max = {-1e9f, -1e9f};
  for (Point p : points) {
    shape.min = {std::min(shape.min.x, p.x - margin), std::min(shape.min.y, p.y - margin)};
    shape.max = {std::max(shape.max.x, p.x + margin), std::max(shape.max.y, p.y + margin)};
  }
  return shape;
}

float Channel(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

Color Rgb(std::uint32_t rrggbb, float alpha) {
  return {static_cast<float>((rrggbb >> 16) & 0xff) / 255.0f, static_cast<float>((rrggbb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rrggbb & 0xff) / 255.0f, alpha};
}

Color Hsv(float hueDegrees, float saturation, float value) {
  // The second fmod brings negative hues into range: -30 becomes 330, so h is 5.5. Each whole step
  // of h is a sixth of the wheel and selects a case below.
  float h = std::fmod(std::fmod(hueDegrees, 360.0f) + 360.0f, 360.0f) / 60.0f;
  float c = value * saturation;
  float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  float m = value - c;
  float r = 0.0f, g = 0.0f, b = 0.0f;
  switch (static_cast<int>(h)) {
    case 0:
      r = c;
      g = x;
      break;
    case 1:
      r = x;
      g = c;
      break;
    case 2:
      g = c;
      b = x;
      break;
    case 3:
      g = x;
      b = c;
      break;
    case 4:
      r = x;
      b = c;
      break;
    default:
      r = c;
      b = x;
      break;
  }
  return {r + m, g + m, b + m, 1.0f};
}

Color Mix(Color from, Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

// Up to 1 the factor multiplies the channels; above 1 the excess is the share of white mixed in,
// so 1.3 goes 30% of the way and 2 or more gives white. Alpha stays as it was.
Color Shade(Color color, float factor) {
  if (factor <= 1.0f) return {color.r * factor, color.g * factor, color.b * factor, color.a};
  return Mix(color, {1.0f, 1.0f, 1.0f, color.a}, std::min(1.0f, factor - 1.0f));
}

Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

Paint::Paint(Color color) : color_(color) {}
Paint::Paint(std::function<Color(Point)> function) : function_(std::move(function)) {}

Shape Shape::Grown(float amount) const {
  // Copied so the new shape does not depend on this one staying alive. The box grows with the
  // distance, or the fill would stop short of the new edge.
  auto inner = distance;
  return {{min.x - amount, min.y - amount}, {max.x + amount, max.y + amount}, [inner, amount](Point p) {
            return inner(p) - amount;
          }};
}

Shape Circle(Point centre, float radius) {
  return {{centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}, [centre, radius](Point p) {
            return Length(Sub(p, centre)) - radius;
          }};
}

Shape Ellipse(Point centre, float radiusX, float radiusY) {
  return {{centre.x - radiusX, centre.y - radiusY},
          {centre.x + radiusX, centre.y + radiusY},
          [centre, radiusX, radiusY](Point p) {
            Point q = Sub(p, centre);
            // An estimate that is 0 on the outline, where k0 is 1; dividing by k1 rescales it to
            // drawing units. With radii 30 and 15 and a point 40 to the right, k0 is 1.333 and k1
            // 0.0444, giving 10. At the centre k1 is 0, so the smaller radius is used.
            float k0 = Length({q.x / radiusX, q.y / radiusY});
            float k1 = Length({q.x / (radiusX * radiusX), q.y / (radiusY * radiusY)});
            return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(radiusX, radiusY);
          }};
}

Shape RoundRect(Point min, Point max, float cornerRadius) {
  Point centre{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
  // Limited to half the shorter side, or inner would go negative. A 10 by 4 box asked for radius 5
  // gets 2, leaving inner at 3 by 0.
  float radius = std::min({cornerRadius, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
  Point inner{(max.x - min.x) * 0.5f - radius, (max.y - min.y) * 0.5f - radius};
  return {min, max, [centre, inner, radius](Point p) {
            Point q{std::fabs(p.x - centre.x) - inner.x, std::fabs(p.y - centre.y) - inner.y};
            float outside = Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)});
            return outside + std::min(std::max(q.x, q.y), 0.0f) - radius;
          }};
}

Shape Polygon(std::vector<Point> points) {
  Shape shape = BoundPoints(points, 0.0f);
  shape.distance = [points = std::move(points)](Point p) {
    float nearest = 1e18f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      Point a = points[i];
      Point b = points[j];
      nearest = std::min(nearest, SegmentDistance(p, a, b));
      // Counts the edges a ray towards +x crosses; an odd count means inside, whichever the
      // winding. The test on y leaves out level edges, so b.y - a.y is not 0 when it divides.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -nearest : nearest;
  };
  return shape;
}

Shape Polyline(std::vector<Point> points, float width) {
  Shape shape = BoundPoints(points, width * 0.5f);
  float half = width * 0.5f;
  shape.distance = [points = std::move(points), half](Point p) {
    float nearest = 1e18f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
      nearest = std::min(nearest, SegmentDistance(p, points[i], points[i + 1]));
    // One point has no segments, so it becomes a round dot of diameter width.
    if (points.size() == 1) nearest = Length(Sub(p, points[0]));
    return nearest - half;
  };
  return shape;
}

Shape Ring(Point centre, float radius, float width) {
  float outer = radius + width * 0.5f;
  return {{centre.x - outer, centre.y - outer}, {centre.x + outer, centre.y + outer}, [centre, radius, width](Point p) {
            return std::fabs(Length(Sub(p, centre)) - radius) - width * 0.5f;
          }};
}

std::vector<Point> EllipsePoints(Point centre, float radiusX, float radiusY, float angleRadians, int count) {
  std::vector<Point> points;
  float c = std::cos(angleRadians);
  float s = std::sin(angleRadians);
  for (int i = 0; i < count; ++i) {
    float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
    float x = std::cos(t) * radiusX;
    float y = std::sin(t) * radiusY;
    points.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
  }
  return points;
}

std::vector<Point> StarPoints(Point centre, float outerRadius, float innerRadius, int spikes, float angleRadians) {
  std::vector<Point> points;
  for (int i = 0; i < spikes * 2; ++i) {
    float radius = i % 2 == 0 ? outerRadius : innerRadius;
    // The quarter turn back puts the first spike at the top, since y grows downwards. Outer and
    // inner points alternate, pi / spikes apart: 5 spikes give 10 points at 36 degrees.
    float t = angleRadians - kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(spikes);
    points.push_back({centre.x + std::cos(t) * radius, centre.y + std::sin(t) * radius});
  }
  return points;
}

std::vector<Point> ArcPoints(Point centre, float radius, float fromRadians, float toRadians, int count) {
  std::vector<Point> points;
  // Includes both ends, so count is the number of segments and count + 1 points come back. It must
  // be at least 1, as it divides.
  for (int i = 0; i <= count; ++i) {
    float t = fromRadians + (toRadians - fromRadians) * static_cast<float>(i) / static_cast<float>(count);
    points.push_back({centre.x + std::cos(t) * radius, centre.y + std::sin(t) * radius});
  }
  return points;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Color{0, 0, 0, 0}) {}

void Canvas::SetTransform(Point offset, float scale) {
  offset_ = offset;
  scale_ = scale;
}

Point Canvas::ToUnits(int x, int y) const {
  return {(static_cast<float>(x) + 0.5f - offset_.x) / scale_, (static_cast<float>(y) + 0.5f - offset_.y) / scale_};
}

float Canvas::ShapeCoverage(const Shape& shape, Point units) const {
  return std::clamp(0.5f - shape.distance(units) * scale_, 0.0f, 1.0f);
}

void Canvas::Blend(int x, int y, Color color, float coverage) {
  Color& under = pixels_[static_cast<std::size_t>(y * width_ + x)];
  float top = Channel(color.a) * coverage;
  // Leaving early also keeps alpha above 0 for the division below. Colours are weighted by their
  // alpha and divided by the result: half-opaque over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75.
  if (top <= 0.0f) return;
  float alpha = top + under.a * (1.0f - top);
  auto over = [&](float source, float destination) {
    return (source * top + destination * under.a * (1.0f - top)) / alpha;
  };
  under = {over(color.r, under.r), over(color.g, under.g), over(color.b, under.b), alpha};
}

void Canvas::FillClipped(const Shape& shape, const Paint& paint, const Shape* clip) {
  Point min = shape.min;
  Point max = shape.max;
  if (clip) {
    min = {std::max(min.x, clip->min.x), std::max(min.y, clip->min.y)};
    max = {std::min(max.x, clip->max.x), std::min(max.y, clip->max.y)};
  }
  // The extra pixel on each side leaves room for the soft edge, and the limits keep Blend, which
  // checks no bounds, on the canvas.
  int x0 = std::max(0, static_cast<int>(std::floor(offset_.x + min.x * scale_)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(offset_.y + min.y * scale_)) - 1);
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(offset_.x + max.x * scale_)) + 1);
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(offset_.y + max.y * scale_)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      Point units = ToUnits(x, y);
      float outside = shape.distance(units) * scale_;
      if (clip) outside = std::max(outside, clip->distance(units) * scale_);
      // Half a pixel outside is where coverage reaches 0. At 10 pixels out, x skips 8 and the loop
      // adds 1, so the pixel 9 further on is tested next.
      if (outside >= 0.5f) {
        // A distance shrinks by at most a pixel per pixel, so the pixels this far along the
        // row are outside too.
        x += std::max(0, static_cast<int>(outside * 0.9f) - 1);
        continue;
      }
      Blend(x, y, paint.At(units), std::min(1.0f, 0.5f - outside));
    }
  }
}

void Canvas::Fill(const Shape& shape, const Paint& paint) { FillClipped(shape, paint, nullptr); }

void Canvas::Fill(const Shape& shape, const Paint& paint, const Shape& clip) { FillClipped(shape, paint, &clip); }

// The curve is in pixels and ignores the transform, while the paint still gets drawing units. An
// edge at 10.3 covers row 10 by 0.7 and the rows below fully.
void Canvas::FillBelow(const std::function<float(float)>& top, const Paint& paint) {
  for (int x = 0; x < width_; ++x) {
    float edge = top(static_cast<float>(x) + 0.5f);
    int first = std::max(0, static_cast<int>(std::floor(edge)));
    for (int y = first; y < height_; ++y) {
      float coverage = std::clamp(static_cast<float>(y) + 1.0f - edge, 0.0f, 1.0f);
      Blend(x, y, paint.At(ToUnits(x, y)), coverage);
    }
  }
}

void Canvas::FillAll(const Paint& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) Blend(x, y, paint.At(ToUnits(x, y)), 1.0f);
  }
}

// Walks the whole canvas rather than the shape's box, since pixels outside the box have to be
// cleared as well.
void Canvas::Mask(const Shape& shape) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x)
      pixels_[static_cast<std::size_t>(y * width_ + x)].a *= ShapeCoverage(shape, ToUnits(x, y));
  }
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 4);
  auto quantize = [](float value) { return static_cast<std::uint8_t>(Channel(value) * 255.0f + 0.5f); };
  for (const Color& pixel : pixels_) {
    // Fully clear pixels carry no colour, so equal pictures give equal bytes.
    bool clear = quantize(pixel.a) == 0;
    bytes.push_back(clear ? 0 : quantize(pixel.r));
    bytes.push_back(clear ? 0 : quantize(pixel.g));
    bytes.push_back(clear ? 0 : quantize(pixel.b));
    bytes.push_back(quantize(pixel.a));
  }
  return bytes;
}

}  // namespace art
