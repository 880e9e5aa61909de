/*
 * Each picture is built back to front on a canvas of its own: later fills cover earlier ones, so
 * the order of the lines decides what is seen. A dark enlarged copy goes under a shape to serve as
 * its outline. The two room pictures share one size and both finish with Frame, which has to come
 * last because it lays the rim over the painted room. No state is kept between calls.
 */
#include "HouseArt.h"

namespace art {
namespace {

constexpr int kRoomWidth = 500;
constexpr int kRoomHeight = 310;
constexpr float kFloorLine = 215.0f;

// Blends by height without clamping, so from and to must differ. Outside that span the factor
// leaves 0..1: the wall's paint reaches 310 / 215 = 1.44 at the bottom of the canvas, where the
// floor covers it.
Paint Vertical(Color top, Color bottom, float from, float to) {
  return Paint([=](Point p) { return Mix(top, bottom, (p.y - from) / (to - from)); });
}

void Frame(Canvas& canvas, Color rim) {
  Shape room = RoundRect({4.0f, 4.0f}, {kRoomWidth - 4.0f, kRoomHeight - 4.0f}, 18.0f);
  canvas.Mask(room.Grown(4.0f));
  canvas.Fill(RoundRect({0.0f, 0.0f}, {kRoomWidth, 8.0f}, 4.0f), rim);
  canvas.Fill(RoundRect({0.0f, kRoomHeight - 10.0f}, {kRoomWidth, kRoomHeight}, 4.0f), Shade(rim, 0.8f));
}

}  // namespace

Canvas DrawIceCream() {
  Canvas canvas(96, 96);
  Color cone = Rgb(0xE0A050);
  // The cone grown by 2.5 goes first; the exact cone then hides its middle and leaves a 2.5 pixel
  // outline.
  canvas.Fill(Polygon({{30.0f, 46.0f}, {66.0f, 46.0f}, {48.0f, 92.0f}}).Grown(2.5f), Rgb(0x8A5A24));
  canvas.Fill(Polygon({{30.0f, 46.0f}, {66.0f, 46.0f}, {48.0f, 92.0f}}), Vertical(cone, Shade(cone, 0.8f), 46, 92));
  for (float x : {38.0f, 48.0f, 58.0f}) {
    canvas.Fill(Polyline({{x - 6.0f, 50.0f}, {x + 4.0f, 70.0f}}, 1.6f), Rgb(0xB07030, 0.8f));
  }
  Color cream = Rgb(0xFFB6CF);
  canvas.Fill(Circle({48.0f, 34.0f}, 22.0f).Grown(2.5f), Rgb(0xC0607E));
  canvas.Fill(Circle({48.0f, 34.0f}, 22.0f), Vertical(Shade(cream, 1.2f), cream, 12, 56));
  canvas.Fill(Circle({38.0f, 48.0f}, 9.0f), cream);
  canvas.Fill(Circle({58.0f, 48.0f}, 9.0f), cream);
  canvas.Fill(Circle({48.0f, 10.0f}, 6.0f), Rgb(0xE8303A));
  canvas.Fill(Ellipse({40.0f, 26.0f}, 5.0f, 8.0f), Rgb(0xFFFFFF, 0.6f));
  return canvas;
}

Canvas DrawFloorBought(int floor) {
  Canvas canvas(kRoomWidth, kRoomHeight);
  // Steps of 57 degrees keep neighbouring floors apart in hue: floor 0 gives 25, floor 1 gives 82,
  // floor 6 gives 367 % 360 = 7.
  Color wall = Hsv(static_cast<float>((floor * 57 + 25) % 360), 0.22f, 0.98f);
  canvas.FillAll(Vertical(Shade(wall, 1.05f), Shade(wall, 0.92f), 0.0f, kFloorLine));
  // Wallpaper stripes, then the wooden floor with its planks.
  for (float x = 20.0f; x < kRoomWidth; x += 40.0f) {
    canvas.Fill(RoundRect({x, 0.0f}, {x + 12.0f, kFloorLine}, 3.0f), WithAlpha(Shade(wall, 0.85f), 0.35f));
  }
  Color wood = Rgb(0xC08050);
  canvas.Fill(RoundRect({0.0f, kFloorLine}, {kRoomWidth, kRoomHeight}, 0.0f),
              Vertical(wood, Shade(wood, 0.75f), kFloorLine, kRoomHeight));
  // Seams fall at 237, 261, 285 and 309; the last lies under Frame's bottom bar, which starts at
  // 300.
  for (float y = kFloorLine + 22.0f; y < kRoomHeight; y += 24.0f) {
    canvas.Fill(RoundRect({0.0f, y}, {kRoomWidth, y + 2.0f}, 1.0f), Rgb(0x7A4A28, 0.45f));
  }
  canvas.Fill(RoundRect({0.0f, kFloorLine - 8.0f}, {kRoomWidth, kFloorLine}, 2.0f), Rgb(0xFFFFFF, 0.75f));
  // A window on the back wall.
  Shape window = RoundRect({200.0f, 40.0f}, {300.0f, 130.0f}, 10.0f);
  canvas.Fill(window.Grown(6.0f), Rgb(0xFFFFFF));
  canvas.Fill(window, Vertical(Rgb(0x9AD8FF), Rgb(0xD8F2FF), 40.0f, 130.0f));
  canvas.Fill(RoundRect({247.0f, 40.0f}, {253.0f, 130.0f}, 2.0f), Rgb(0xFFFFFF));
  Frame(canvas, Rgb(0x6A4026));
  return canvas;
}

Canvas DrawFloorLocked() {
  Canvas canvas(kRoomWidth, kRoomHeight);
  canvas.FillAll(Vertical(Rgb(0x8E8680), Rgb(0x5E5752), 0.0f, kRoomHeight));
  Color board = Rgb(0xA0704A);
  for (int i = 0; i < 3; ++i) {
    float y = 60.0f + 90.0f * static_cast<float>(i);
    Shape plank =
        Polygon({{10.0f, y}, {kRoomWidth - 10.0f, y - 30.0f}, {kRoomWidth - 10.0f, y + 10.0f}, {10.0f, y + 40.0f}});
    canvas.Fill(plank.Grown(3.0f), Rgb(0x5A3A20));
    // The plank slants, so its gradient runs from the right end's top, y - 30, to the left end's
    // bottom, y + 40.
    canvas.Fill(plank, Vertical(Shade(board, 1.1f), board, y - 30.0f, y + 40.0f));
  }
  Frame(canvas, Rgb(0x3A3430));
  return canvas;
}

}  // namespace art
