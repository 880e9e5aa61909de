/*
 * Builds sprites of simple shapes from functions that give the colour of one pixel. A public call
 * makes a key from its arguments and asks the cache; on a miss the matching paint method creates a
 * sprite around its pixel function. Those functions turn a distance into soft-edged alpha through
 * Smooth, with pixel centres at half coordinates.
 */
#include "engine/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include <fmt/format.h>

namespace engine {
namespace {

// The shaded box's shadow falls this far below it; its rim is this wide and this much darker
// than the foot of its fill.
constexpr float kShadowDrop = 10.0f;
constexpr float kShadowAlpha = 0.25f;
constexpr float kRimWidth = 8.0f;
constexpr float kRimShade = 0.7f;

// Coverage of a pixel whose centre lies distance from the middle of a shape reaching edge:
// full inside, none outside, a one-pixel ramp across the edge.
float Smooth(float edge, float distance) { return std::clamp(edge - distance + 0.5f, 0.0f, 1.0f); }

// Painted shapes are the same from one scene load to the next: each is painted once per
// process and shared, since sprites are never changed after they are made.
constexpr std::size_t kMostKeptShapes = 256;

Sprite Cached(const std::string& key, const std::function<Sprite()>& paint) {
  static std::unordered_map<std::string, Sprite> painted;
  auto found = painted.find(key);
  if (found != painted.end()) return found->second;
  if (painted.size() >= kMostKeptShapes) {
    // A use count of 1 is taken to mean that the cache alone still holds the picture. Shapes in
    // use stay, so the map can grow past the limit when nothing can be dropped.
    std::erase_if(painted, [](const auto& entry) { return entry.second.asset().use_count() == 1; });
  }
  return painted.emplace(key, paint()).first->second;
}

std::string ColorKey(Color color) { return fmt::format("{},{},{},{}", color.r, color.g, color.b, color.a); }

}  // namespace

Sprite ShapePainter::RoundBox(const std::string& name, Color top, Color bottom, int width, int height, float radius) {
  // The leading word keeps different kinds of shape apart. Any new argument that changes the
  // picture must join the key, or calls that differ in it would share one sprite.
  std::string key = fmt::format("box|{}|{}|{}|{}|{}|{}", name, ColorKey(top), ColorKey(bottom), width, height, radius);
  return Cached(key, [&] { return PaintRoundBox(name, top, bottom, width, height, radius); });
}

Sprite ShapePainter::WhiteRoundBox(const std::string& name, int width, int height, int radius) {
  std::string key = fmt::format("white box|{}|{}|{}|{}", name, width, height, radius);
  return Cached(key, [&] { return PaintWhiteRoundBox(name, width, height, radius); });
}

Sprite ShapePainter::Circle(const std::string& name, Color fill, int size) {
  std::string key = fmt::format("circle|{}|{}|{}", name, ColorKey(fill), size);
  return Cached(key, [&] { return PaintCircle(name, fill, size); });
}

Sprite ShapePainter::WhiteRing(const std::string& name, int size, float innerFraction) {
  std::string key = fmt::format("ring|{}|{}|{}", name, size, innerFraction);
  return Cached(key, [&] { return PaintWhiteRing(name, size, innerFraction); });
}

Sprite ShapePainter::PaintRoundBox(const std::string& name, Color top, Color bottom, int width, int height,
                                   float radius) {
  Color rim{bottom.r * kRimShade, bottom.g * kRimShade, bottom.b * kRimShade, 1.0f};
  // Capturing by value keeps the pixel function usable after this call's arguments are gone.
  return Sprite::PaintWhenDrawn(name, width, height, [=](int x, int y) {
    float w = static_cast<float>(width);
    // The body leaves the last 10 rows free; the shadow is the same box moved down into them.
    float h = static_cast<float>(height) - kShadowDrop;
    float px = static_cast<float>(x) + 0.5f;
    float py = static_cast<float>(y) + 0.5f;
    auto inside = [&](float ox, float oy, float ow, float oh, float r) {
      // qx and qy tell how far the pixel lies outside the box shrunk by r. Beside a straight edge
      // one of them is zero; in a corner both count, which rounds it. In a box 100 wide with r 20,
      // px 99.5 gives qx 19.5 and full coverage, px 100.5 gives 20.5 and none.
      float qx = std::max(std::fabs(px - (ox + ow * 0.5f)) - (ow * 0.5f - r), 0.0f);
      float qy = std::max(std::fabs(py - (oy + oh * 0.5f)) - (oh * 0.5f - r), 0.0f);
      return Smooth(r, std::sqrt(qx * qx + qy * qy));
    };
    float body = inside(0.0f, 0.0f, w, h, radius);
    float shadow = inside(0.0f, kShadowDrop, w, h, radius);
    // The rim is two pixels thicker at the foot.
    float inner = inside(kRimWidth, kRimWidth, w - 2.0f * kRimWidth, h - 2.0f * kRimWidth - 2.0f,
                         std::max(radius - kRimWidth, 1.0f));
    Color fill = Lerp(top, bottom, py / h);
    Color c = Lerp(rim, fill, inner);
    // The body's coverage replaces the alpha of top and bottom, so the box is opaque inside
    // whatever they hold.
    c.a = body;
    if (body < 1.0f) {
      // The shadow shows only where the body doesn't fully cover the pixel; along the edge the two
      // are blended so no gap appears.
      Color s{0.0f, 0.0f, 0.0f, kShadowAlpha * shadow};
      return body > 0.0f ? Lerp(s, c, body) : s;
    }
    return c;
  });
}

Sprite ShapePainter::PaintWhiteRoundBox(const std::string& name, int width, int height, int radius) {
  return Sprite::PaintWhenDrawn(name, width, height, [width, height, radius](int x, int y) {
    // Finds the nearest point of the rectangle inset by radius; the pixel is inside if it lies
    // within radius of that point. std::clamp needs ordered bounds, so radius may be at most half
    // the width and half the height.
    float cx = std::clamp(static_cast<float>(x) + 0.5f, static_cast<float>(radius), static_cast<float>(width - radius));
    float cy =
        std::clamp(static_cast<float>(y) + 0.5f, static_cast<float>(radius), static_cast<float>(height - radius));
    float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
    float alpha = Smooth(static_cast<float>(radius), std::sqrt(dx * dx + dy * dy));
    return Color{1.0f, 1.0f, 1.0f, alpha};
  });
}

Sprite ShapePainter::PaintCircle(const std::string& name, Color fill, int size) {
  return Sprite::PaintWhenDrawn(name, size, size, [=](int x, int y) {
    float r = static_cast<float>(size) * 0.5f;
    float dx = static_cast<float>(x) + 0.5f - r;
    float dy = static_cast<float>(y) + 0.5f - r;
    Color c = fill;
    // Pulling the edge in by one pixel leaves room for the soft ramp: at size 64 alpha falls from
    // full at distance 30.5 to none at 31.5, the centre of the outermost pixels. Multiplying keeps
    // the fill's own alpha.
    c.a *= Smooth(r - 1.0f, std::sqrt(dx * dx + dy * dy));
    return c;
  });
}

Sprite ShapePainter::PaintWhiteRing(const std::string& name, int size, float innerFraction) {
  return Sprite::PaintWhenDrawn(name, size, size, [size, innerFraction](int x, int y) {
    float half = static_cast<float>(size) * 0.5f;
    float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
    float distance = std::sqrt(dx * dx + dy * dy);
    // The smaller of the disc's coverage and what the hole leaves. Size 64 with innerFraction 0.75
    // is fully white from distance 24.5 to 30.5.
    float alpha = std::min(Smooth(half - 1.0f, distance), 1.0f - Smooth(half * innerFraction, distance));
    return Color{1.0f, 1.0f, 1.0f, alpha};
  });
}

}  // namespace engine
