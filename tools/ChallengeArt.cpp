/*
 * Draws four small pictures, one drawing unit to a pixel since no transform is set. Each function
 * starts from a clear canvas and paints back to front, so later fills cover earlier ones. The
 * table at the end pairs each name and size with its draw function, and those sizes must match the
 * canvases made here.
 */
#include "ChallengeArt.h"

#include <cmath>
#include <vector>

namespace art {

Canvas DrawCrow() {
  Canvas canvas(90, 50);
  Color body = Rgb(0x1f1f2e);
  Color wing = Rgb(0x33334d);
  // Tail feathers behind, then the body, the raised wing, the beak and the eye.
  canvas.Fill(Polygon({{66.0f, 30.0f}, {89.0f, 18.0f}, {89.0f, 42.0f}}), body);
  canvas.Fill(Ellipse({44.0f, 28.0f}, 30.0f, 15.0f), body);
  canvas.Fill(Polygon({{32.0f, 26.0f}, {50.0f, 2.0f}, {64.0f, 8.0f}, {58.0f, 28.0f}}), wing);
  canvas.Fill(Polygon({{0.0f, 26.0f}, {15.0f, 20.0f}, {15.0f, 32.0f}}), Rgb(0xffa61a));
  canvas.Fill(Circle({22.0f, 22.0f}, 4.5f), Rgb(0xffffff));
  canvas.Fill(Circle({21.0f, 22.0f}, 2.0f), Rgb(0x101018));
  return canvas;
}

Canvas DrawSeaCreature() {
  Canvas canvas(90, 50);
  Shape body = Ellipse({38.0f, 25.0f}, 30.0f, 17.0f);
  canvas.Fill(Polygon({{62.0f, 25.0f}, {89.0f, 6.0f}, {89.0f, 44.0f}}), Rgb(0xf26633));
  // Warm stripes across the body, every 8 pixels.
  canvas.Fill(body, Paint([](Point point) {
                return static_cast<int>(std::floor(point.x / 8.0f)) % 2 == 0 ? Rgb(0xff8c33) : Rgb(0xffd966);
              }));
  canvas.Fill(Polygon({{30.0f, 10.0f}, {44.0f, 0.0f}, {50.0f, 11.0f}}), Rgb(0xf26633));
  canvas.Fill(Circle({20.0f, 22.0f}, 4.0f), Rgb(0x1a1a33));
  canvas.Fill(Circle({19.0f, 21.0f}, 1.3f), Rgb(0xffffff));
  return canvas;
}

Canvas DrawGhostSheet() {
  Canvas canvas(160, 72);
  // A sheet with a wavy hem, then two dark eyes.
  std::vector<Point> sheet = {{0.0f, 0.0f}, {160.0f, 0.0f}};
  // Runs from right to left so the outline carries on from the top right corner without crossing
  // itself. The hem swings between 56 and 68, inside the 72-pixel canvas.
  for (float x = 160.0f; x >= 0.0f; x -= 2.0f) sheet.push_back({x, 62.0f + 6.0f * std::sin(x * 0.2f)});
  canvas.Fill(Polygon(sheet), Color{0.92f, 0.92f, 1.0f, 0.6f});
  Color eye{0.2f, 0.1f, 0.35f, 0.95f};
  canvas.Fill(Ellipse({60.0f, 30.0f}, 9.0f, 12.0f), eye);
  canvas.Fill(Ellipse({100.0f, 30.0f}, 9.0f, 12.0f), eye);
  return canvas;
}

Canvas DrawSpikes() {
  constexpr int kWidth = 160;
  constexpr float kHeight = 22.0f;
  constexpr float kTooth = 20.0f;
  Canvas canvas(kWidth, static_cast<int>(kHeight));
  Color steel = Rgb(0xb8c7d9);
  // 160 / 20 gives eight teeth, the last starting at 140, so the row fills the width with no cut
  // tooth.
  for (float left = 0.0f; left < static_cast<float>(kWidth); left += kTooth) {
    canvas.Fill(Polygon({{left, kHeight}, {left + kTooth * 0.5f, 0.0f}, {left + kTooth, kHeight}}), steel);
    // A lighter edge down the lit side of each tooth.
    canvas.Fill(Polyline({{left + kTooth * 0.5f, 1.0f}, {left + 2.0f, kHeight - 1.0f}}, 1.5f), Shade(steel, 1.3f));
  }
  return canvas;
}

const std::vector<ChallengePicture>& ChallengePictures() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<ChallengePicture> pictures = {{"crow", 90, 50, DrawCrow},
                                                         {"sea_creature", 90, 50, DrawSeaCreature},
                                                         {"ghost", 160, 72, DrawGhostSheet},
                                                         {"spikes", 160, 22, DrawSpikes}};
  return pictures;
}

}  // namespace art
