#pragma once

#include "engine/Math.h"

namespace engine {

// An axis-aligned rectangle, origin at its bottom-left corner, y up. Used in canvas units
// and in screen pixels (window pixels, origin bottom-left, as Input reports them).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr bool operator==(const Rect&) const = default;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vec2 point) const {
    return point.x >= x && point.x < xMax() && point.y >= y && point.y < yMax();
  }
  Rect Intersect(const Rect& other) const {
    float left = std::max(x, other.x);
    float bottom = std::max(y, other.y);
    float right = std::min(xMax(), other.xMax());
    float top = std::min(yMax(), other.yMax());
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
  }
};

}  // namespace engine
