/*
 * Scatters soft shapes over translucent patterns that repeat without a seam. A fixed seed drives
 * each picture: Dice picks place, size and colour inside one period, and AtEveryCopy then paints
 * the same shape at each repeat. The order of the rolls is part of the result, so adding, removing
 * or moving one changes what is drawn after it. ThemeEffectPictures lists the drawings with the
 * sizes and periods a scroller needs.
 */
#include "ThemeArt.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Small deterministic generator: every build draws the same effects.
struct Dice {
  std::uint32_t state;
  float Unit() {
    // The unsigned state wraps at 32 bits by design. The result uses bits 8 to 23, because the
    // lowest bits of such a generator repeat quickly, and it can be exactly 0 or 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>((state >> 8) & 0xffff) / 65535.0f;
  }
  float Range(float low, float high) { return low + (high - low) * Unit(); }
};

// Calls draw at every copy of a point the repeating picture holds, so a shape crossing one
// edge of a period comes back in at the other.
template <typename Draw>
void AtEveryCopy(const Canvas& canvas, int periodX, int periodY, Point at, Draw draw) {
  auto copies = [](float value, int period, int size) {
    std::vector<float> places;
    if (period <= 0) return std::vector<float>{value};
    // Starts one period early and runs one past the end, so shapes centred outside still paint the
    // part that reaches in. For value 100, period 480 and size 1440 the places are -380, 100, 580,
    // 1060 and 1540. A shape should reach no further than one period from its centre.
    float first = std::fmod(value, static_cast<float>(period)) - static_cast<float>(period);
    for (float place = first; place < static_cast<float>(size + period); place += static_cast<float>(period))
      places.push_back(place);
    return places;
  };
  for (float x : copies(at.x, periodX, canvas.Width())) {
    for (float y : copies(at.y, periodY, canvas.Height())) draw(Point{x, y});
  }
}

// An ellipse that fades from alpha at its centre to nothing at its rim.
void SoftEllipse(Canvas& canvas, Point centre, float radiusX, float radiusY, Color colour) {
  canvas.Fill(Ellipse(centre, radiusX, radiusY), Paint([=](Point p) {
                float dx = (p.x - centre.x) / radiusX;
                float dy = (p.y - centre.y) / radiusY;
                // The bracket holds the squared relative distance, 0 at the centre and 1 at the
                // rim. Halfway out fade is 0.75, and squaring it leaves 0.56 of the alpha.
                float fade = std::clamp(1.0f - (dx * dx + dy * dy), 0.0f, 1.0f);
                return WithAlpha(colour, colour.a * fade * fade);
              }));
}

}  // namespace

Canvas DrawCityLights() {
  Canvas canvas(540, 1440);
  Dice dice{504u};
  const Color colours[] = {Rgb(0xFFD27A), Rgb(0xFF8AC8), Rgb(0x7AD8FF), Rgb(0xFFF4D0)};
  for (int i = 0; i < 16; ++i) {
    float radius = dice.Range(6.0f, 20.0f);
    // The picture does not repeat across, so the margin of 2.2 radii keeps the whole halo inside
    // it. Braces evaluate left to right, which fixes the order of the two rolls.
    Point at{dice.Range(radius * 2.2f, 540.0f - radius * 2.2f), dice.Range(0.0f, 480.0f)};
    Color colour = WithAlpha(colours[i % 4], dice.Range(0.3f, 0.55f));
    AtEveryCopy(canvas, 0, 480, at, [&](Point copy) {
      SoftEllipse(canvas, copy, radius * 2.2f, radius * 2.2f, WithAlpha(colour, colour.a * 0.35f));
      SoftEllipse(canvas, copy, radius, radius, colour);
    });
  }
  return canvas;
}

