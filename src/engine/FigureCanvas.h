#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Rect.h"

namespace engine {

class DrawContext;

// A 2D affine map: screen = (a·x + c·y + tx, b·x + d·y + ty).
struct Affine {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after other (other is applied first).
  Affine Then(const Affine& other) const;
  static Affine Translate(Vec2 offset);
  static Affine Scale(Vec2 factor);
  static Affine Rotate(float degrees);
};

// Filled shapes in a figure's own coordinates, drawn to the screen through a map and a
// shade (tint, alpha, hit flash and combo glow).
class FigureCanvas {
 public:
  FigureCanvas(DrawContext& context, const Affine& toScreen) : context_(context), toScreen_(toScreen) {}

  Color tint = Color::White();
  float flash = 0.0f;
  float glow = 0.0f;
  // What a flash (a hit) and a glow (a combo) pull every painted colour towards, and how far
  // at full strength.
  static constexpr Color kFlashColor{1.0f, 0.15f, 0.1f, 1.0f};
  static constexpr float kFlashPull = 0.6f;
  static constexpr Color kGlowColor{1.0f, 0.97f, 0.6f, 1.0f};
  static constexpr float kGlowPull = 0.45f;

  void Ellipse(Vec2 center, Vec2 radii, Color color, float rotationDegrees = 0.0f);
  void Circle(Vec2 center, float radius, Color color) { Ellipse(center, {radius, radius}, color); }
  void Ring(Vec2 center, float radius, float width, Color color);
  // A convex outline, counter-clockwise or clockwise.
  void Polygon(const std::vector<Vec2>& outline, Color color);
  void Rect(Vec2 center, Vec2 size, Color color, float rotationDegrees = 0.0f);
  void RoundRect(Vec2 center, Vec2 size, float radius, Color color);
  void Triangle(Vec2 first, Vec2 second, Vec2 third, Color color);
  void Line(Vec2 from, Vec2 to, float width, Color color);

  // From here on nothing is drawn: the canvas only widens bounds to cover what it would
  // draw, in the coordinates its map leads to.
  void MeasureInto(engine::Rect* bounds) { measure_ = bounds; }

  Color Shade(Color color) const;
  // Screen pixels per figure unit, for choosing how many segments a curve needs.
  float pixelsPerUnit() const;

 private:
  int Segments(float radius) const;
  void Emit(Color color);

  DrawContext& context_;
  Affine toScreen_;
  std::vector<Vec2> points_;
  std::vector<int> indices_;
  engine::Rect* measure_ = nullptr;
  bool measuredAny_ = false;
};

}  // namespace engine
