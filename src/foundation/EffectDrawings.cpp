/*
 * Paints a shield bubble, a balloon and a coin from simple shapes layered back to front, with y
 * upwards and a resting height of about 1. The pose's pop and spin alter the shield and the coin,
 * while the balloon depends on the aspect alone.
 */
#include "foundation/EffectDrawings.h"

#include <algorithm>
#include <cmath>

#include "engine/FigureCanvas.h"
#include "engine/FigurePose.h"
#include "foundation/FigureArt.h"

using engine::FigureCanvas;
using engine::FigurePose;
using engine::Vec2;
using figure_art::Hex;
using figure_art::kTau;

void EffectDrawings::PaintShield(FigureCanvas& canvas, const FigurePose& pose) {
  Vec2 center{0.0f, 0.5f};
  // A pop above 0 replaces the bubble with ten shards 36 degrees apart, which move from 0.45 to
  // 0.75 from the centre as pop reaches 1.
  if (pose.pop > 0.0f) {
    for (int piece = 0; piece < 10; ++piece) {
      float angle = kTau * static_cast<float>(piece) / 10.0f;
      Vec2 direction{std::cos(angle), std::sin(angle)};
      Vec2 at = center + direction * (0.45f + 0.3f * pose.pop);
      canvas.Triangle(at, at + direction * 0.08f + Vec2{-direction.y, direction.x} * 0.06f,
                      at + Vec2{-direction.y, direction.x} * 0.1f, Hex(0x9fd8ff, 0.8f));
    }
    return;
  }
  canvas.Circle(center, 0.5f, Hex(0x7fc8ff, 0.28f));
  canvas.Ring(center, 0.48f, 0.04f, Hex(0x4aa8ff, 0.75f));
  canvas.Ellipse(center + Vec2{-0.2f, 0.22f}, {0.12f, 0.06f}, Hex(0xffffff, 0.7f), 40.0f);
  canvas.Circle(center + Vec2{0.25f, -0.22f}, 0.03f, Hex(0xffffff, 0.6f));
}

void EffectDrawings::PaintBalloon(FigureCanvas& canvas, float aspect) {
  // An aspect of 0.4 gives radius 0.2; from 0.6 up it stays 0.3. The centre is then placed so that
  // the balloon's top lands at y = 1.
  float radius = std::min(aspect * 0.5f, 0.3f);
  Vec2 center{0.0f, 1.0f - radius * 1.2f};
  canvas.Line({0.0f, 0.0f}, center + Vec2{0.0f, -radius * 1.2f}, 0.012f, Hex(0x666666));
  canvas.Triangle(center + Vec2{0.0f, -radius * 1.15f}, center + Vec2{-0.04f, -radius * 1.3f},
                  center + Vec2{0.04f, -radius * 1.3f}, Hex(0xc62828));
  canvas.Ellipse(center, {radius, radius * 1.2f}, Hex(0xef3b3b));
  canvas.Ellipse(center + Vec2{-radius * 0.4f, radius * 0.45f}, {radius * 0.2f, radius * 0.32f}, Hex(0xffffff, 0.6f),
                 -25.0f);
}

void EffectDrawings::PaintCoin(FigureCanvas& canvas, const FigurePose& pose) {
  // The sign of spin is dropped and the factor stays at 0.08 or more, so an edge-on coin remains a
  // visible sliver.
  float squeeze = std::max(std::abs(pose.spin), 0.08f);
  Vec2 center{0.0f, 0.5f};
  canvas.Ellipse(center, {0.48f * squeeze, 0.48f}, Hex(0xd99a00));
  canvas.Ellipse(center, {0.4f * squeeze, 0.4f}, Hex(0xffc928));
  canvas.Rect(center, {0.16f * squeeze, 0.16f}, Hex(0xfff1a8), 45.0f);
  canvas.Ellipse(center + Vec2{-0.15f * squeeze, 0.18f}, {0.06f * squeeze, 0.1f}, Hex(0xffffff, 0.6f));
}
