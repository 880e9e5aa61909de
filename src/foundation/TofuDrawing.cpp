/*
 * Paints a tofu block as a stack of flat layers, each covering what was drawn before it. The skin
 * name is first turned into a look, two colours and a pattern number, which the body, the pattern
 * and the boost extras then share. Horizontal positions are largely fractions of half the block's
 * width, so a wider aspect spreads the details while their heights stay fixed. Apart from a
 * constant table of looks nothing is kept between calls.
 */
#include "foundation/TofuDrawing.h"

#include <array>
#include <cmath>

#include "engine/FigureCanvas.h"
#include "foundation/FigureArt.h"

using engine::Color;
using engine::FigureCanvas;
using engine::Vec2;
using figure_art::Darker;
using figure_art::Hex;
using figure_art::kBlush;
using figure_art::kInk;
using figure_art::kWhite;
using figure_art::Lighter;
using figure_art::SkinNumber;
using figure_art::WithAlpha;

namespace {

struct TofuLook {
  Color body;
  Color accent;
  int pattern;  // 0 plain, 1 sprinkles, 2 band, 3 stars, 4 stripes, 5 waves, 6 frost
};

// Skin numbers count from 1 and rows from 0, and numbers past the end start again at the top: 7
// gives row 6, the brown striped look, and 24 gives 23 % 23, row 0.
TofuLook TofuLookOf(std::string_view skin) {
  static const std::array<TofuLook, 23> looks{{
      {Hex(0xfdfbf3), Hex(0xe8e2cc), 0}, {Hex(0xfff3c4), Hex(0xf4b942), 1}, {Hex(0xffd9e2), Hex(0xff7aa2), 2},
      {Hex(0xdff5d8), Hex(0x7cc36f), 0}, {Hex(0xd9ecff), Hex(0x5b9bd5), 1}, {Hex(0xf1e0ff), Hex(0xa774d9), 2},
      {Hex(0xc79a6b), Hex(0x7a4f2a), 4}, {Hex(0xfff0dc), Hex(0xe07a3b), 1}, {Hex(0xb6e3d4), Hex(0x2a9d8f), 2},
      {Hex(0xffe4a1), Hex(0xd62828), 4}, {Hex(0xe2e2e2), Hex(0x6c757d), 1}, {Hex(0xffc8a2), Hex(0x9c6644), 2},
      {Hex(0xfffdf6), Hex(0xe3dcc2), 0}, {Hex(0x9ad1ff), Hex(0xffffff), 6}, {Hex(0xf8b4d9), Hex(0xffffff), 1},
      {Hex(0xa3d977), Hex(0x386641), 4}, {Hex(0xffcf56), Hex(0xff7f11), 3}, {Hex(0x3d3d4e), Hex(0xf2c14e), 2},
      {Hex(0x23305e), Hex(0xfff6a5), 3}, {Hex(0xff9ecd), Hex(0xffffff), 4}, {Hex(0xf28c28), Hex(0x3a2212), 2},
      {Hex(0xcfefff), Hex(0x74c0fc), 6}, {Hex(0x4fb6c2), Hex(0xd6f5ff), 5},
  }};
  int index = SkinNumber(skin) - 1;
  // A number of 0 or less takes the first row; left negative, the cast to size_t would make it
  // huge and pick an unrelated row.
  if (index < 0) index = 0;
  return looks[static_cast<std::size_t>(index) % looks.size()];
}

void PaintTofuPattern(FigureCanvas& canvas, const TofuLook& look, float half) {
  switch (look.pattern) {
    case 1:
      for (int dot = 0; dot < 7; ++dot) {
        // Seven dots run from -0.8 to 0.82 of half, odd ones low and even ones high, which leaves
        // the height of the eyes and mouth free.
        float x = -half * 0.8f + static_cast<float>(dot) * half * 0.27f;
        canvas.Ellipse({x, dot % 2 ? 0.18f : 0.7f}, {0.05f, 0.02f}, look.accent, static_cast<float>(dot * 37));
      }
      break;
    case 2:
      canvas.Rect({0.0f, 0.2f}, {half * 1.96f, 0.12f}, look.accent);
      break;
    case 3:
      for (int star = 0; star < 5; ++star) {
        Vec2 at{-half * 0.75f + static_cast<float>(star) * half * 0.38f, star % 2 ? 0.2f : 0.68f};
        // One triangle points up and the other down, giving a six-pointed star.
        canvas.Triangle(at + Vec2{-0.04f, -0.025f}, at + Vec2{0.04f, -0.025f}, at + Vec2{0.0f, 0.05f}, look.accent);
        canvas.Triangle(at + Vec2{-0.04f, 0.02f}, at + Vec2{0.04f, 0.02f}, at + Vec2{0.0f, -0.05f}, look.accent);
      }
      break;
    case 4:
      for (int stripe = 0; stripe < 6; ++stripe) {
        float x = -half * 0.83f + static_cast<float>(stripe) * half * 0.33f;
        canvas.Rect({x, 0.42f}, {0.07f, 0.74f}, WithAlpha(look.accent, 0.6f));
      }
      break;
    case 5:
      for (int wave = 0; wave < 5; ++wave) {
        float x = -half * 0.8f + static_cast<float>(wave) * half * 0.4f;
        // Each ellipse reaches 0.22 of half to either side and the centres are 0.4 apart, so
        // neighbours overlap into one wavy strip.
        canvas.Ellipse({x, 0.12f}, {half * 0.22f, 0.07f}, look.accent);
      }
      break;
    case 6:
      canvas.Polygon({{-half * 0.96f, 0.8f},
                      {half * 0.96f, 0.8f},
                      {half * 0.96f, 0.7f},
                      {half * 0.5f, 0.64f},
                      {0.0f, 0.72f},
                      {-half * 0.5f, 0.63f},
                      {-half * 0.96f, 0.7f}},
                     look.accent);
      break;
    default:
      break;
  }
}

void PaintTofuFace(FigureCanvas& canvas, float half) {
  float eye = half * 0.3f;
  for (float side : {-1.0f, 1.0f}) {
    canvas.Ellipse({side * eye, 0.5f}, {0.075f, 0.095f}, kInk);
    canvas.Circle({side * eye + 0.025f, 0.53f}, 0.028f, kWhite);
    canvas.Ellipse({side * eye * 1.75f, 0.36f}, {0.1f, 0.055f}, kBlush);
  }
  // A small "w" mouth.
  canvas.Ellipse({-0.045f, 0.34f}, {0.05f, 0.045f}, kInk);
  canvas.Ellipse({0.045f, 0.34f}, {0.05f, 0.045f}, kInk);
  // The white ovals sit 0.02 above the ink ones and hide all but their lower rims, so they must
  // come second.
  canvas.Ellipse({-0.045f, 0.36f}, {0.05f, 0.045f}, kWhite);
  canvas.Ellipse({0.045f, 0.36f}, {0.05f, 0.045f}, kWhite);
}

void PaintWing(FigureCanvas& canvas, Vec2 root, float side, float flap) {
  // Lift goes to the outer corners only, with half of it for the lower one, so the wing hinges at
  // its root instead of sliding along the body.
  float lift = 0.15f * flap;
  Color edge = Hex(0xb0bec5);
  canvas.Polygon(
      {root + Vec2{0.0f, -0.1f}, root + Vec2{side * 0.45f, 0.35f + lift}, root + Vec2{side * 0.62f, 0.2f + lift},
       root + Vec2{side * 0.5f, 0.0f + lift * 0.5f}, root + Vec2{side * 0.3f, -0.12f}},
      edge);
  canvas.Polygon({root + Vec2{side * 0.04f, -0.06f}, root + Vec2{side * 0.44f, 0.3f + lift},
                  root + Vec2{side * 0.56f, 0.19f + lift}, root + Vec2{side * 0.46f, 0.02f + lift * 0.5f},
                  root + Vec2{side * 0.3f, -0.08f}},
                 Hex(0xffffff));
}

}  // namespace

