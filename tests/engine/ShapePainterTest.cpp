/*
 * Paints boxes, discs and rings and compares single pixels with expected red and alpha values.
 * Probes sit in the middle of each area or well outside the shape, so the blending along an edge
 * does not disturb them. The last test leaves the pixels alone and looks at sharing: equal
 * arguments must give the same sprite, and painting waits until the pixels are needed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/ShapePainter.h"
#include "engine/Sprite.h"

namespace {

using engine::Color;
using engine::ShapePainter;

// One pixel to look at and what it should hold (bytes; red -1 when any red will do).
struct Probe {
  int x;
  int y;
  int red;
  int alpha;
  // Printed on failure, to tell which of a shape's probes was off.
  const char* what;
};

// Reads the painted pixels back; each probe may be off by a rounding step or two.
void ExpectPixels(const engine::Sprite& sprite, const std::vector<Probe>& probes) {
  // An ASSERT in a helper leaves just the helper: it keeps the lines below from reading a sprite
  // without pixels, but the calling test carries on.
  ASSERT_TRUE(sprite.loaded());
  const SDL_Surface* surface = sprite.asset()->Pixels();
  for (const Probe& probe : probes) {
    // Rows are stepped by the pitch, since a surface may pad them beyond width times 4. A pixel is
    // four bytes, with red at offset 0 and alpha at 3; probe (50, 12) is 12 pitches plus 200 bytes
    // in.
    const auto* pixel = static_cast<const Uint8*>(surface->pixels) + probe.y * surface->pitch + probe.x * 4;
    if (probe.red >= 0) {
      EXPECT_NEAR(pixel[0], probe.red, 2) << sprite.name() << ": " << probe.what;
    }
    EXPECT_NEAR(pixel[3], probe.alpha, 2) << sprite.name() << ": " << probe.what;
  }
}

// 100 x 60 with corners of 20: the box fills the top 50 rows, its shadow the 10 below.
TEST(ShapePainterTest, ShadedBoxIsOpaqueWithARimRoundCornersAndASoftShadowUnderItsFoot) {
  engine::Sprite box = ShapePainter::RoundBox("test shaded box", Color::White(), {0.5f, 0.5f, 0.5f, 1.0f}, 100, 60, 20);
  EXPECT_EQ(box.width(), 100);
  EXPECT_EQ(box.height(), 60);
  // The fill values fit a straight blend from 1.0 to 0.5 over the 50 rows of the box. The centre
  // of row 12 is 12.5 / 50 = 0.25 of the way down, so 1 - 0.25 * 0.5 = 0.875, or 223. Row 38 is
  // 0.77 down, which gives 0.615, or 157. The shadow is a quarter of 255, about 64.
  ExpectPixels(box, {
                        {50, 12, 223, 255, "the fill, light near the top"},
                        {50, 38, 157, 255, "the fill, darker lower down"},
                        {50, 2, 89, 255, "the rim, darker than the foot"},
                        {0, 0, -1, 0, "outside the round corner"},
                        {50, 56, 0, 64, "the shadow under the foot, black at a quarter"},
                    });
}

TEST(ShapePainterTest, WhiteBoxHasStraightEdgesAndRoundCorners) {
  // The corner pixel's centre is 5.5 away from the corner circle's centre both ways, about 7.8 in
  // all. That is beyond the radius of 6, so the pixel stays clear.
  ExpectPixels(ShapePainter::WhiteRoundBox("test white box", 40, 20, 6), {
                                                                             {20, 10, 255, 255, "the middle"},
                                                                             {20, 0, 255, 255, "the top edge"},
                                                                             {0, 0, -1, 0, "outside the corner"},
                                                                         });
}

TEST(ShapePainterTest, DiscAndRingCoverOnlyTheirOwnArea) {
  // The corner pixel lies about 21.9 from the centre of a disc whose radius is 16.
  ExpectPixels(ShapePainter::Circle("test disc", {1.0f, 0.0f, 0.0f, 1.0f}, 32), {
                                                                                    {16, 16, 255, 255, "the middle"},
                                                                                    {0, 0, -1, 0, "a corner"},
                                                                                });
  // The band probe is 69.5 pixels above the centre, 10.5 inside the outer radius of 80.
  ExpectPixels(ShapePainter::WhiteRing("test ring", 160, 0.74f), {
                                                                     {80, 80, -1, 0, "the hole"},
                                                                     {80, 10, 255, 255, "the band"},
                                                                     {0, 0, -1, 0, "a corner"},
                                                                 });
}

}  // namespace

// Scene loads ask for the same panels again and again: each shape is painted once, and
// not before it is drawn.
TEST(ShapePainterTest, TheSameShapeIsPaintedOnceAndADifferentOneAfresh) {
  using engine::ShapePainter;
  engine::Color top{1.0f, 0.9f, 0.5f, 1.0f};
  engine::Color bottom{0.9f, 0.6f, 0.2f, 1.0f};
  engine::Sprite box = ShapePainter::RoundBox("panel", top, bottom, 120, 80, 20.0f);
  // Has to be asked before anything reads the pixels, as ExpectPixels does through Pixels(), or
  // the sprite could already be painted.
  EXPECT_FALSE(box.asset()->decoded()) << "painted before anything drew it";
  EXPECT_EQ(ShapePainter::RoundBox("panel", top, bottom, 120, 80, 20.0f), box);
  // This and the next two lines each change one thing under the same name: the height, the order
  // of the colours, the radius. The name alone must not decide, and a radius rounded to whole
  // pixels would wrongly match 20 with 20.5.
  EXPECT_NE(ShapePainter::RoundBox("panel", top, bottom, 120, 81, 20.0f), box);
  EXPECT_NE(ShapePainter::RoundBox("panel", bottom, top, 120, 80, 20.0f), box);
  EXPECT_NE(ShapePainter::RoundBox("panel", top, bottom, 120, 80, 20.5f), box);
  EXPECT_EQ(ShapePainter::Circle("dot", top, 30), ShapePainter::Circle("dot", top, 30));
  // The inner ratio is part of a ring's identity too.
  EXPECT_NE(ShapePainter::WhiteRing("ring", 30, 0.5f), ShapePainter::WhiteRing("ring", 30, 0.6f));
}
