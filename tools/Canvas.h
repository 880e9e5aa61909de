#pragma once

// A small anti-aliased rasterizer for the build-time art. Shapes are signed distance
// functions, so edges are smooth, outlines are a grown shape and any shape can clip another.

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

// Straight (not premultiplied) alpha, every channel 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
};

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

Color Rgb(std::uint32_t rrggbb, float alpha = 1.0f);
Color Hsv(float hueDegrees, float saturation, float value);
Color Mix(Color from, Color to, float t);
Color Shade(Color color, float factor);  // < 1 darkens, > 1 lightens towards white
Color WithAlpha(Color color, float alpha);

// Colour of a point, in drawing units; a plain colour converts to one.
class Paint {
 public:
  Paint(Color color);  // implicit: a plain colour is the usual paint
  Paint(std::function<Color(Point)> function);
  Color At(Point point) const { return function_ ? function_(point) : color_; }

 private:
  Color color_;
  std::function<Color(Point)> function_;
};

// A region given by a signed distance (negative inside) and a box that holds it.
struct Shape {
  Point min;
  Point max;
  std::function<float(Point)> distance;

  Shape Grown(float amount) const;
};

Shape Circle(Point centre, float radius);
Shape Ellipse(Point centre, float radiusX, float radiusY);
Shape RoundRect(Point min, Point max, float cornerRadius);
Shape Polygon(std::vector<Point> points);  // any simple polygon, either winding
Shape Polyline(std::vector<Point> points, float width);
Shape Ring(Point centre, float radius, float width);

std::vector<Point> EllipsePoints(Point centre, float radiusX, float radiusY, float angleRadians, int count);
std::vector<Point> StarPoints(Point centre, float outerRadius, float innerRadius, int spikes, float angleRadians);
std::vector<Point> ArcPoints(Point centre, float radius, float fromRadians, float toRadians, int count);

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Drawing units map to pixels as offset + point * scale.
  void SetTransform(Point offset, float scale);

  void Fill(const Shape& shape, const Paint& paint);
  void Fill(const Shape& shape, const Paint& paint, const Shape& clip);
  // Fills below the curve y = top(x) (in pixels) over the whole width.
  void FillBelow(const std::function<float(float)>& top, const Paint& paint);
  void FillAll(const Paint& paint);
  // Multiplies alpha by the coverage of the shape, cutting away everything outside it.
  void Mask(const Shape& shape);

  Color PixelAt(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  // Rows of 8-bit RGBA, top row first.
  std::vector<std::uint8_t> ToRgba8() const;

 private:
  void Blend(int x, int y, Color color, float coverage);
  Point ToUnits(int x, int y) const;
  float ShapeCoverage(const Shape& shape, Point units) const;
  void FillClipped(const Shape& shape, const Paint& paint, const Shape* clip);

  int width_ = 0;
  int height_ = 0;
  Point offset_;
  float scale_ = 1.0f;
  std::vector<Color> pixels_;
};

}  // namespace art