void TofuDrawing::Paint(FigureCanvas& canvas, std::string_view skin, float aspect, float time) {
  float half = aspect * 0.5f;
  bool gift = skin == "boost_gift";
  bool fly = skin == "boost_fly";
  bool shield = skin == "boost_shield";
  // The boosts carry pattern 0, so PaintTofuPattern adds nothing to them.
  TofuLook look = gift     ? TofuLook{Hex(0xfff0f4), Hex(0xe63950), 0}
                  : fly    ? TofuLook{Hex(0xfffdf6), Hex(0x90caf9), 0}
                  : shield ? TofuLook{Hex(0xf2f8ff), Hex(0x3f7fe0), 0}
                           : TofuLookOf(skin);
  if (fly) {
    float flap = std::sin(time * 10.0f);
    // The wings come before the body, which hides their roots at 0.85 of half.
    PaintWing(canvas, {-half * 0.85f, 0.5f}, -1.0f, flap);
    PaintWing(canvas, {half * 0.85f, 0.5f}, 1.0f, flap);
  }
  canvas.RoundRect({0.0f, 0.41f}, {half * 2.0f, 0.82f}, 0.12f, Darker(look.body, 0.86f));
  canvas.RoundRect({0.0f, 0.43f}, {half * 1.94f, 0.78f}, 0.11f, look.body);
  canvas.Polygon({{-half * 0.9f, 0.8f}, {half * 0.9f, 0.8f}, {half * 0.8f, 0.98f}, {-half * 0.8f, 0.98f}},
                 Lighter(look.body, 0.5f));
  // Pattern and gift ribbon are painted before the face; the vertical ribbon would otherwise run
  // across the mouth.
  PaintTofuPattern(canvas, look, half);
  if (gift) {
    canvas.Rect({0.0f, 0.45f}, {0.14f, 0.86f}, look.accent);
    canvas.Rect({0.0f, 0.62f}, {half * 1.94f, 0.1f}, look.accent);
    canvas.Triangle({0.0f, 0.98f}, {-0.2f, 1.1f}, {-0.2f, 0.9f}, look.accent);
    canvas.Triangle({0.0f, 0.98f}, {0.2f, 1.1f}, {0.2f, 0.9f}, look.accent);
    canvas.Circle({0.0f, 0.98f}, 0.045f, Darker(look.accent, 0.8f));
  }
  PaintTofuFace(canvas, half);
  if (shield) {
    Vec2 at{half * 0.62f, 0.36f};
    auto emblem = [&](float size, Color color) {
      canvas.Polygon({at + Vec2{-0.18f, 0.2f} * size, at + Vec2{0.18f, 0.2f} * size, at + Vec2{0.16f, 0.0f} * size,
                      at + Vec2{0.0f, -0.2f} * size, at + Vec2{-0.16f, 0.0f} * size},
                     color);
    };
    // The smaller white copy shrinks about the same point, leaving the accent colour as a border.
    emblem(1.0f, look.accent);
    emblem(0.6f, Hex(0xffffff));
  }
}

// Only "boost_fly" reads time in Paint, so a stored picture would freeze its wings. Another look
// that moves has to be excluded here too.
bool TofuDrawing::CanKeepAsPicture(std::string_view skin) { return skin != "boost_fly"; }