Canvas DrawSandHaze() {
  Canvas canvas(810, 360);
  Dice dice{505u};
  for (int i = 0; i < 14; ++i) {
    float radiusY = dice.Range(5.0f, 14.0f);
    // Here only x repeats; y stays far enough from the top and bottom that the largest ellipse, 14
    // high each way, is not cut.
    Point at{dice.Range(0.0f, 270.0f), dice.Range(40.0f, 340.0f)};
    Color sand = Rgb(i % 3 == 0 ? 0xF4DCA8 : 0xE0B070, dice.Range(0.2f, 0.4f));
    float radiusX = dice.Range(70.0f, 130.0f);
    AtEveryCopy(canvas, 270, 0, at, [&](Point copy) { SoftEllipse(canvas, copy, radiusX, radiusY, sand); });
  }
  for (int i = 0; i < 40; ++i) {
    Point at{dice.Range(0.0f, 270.0f), dice.Range(60.0f, 350.0f)};
    Color grain = Rgb(0xC8904A, dice.Range(0.35f, 0.6f));
    float radius = dice.Range(1.0f, 2.2f);
    AtEveryCopy(canvas, 270, 0, at, [&](Point copy) { canvas.Fill(Circle(copy, radius), grain); });
  }
  return canvas;
}

Canvas DrawNightFog() {
  Canvas canvas(1080, 300);
  Dice dice{506u};
  for (int i = 0; i < 22; ++i) {
    float radiusY = dice.Range(30.0f, 60.0f);
    // Lower banks are thicker; none reaches the top edge, so the band has no visible rim.
    float y = dice.Range(std::max(radiusY + 10.0f, 120.0f), 320.0f);
    Point at{dice.Range(0.0f, 540.0f), y};
    // Alpha grows with depth: a bank at y = 120 gets 0.375 of its roll, one at 320 all of it.
    Color mist = Rgb(i % 2 == 0 ? 0xD8D0F0 : 0xB8B0D8, dice.Range(0.18f, 0.32f) * (y / 320.0f));
    float radiusX = dice.Range(80.0f, 160.0f);
    AtEveryCopy(canvas, 540, 0, at, [&](Point copy) { SoftEllipse(canvas, copy, radiusX, radiusY, mist); });
  }
  return canvas;
}

Canvas DrawCandyBubbles() {
  Canvas canvas(540, 1440);
  Dice dice{507u};
  for (int i = 0; i < 12; ++i) {
    float radius = dice.Range(9.0f, 22.0f);
    Point at{dice.Range(radius + 2.0f, 538.0f - radius), dice.Range(0.0f, 480.0f)};
    Color tint = Hsv(dice.Range(280.0f, 400.0f), 0.35f, 1.0f);
    AtEveryCopy(canvas, 0, 480, at, [&](Point copy) {
      canvas.Fill(Circle(copy, radius), WithAlpha(tint, 0.12f));
      canvas.Fill(Ring(copy, radius, 2.5f), WithAlpha(tint, 0.55f));
      canvas.Fill(Circle({copy.x - radius * 0.4f, copy.y - radius * 0.4f}, radius * 0.18f), Rgb(0xFFFFFF, 0.6f));
    });
  }
  const std::uint32_t sprinkles[] = {0xFF6AA8, 0x7AD0FF, 0xFFE06A, 0x9AF0A0};
  for (int i = 0; i < 30; ++i) {
    Point at{dice.Range(8.0f, 532.0f), dice.Range(0.0f, 480.0f)};
    // Half a turn is enough, since the stroke runs equally far both ways from its centre.
    float angle = dice.Range(0.0f, 3.14159f);
    Point along{std::cos(angle) * 5.0f, std::sin(angle) * 5.0f};
    Color colour = Rgb(sprinkles[i % 4], 0.6f);
    AtEveryCopy(canvas, 0, 480, at, [&](Point copy) {
      canvas.Fill(Polyline({{copy.x - along.x, copy.y - along.y}, {copy.x + along.x, copy.y + along.y}}, 3.0f), colour);
    });
  }
  return canvas;
}

// The sizes and periods repeat the numbers inside the drawing functions and must be changed
// together with them, or a scroller would wrap at the wrong place.
const std::vector<ThemeEffectPicture>& ThemeEffectPictures() {
  static const std::vector<ThemeEffectPicture> pictures{
      {"504", 540, 1440, 0, 480, DrawCityLights},
      {"505", 810, 360, 270, 0, DrawSandHaze},
      {"506", 1080, 300, 540, 0, DrawNightFog},
      {"507", 540, 1440, 0, 480, DrawCandyBubbles},
  };
  return pictures;
}

}  // namespace art
