/*
 * Paints a capybara from ellipses, rounded rectangles and lines, back to front, so later shapes
 * cover earlier ones. The skin's number picks fur, marking colour and pattern, while the pose
 * supplies the leg swing and closed eyes. The feet rest at y = 0, with the head above them towards
 * +x.
 */
#include "foundation/CapybaraDrawing.h"

#include <array>
#include <cstdint>

#include "engine/FigureCanvas.h"
#include "engine/FigurePose.h"
#include "foundation/FigureArt.h"

using engine::Color;
using engine::FigureCanvas;
using engine::FigurePose;
using engine::Vec2;
using figure_art::Darker;
using figure_art::Hex;
using figure_art::kBlush;
using figure_art::kInk;
using figure_art::kWhite;
using figure_art::SkinNumber;
using figure_art::WithAlpha;

namespace {

// Paired with kMarking: one index picks both colours, so the two tables must keep the same length
// and order.
constexpr std::array<std::uint32_t, 13> kFur{0xa0693c, 0xe0a33a, 0x6b4a34, 0xf2ede4, 0x8a5a44, 0xf0a08a, 0x8fd1b0,
                                             0xc06090, 0xf5c542, 0x5a7fc0, 0x5a5a66, 0xd9534f, 0x9b7fd1};
constexpr std::array<std::uint32_t, 13> kMarking{0x6e4526, 0xffffff, 0xe8c9a0, 0x9a8a7a, 0xf2d0a0, 0xffffff, 0x2f7f5f,
                                                 0xffd1e8, 0x8a5a1a, 0xffffff, 0xd0d0d8, 0xffe0a0, 0xf5e0ff};

struct CapybaraLook {
  Color fur;
  Color marking;
  int pattern;  // 0 plain, 1 spots, 2 stripes
};

// Colours repeat after 13 skins and the pattern then moves on: number 1 is plain, 14 has the same
// colours with spots, 27 with stripes, and 40 is plain again. Numbers below 1 fall back to the
// first look.
CapybaraLook CapybaraLookOf(std::string_view skin) {
  int index = SkinNumber(skin) - 1;
  if (index < 0) index = 0;
  return {Hex(kFur[static_cast<std::size_t>(index) % kFur.size()]),
          Hex(kMarking[static_cast<std::size_t>(index) % kMarking.size()]),
          (index / static_cast<int>(kFur.size())) % 3};
}

}  // namespace

void CapybaraDrawing::Paint(FigureCanvas& canvas, std::string_view skin, const FigurePose& pose) {
  CapybaraLook look = CapybaraLookOf(skin);
  Color leg = Darker(look.fur, 0.72f);
  // Back legs move by -swing and front legs by +swing, so a stride of 1 shifts the pairs 0.05 in
  // opposite directions.
  float swing = 0.05f * pose.stride;
  for (float x : {-0.32f, -0.14f}) canvas.RoundRect({x - swing, 0.1f}, {0.12f, 0.2f}, 0.05f, Darker(leg, 0.85f));
  canvas.Ellipse({-0.05f, 0.4f}, {0.46f, 0.29f}, look.fur);
  if (look.pattern == 1) {
    canvas.Ellipse({-0.28f, 0.5f}, {0.09f, 0.07f}, look.marking);
    canvas.Ellipse({-0.08f, 0.58f}, {0.07f, 0.05f}, look.marking);
    canvas.Ellipse({-0.2f, 0.33f}, {0.06f, 0.05f}, look.marking);
  } else if (look.pattern == 2) {
    for (float x : {-0.34f, -0.2f, -0.06f}) canvas.Ellipse({x, 0.5f}, {0.035f, 0.15f}, look.marking, -10.0f);
  } else {
    canvas.Ellipse({0.0f, 0.27f}, {0.3f, 0.1f}, WithAlpha(look.marking, 0.55f));
  }
  // Painted after the body, so the front pair stands before it, unlike the darker back pair.
  for (float x : {0.14f, 0.3f}) canvas.RoundRect({x + swing, 0.1f}, {0.12f, 0.2f}, 0.05f, leg);
  // Head, facing right, with the blunt square snout.
  canvas.Ellipse({0.3f, 0.64f}, {0.25f, 0.21f}, look.fur);
  canvas.RoundRect({0.46f, 0.58f}, {0.24f, 0.22f}, 0.09f, look.fur);
  canvas.Ellipse({0.15f, 0.84f}, {0.055f, 0.045f}, leg);
  canvas.Ellipse({0.3f, 0.86f}, {0.055f, 0.045f}, leg);
  canvas.Ellipse({0.55f, 0.61f}, {0.028f, 0.02f}, kInk);
  canvas.Line({0.47f, 0.5f}, {0.55f, 0.51f}, 0.015f, Darker(look.fur, 0.5f));
  if (pose.eyesClosed) {
    canvas.Line({0.32f, 0.69f}, {0.42f, 0.69f}, 0.024f, kInk);
  } else {
    canvas.Ellipse({0.37f, 0.7f}, {0.045f, 0.052f}, kInk);
    canvas.Circle({0.385f, 0.72f}, 0.016f, kWhite);
  }
  canvas.Ellipse({0.36f, 0.58f}, {0.045f, 0.03f}, kBlush);
}
