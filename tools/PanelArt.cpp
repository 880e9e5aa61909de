/*
 * Paints interface pictures in layers, from shadow to highlight, each on a fresh canvas that is
 * returned to the caller. Small helpers supply the repeated effects: soft edges, outlines,
 * gradients and gloss. They rest on a shape being a bounding box with a signed distance, negative
 * inside and positive outside, which also lets a paint shade by depth below an edge. The light
 * rays have no shape and are computed point by point. PanelPictures ties each drawing function to
 * a name, so a caller can go through them all without knowing them.
 */
#include "PanelArt.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

// Shifts the bounding box and the distance function together, since the two have to describe the
// same place. Moving by {0, 3} means the point (50, 40) is measured as (50, 37) in the old shape.
// The lambda holds copies, so the result does not depend on the original shape staying alive.
Shape Moved(const Shape& shape, Point by) {
  auto inner = shape.distance;
  return {{shape.min.x + by.x, shape.min.y + by.y}, {shape.max.x + by.x, shape.max.y + by.y}, [inner, by](Point p) {
            return inner({p.x - by.x, p.y - by.y});
          }};
}

// Clamps first, so callers may pass values outside 0..1. The curve is flat at both ends, which
// hides where a fade starts and stops: 0.25 gives 0.156, 0.5 gives 0.5.
float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A blurred copy of the shape: full colour blur units inside its edge, fading out to blur
// units outside it. The rasterizer only draws hard edges, so shadows and glows are painted.
void SoftFill(Canvas& canvas, const Shape& shape, float blur, Color color) {
  // The area is grown by blur because half of the fade lies outside the shape. Blur must be above
  // 0, as it divides. With blur 8, a point on the edge gets half the alpha, and one 4 units
  // outside gets SmoothStep(0.25), about 0.16 of it.
  canvas.Fill(shape.Grown(blur), Paint([shape, blur, color](Point p) {
                return WithAlpha(color, color.a * SmoothStep(0.5f - shape.distance(p) / (2.0f * blur)));
              }));
}

// Has to be painted before the shape that casts it; the shape then covers all but the part that
// sticks out. The canvas needs room for offset plus blur beyond the shape.
void SoftShadow(Canvas& canvas, const Shape& shape, Point offset, float blur, float alpha) {
  SoftFill(canvas, Moved(shape, offset), blur, Rgb(0x4A2E18, alpha));
}

// Clamped, so points above fromY or below toY keep the end colours. The two heights must differ,
// because their difference is the divisor.
Paint VerticalGradient(Color top, Color bottom, float fromY, float toY) {
  return Paint([=](Point p) { return Mix(top, bottom, std::clamp((p.y - fromY) / (toY - fromY), 0.0f, 1.0f)); });
}

Paint HorizontalGradient(Color left, Color right, float fromX, float toX) {
  return Paint([=](Point p) { return Mix(left, right, std::clamp((p.x - fromX) / (toX - fromX), 0.0f, 1.0f)); });
}

// The outline lies wholly outside the shape: a body from x = 42 to 214 with width 6 covers 36 to
// 220. It is a full enlarged copy, not a ring, so a translucent paint would let the outline colour
// show through.
void FillOutlined(Canvas& canvas, const Shape& shape, const Paint& paint, Color outline, float width) {
  canvas.Fill(shape.Grown(width), outline);
  canvas.Fill(shape, paint);
}

// A white sheen over the upper part of a shape, the way light falls on a glossy surface.
void Gloss(Canvas& canvas, const Shape& shape, float toY, float alpha) {
  // The band takes its sides and top from the shape's bounding box, and the last argument of Fill
  // cuts it to the real outline, rounded corners included. The sheen stops at toY with a quarter
  // of its alpha left, so it ends in a visible line. toY must lie below the shape's top.
  Shape band = RoundRect({shape.min.x, shape.min.y}, {shape.max.x, toY}, 0.0f);
  canvas.Fill(band, VerticalGradient(Rgb(0xFFFFFF, alpha), Rgb(0xFFFFFF, alpha * 0.25f), shape.min.y, toY), shape);
}

void FourPointStar(Canvas& canvas, Point centre, float outer, float inner, const Paint& paint) {
  canvas.Fill(Polygon(StarPoints(centre, outer, inner, 4, 0.0f)), paint);
}

// ---------------------------------------------------------------------------------------
// The gift: a red box with a gold ribbon, its bow on top.

const Color kGiftRed = Rgb(0xE8473A);
const Color kGiftEdge = Rgb(0x7A1E16);
const Color kRibbon = Rgb(0xF8C33C);
const Color kRibbonEdge = Rgb(0x8E5A0C);

// A band of ribbon across a part of the box, cut to that part.
void DrawRibbonBand(Canvas& canvas, const Shape& part, float left, float right) {
  // The band spans the full height of the part's box and relies on the clip to follow the part's
  // outline. The dark edge lines are centred on left and right, so they reach slightly past both.
  Shape band = RoundRect({left, part.min.y}, {right, part.max.y}, 0.0f);
  canvas.Fill(band, HorizontalGradient(Shade(kRibbon, 1.15f), Shade(kRibbon, 0.85f), left, right), part);
  for (float x : {left, right}) canvas.Fill(Polyline({{x, part.min.y}, {x, part.max.y}}, 3.0f), kRibbonEdge, part);
}

void DrawGiftBody(Canvas& canvas) {
  Shape body = RoundRect({42.0f, 116.0f}, {214.0f, 228.0f}, 14.0f);
  FillOutlined(canvas, body, VerticalGradient(Rgb(0xE04236), Rgb(0xB82C24), 116.0f, 228.0f), kGiftEdge, 6.0f);
  for (Point dot : {Point{70.0f, 160.0f}, Point{88.0f, 204.0f}, Point{176.0f, 154.0f}, Point{190.0f, 200.0f},
                    Point{62.0f, 214.0f}}) {
    canvas.Fill(Circle(dot, 7.0f), Rgb(0xFFD9A8, 0.45f), body);
  }
  // The lid's shadow on the box.
  canvas.Fill(RoundRect({42.0f, 116.0f}, {214.0f, 138.0f}, 0.0f), Rgb(0x5A1008, 0.25f), body);
  // Drawn last so the ribbon runs over both the dots and the lid's shadow. Its span of 112 to 144
  // is centred on x = 128, like the wider 110 to 146 on the lid.
  DrawRibbonBand(canvas, body, 112.0f, 144.0f);
}

// Needs the box painted first: the lid with its outline reaches down to 132 and hides the box's
// top edge at 116. Of the shadow painted there down to 138, only the last 6 pixels stay visible.
void DrawGiftLid(Canvas& canvas) {
  Shape lid = RoundRect({30.0f, 86.0f}, {226.0f, 126.0f}, 12.0f);
  FillOutlined(canvas, lid, VerticalGradient(Shade(kGiftRed, 1.12f), kGiftRed, 86.0f, 126.0f), kGiftEdge, 6.0f);
  DrawRibbonBand(canvas, lid, 110.0f, 146.0f);
  canvas.Fill(Polyline({{44.0f, 96.0f}, {96.0f, 96.0f}}, 5.0f), Rgb(0xFFFFFF, 0.4f));
}

// side is -1 for the left loop and 1 for the right. It multiplies each offset from x = 128 and the
// tilt, so the loops are mirror images: their centres fall at 88 and 168.
void DrawBowLoop(Canvas& canvas, float side) {
  Point centre{128.0f + side * 40.0f, 62.0f};
  Shape loop = Polygon(EllipsePoints(centre, 42.0f, 25.0f, side * -0.42f, 36));
  FillOutlined(canvas, loop, VerticalGradient(Shade(kRibbon, 1.2f), Shade(kRibbon, 0.92f), 36.0f, 90.0f), kRibbonEdge,
               6.0f);
  // The hole of the loop, seen from the front.
  Point hole{128.0f + side * 36.0f, 66.0f};
  canvas.Fill(Polygon(EllipsePoints(hole, 22.0f, 10.0f, side * -0.42f, 28)), Mix(kRibbon, Rgb(0x8A3412), 0.6f));
  canvas.Fill(Polygon(EllipsePoints({centre.x - side * 6.0f, centre.y - 13.0f}, 18.0f, 4.5f, side * -0.42f, 20)),
              Rgb(0xFFFFFF, 0.45f));
}

// Tails, then loops, then the knot: the knot covers x = 110 to 146 and hides the place where the
// inner ends of the loops and the tops of the tails meet.
void DrawGiftBow(Canvas& canvas) {
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Point> tail{{128.0f, 84.0f},
                            {128.0f + side * 26.0f, 84.0f},
                            {128.0f + side * 48.0f, 124.0f},
                            {128.0f + side * 34.0f, 118.0f},
                            {128.0f + side * 30.0f, 132.0f}};
    FillOutlined(canvas, Polygon(tail), Shade(kRibbon, 0.95f), kRibbonEdge, 5.0f);
  }
  DrawBowLoop(canvas, -1.0f);
  DrawBowLoop(canvas, 1.0f);
  FillOutlined(canvas, RoundRect({110.0f, 60.0f}, {146.0f, 94.0f}, 12.0f),
               VerticalGradient(Shade(kRibbon, 1.15f), Shade(kRibbon, 0.85f), 60.0f, 94.0f), kRibbonEdge, 6.0f);
  canvas.Fill(Polyline({{118.0f, 68.0f}, {130.0f, 68.0f}}, 4.0f), Rgb(0xFFFFFF, 0.55f));
}

// ---------------------------------------------------------------------------------------
// Shop cells: the selected one keeps the same outline and turns warm and bright.

Shape CellOuter() { return RoundRect({10.0f, 8.0f}, {190.0f, 186.0f}, 36.0f); }

// Offset and blur take the shadow down to 186 + 6 + 6 = 198, just inside the 200 pixel canvas. A
// larger value for either would be cut off at the bottom.
void DrawCellShadow(Canvas& canvas) { SoftShadow(canvas, CellOuter(), {0.0f, 6.0f}, 6.0f, 0.3f); }

// ---------------------------------------------------------------------------------------
// Light rays: soft wedges fading from the middle to nothing well before the edge.

Color RaysAt(Point p) {
  // Measured from 256, the middle of the 512 pixel canvas that DrawLightRays fills with this
  // function.
  float dx = p.x - 256.0f;
  float dy = p.y - 256.0f;
  float radius = std::sqrt(dx * dx + dy * dy);
  // Besides ending the rays, this keeps 1 - radius / 250 above zero below; a negative base with
  // the exponent 1.6 would give NaN.
  if (radius >= 250.0f) return Rgb(0xFFF2B0, 0.0f);
  float angle = std::atan2(dy, dx);
  // The cosine peaks twelve times round the circle, one wide ray every 30 degrees. Adding kPi
  // moves the narrow rays into the gaps between them, and the higher power makes those thinner.
  float wide = std::pow(0.5f + 0.5f * std::cos(angle * 12.0f), 3.0f);
  float narrow = std::pow(0.5f + 0.5f * std::cos(angle * 12.0f + kPi), 8.0f);
  float fade = std::pow(1.0f - radius / 250.0f, 1.6f);
  float core = std::exp(-(radius * radius) / (110.0f * 110.0f));
  // The cap matters near the middle, where a wide ray adds up to 0.62 + 0.45 = 1.07. Halfway out,
  // at radius 125, fade is about 0.33 and core about 0.27, which leaves an alpha near 0.33 on the
  // same ray. core also pulls the colour from orange towards cream.
  float alpha = std::min(0.8f, (0.62f * wide + 0.3f * narrow) * fade + 0.45f * core);
  return Mix(Rgb(0xFFC23A, alpha), Rgb(0xFFF6D2, alpha), core);
}

}  // namespace

Canvas DrawGiftPack() {
  Canvas canvas(256, 256);
  SoftFill(canvas, Ellipse({128.0f, 232.0f}, 96.0f, 10.0f), 8.0f, Rgb(0x4A2E18, 0.3f));
  DrawGiftBody(canvas);
  DrawGiftLid(canvas);
  DrawGiftBow(canvas);
  FourPointStar(canvas, {220.0f, 50.0f}, 16.0f, 4.0f, Rgb(0xFFF6C8));
  FourPointStar(canvas, {30.0f, 150.0f}, 10.0f, 2.5f, Rgb(0xFFF6C8));
  return canvas;
}

Canvas DrawCellBase() {
  Canvas canvas(200, 200);
  DrawCellShadow(canvas);
  canvas.Fill(CellOuter(), VerticalGradient(Rgb(0xEBCDA4), Rgb(0xD4A878), 8.0f, 186.0f));
  Shape inner = RoundRect({16.0f, 14.0f}, {184.0f, 178.0f}, 30.0f);
  canvas.Fill(inner, VerticalGradient(Rgb(0xFFFDF8), Rgb(0xFCEFD8), 14.0f, 178.0f));
  canvas.Fill(inner, Paint([inner](Point p) {
                // A faint warm shade along the inner edge gives the rim its depth.
                float t = SmoothStep(1.0f + inner.distance(p) / 10.0f);
                // t is 1 on the edge and 0 from 10 pixels inwards: at a depth of 5 it is 0.5, so
                // the tint has alpha 0.175.
                return Rgb(0xC89A68, 0.35f * t);
              }));
  return canvas;
}

Canvas DrawCellSelected() {
  Canvas canvas(200, 200);
  DrawCellShadow(canvas);
  // Growing by 2 and blurring by 6 carries the glow 8 pixels past the outline, to x = 2 and 198
  // and up to y = 0. It goes over the shadow and under the rim, so only its outer part shows.
  SoftFill(canvas, CellOuter().Grown(2.0f), 6.0f, Rgb(0xFFB22A, 0.75f));
  // One pixel out here and two pixels in on the next fill leave a dark rim 3 pixels wide around
  // the orange.
  canvas.Fill(CellOuter().Grown(1.0f), Rgb(0xD2700C));
  canvas.Fill(CellOuter().Grown(-2.0f), VerticalGradient(Rgb(0xFFD950), Rgb(0xF59418), 8.0f, 186.0f));
  Shape inner = RoundRect({20.0f, 18.0f}, {180.0f, 174.0f}, 26.0f);
  canvas.Fill(inner.Grown(2.0f), Rgb(0xE08A1A));
  canvas.Fill(inner, VerticalGradient(Rgb(0xFFF7DC), Rgb(0xFFE2A6), 18.0f, 174.0f));
  canvas.Fill(inner, Paint([inner](Point p) {
                float t = SmoothStep(1.0f + inner.distance(p) / 12.0f);
                return Rgb(0xFFB23A, 0.4f * t);
              }));
  // A bright line along the top of the rim.
  canvas.Fill(Polyline(ArcPoints({46.0f, 46.0f}, 33.0f, kPi * 1.05f, kPi * 1.5f, 10), 3.0f), Rgb(0xFFFFFF, 0.7f));
  // Carries on from the arc above, whose last point is (46, 46 - 33) = (46, 13), so the corner and
  // the straight part read as one line.
  canvas.Fill(Polyline({{46.0f, 13.0f}, {150.0f, 13.0f}}, 3.0f), Rgb(0xFFFFFF, 0.7f));
  return canvas;
}

Canvas DrawLock() {
  Canvas canvas(96, 96);
  Color edge = Rgb(0x3A2C22);
  SoftFill(canvas, Ellipse({48.0f, 88.0f}, 30.0f, 4.0f), 3.0f, Rgb(0x4A2E18, 0.3f));
  // With y growing downwards, the half turn from kPi to 2 kPi runs over the top, from (29, 38) to
  // (67, 38). The two points added next lengthen the legs to y = 50, below the top of the body,
  // which is painted later and hides their ends.
  std::vector<Point> shackle = ArcPoints({48.0f, 38.0f}, 19.0f, kPi, kPi * 2.0f, 20);
  shackle.insert(shackle.begin(), {29.0f, 50.0f});
  shackle.push_back({67.0f, 50.0f});
  // The same path drawn 19 wide and then 11 wide leaves a dark edge of 4 pixels on either side.
  canvas.Fill(Polyline(shackle, 19.0f), edge);
  canvas.Fill(Polyline(shackle, 11.0f), Rgb(0xA8A29C));
  canvas.Fill(Polyline(ArcPoints({48.0f, 38.0f}, 19.0f, kPi * 1.1f, kPi * 1.5f, 8), 3.5f), Rgb(0xFFFFFF, 0.6f));

  Shape body = RoundRect({16.0f, 42.0f}, {80.0f, 86.0f}, 12.0f);
  FillOutlined(canvas, body, VerticalGradient(Rgb(0x9C8268), Rgb(0x6C5440), 42.0f, 86.0f), edge, 4.0f);
  Gloss(canvas, body, 56.0f, 0.35f);
  canvas.Fill(Circle({48.0f, 60.0f}, 7.0f), Rgb(0x2A1E16));
  canvas.Fill(Polygon({{44.5f, 62.0f}, {51.5f, 62.0f}, {54.0f, 76.0f}, {42.0f, 76.0f}}), Rgb(0x2A1E16));
  return canvas;
}

Canvas DrawAdMark() {
  Canvas canvas(120, 80);
  Shape badge = RoundRect({8.0f, 6.0f}, {112.0f, 68.0f}, 24.0f);
  SoftShadow(canvas, badge, {0.0f, 4.0f}, 4.0f, 0.35f);
  FillOutlined(canvas, badge, VerticalGradient(Rgb(0xFFB640), Rgb(0xF07A18), 6.0f, 68.0f), Rgb(0xB8520E), 4.0f);
  // The sheen uses a rectangle set a few pixels inside the badge, so a strip of the plain badge
  // colour stays between the gloss and the outline.
  Gloss(canvas, RoundRect({12.0f, 9.0f}, {108.0f, 64.0f}, 21.0f), 34.0f, 0.4f);
  Shape play = Polygon({{50.0f, 22.0f}, {50.0f, 52.0f}, {76.0f, 37.0f}}).Grown(3.0f);
  canvas.Fill(Moved(play, {0.0f, 3.0f}), Rgb(0x9A3E08, 0.45f));
  canvas.Fill(play, Rgb(0xFFFFFF));
  return canvas;
}

Canvas DrawTakenMark() {
  Canvas canvas(96, 96);
  Shape disc = Circle({48.0f, 46.0f}, 40.0f);
  SoftShadow(canvas, disc, {0.0f, 4.0f}, 4.0f, 0.35f);
  FillOutlined(canvas, disc, VerticalGradient(Rgb(0x72D660), Rgb(0x34A040), 6.0f, 86.0f), Rgb(0x1E6A2A), 4.0f);
  canvas.Fill(Polygon(EllipsePoints({38.0f, 24.0f}, 20.0f, 9.0f, -0.35f, 28)), Rgb(0xFFFFFF, 0.35f), disc);
  std::vector<Point> tick{{28.0f, 47.0f}, {42.0f, 61.0f}, {68.0f, 33.0f}};
  // A darker copy of the tick 3 pixels lower, painted first, lifts the white one off the disc.
  canvas.Fill(Moved(Polyline(tick, 12.0f), {0.0f, 3.0f}), Rgb(0x1E6A2A, 0.55f));
  canvas.Fill(Polyline(tick, 12.0f), Rgb(0xFFFFFF));
  return canvas;
}

Canvas DrawDotBase() {
  Canvas canvas(32, 32);
  canvas.Fill(Circle({16.0f, 16.0f}, 10.0f), Rgb(0x7A706A, 0.55f));
  return canvas;
}

// Shares its centre and canvas size with the plain dot, so swapping the two does not shift it;
// with its outline the radius is 13 against 10.
Canvas DrawDotSelected() {
  Canvas canvas(32, 32);
  Shape dot = Circle({16.0f, 16.0f}, 11.0f);
  FillOutlined(canvas, dot, VerticalGradient(Rgb(0xFFAA3A), Rgb(0xF07212), 5.0f, 27.0f), Rgb(0xB8520E), 2.0f);
  canvas.Fill(Circle({12.5f, 12.0f}, 3.5f), Rgb(0xFFFFFF, 0.6f));
  return canvas;
}

Canvas DrawCoin() {
  Canvas canvas(96, 96);
  Color edge = Rgb(0x7A4A08);
  Point centre{48.0f, 44.0f};
  SoftFill(canvas, Ellipse({48.0f, 89.0f}, 30.0f, 3.5f), 3.0f, Rgb(0x4A2E18, 0.3f));
  // The coin's thickness shows below its face.
  canvas.Fill(Circle({centre.x, centre.y + 4.0f}, 40.0f).Grown(3.0f), edge);
  canvas.Fill(Circle({centre.x, centre.y + 4.0f}, 40.0f), Rgb(0xB87A10));
  canvas.Fill(Circle(centre, 40.0f).Grown(3.0f), edge);
  canvas.Fill(Circle(centre, 40.0f), VerticalGradient(Rgb(0xFFE070), Rgb(0xE6A420), 4.0f, 84.0f));
  Shape face = Circle(centre, 30.0f);
  canvas.Fill(face.Grown(3.0f), Rgb(0xC8860E));
  // Runs from dark to light, the reverse of the ring around it, which makes the middle of the coin
  // look pressed in.
  canvas.Fill(face, VerticalGradient(Rgb(0xF0AE24), Rgb(0xFFD85A), 14.0f, 74.0f));
  canvas.Fill(Polygon(StarPoints({centre.x, centre.y + 2.0f}, 17.0f, 7.5f, 5, 0.0f)), Rgb(0xB8780C));
  canvas.Fill(Polygon(StarPoints({centre.x, centre.y}, 17.0f, 7.5f, 5, 0.0f)), Rgb(0xFFEE9A));
  Shape shine = Polygon(EllipsePoints({30.0f, 26.0f}, 6.0f, 13.0f, 0.75f, 24));
  canvas.Fill(shine, Rgb(0xFFFFFF, 0.65f), Circle(centre, 40.0f));
  FourPointStar(canvas, {72.0f, 18.0f}, 9.0f, 2.2f, Rgb(0xFFFFFF));
  return canvas;
}

Canvas DrawBarBack() {
  Canvas canvas(400, 48);
  // The radius of 21 is half the height, so the ends are full half circles. The fill is set 4
  // pixels further in with radius 17 and so keeps its curve parallel to this one.
  Shape trough = RoundRect({2.0f, 3.0f}, {398.0f, 45.0f}, 21.0f);
  canvas.Fill(trough, VerticalGradient(Rgb(0x4A2E1A, 0.55f), Rgb(0x5A3A22, 0.38f), 3.0f, 45.0f));
  // A light lip along the bottom makes the trough read as sunk in.
  canvas.Fill(Polyline({{22.0f, 43.0f}, {378.0f, 43.0f}}, 2.0f), Rgb(0xFFFFFF, 0.3f), trough);
  return canvas;
}

Canvas DrawBarFill() {
  Canvas canvas(400, 48);
  // Inset from the trough so its edge shows around the fill at every length.
  Shape fill = RoundRect({6.0f, 7.0f}, {394.0f, 41.0f}, 17.0f);
  canvas.Fill(fill.Grown(1.5f), Rgb(0x2E7A24));
  canvas.Fill(fill, HorizontalGradient(Rgb(0x48B83C), Rgb(0xB4DC3A), 6.0f, 394.0f));
  Color shade = Rgb(0x1E5A14);
  // Starts at alpha 0 so the shading has no visible upper edge, and is clipped because the plain
  // rectangle would stick out at the rounded ends.
  canvas.Fill(RoundRect({6.0f, 30.0f}, {394.0f, 41.0f}, 0.0f),
              VerticalGradient(WithAlpha(shade, 0.0f), WithAlpha(shade, 0.3f), 30.0f, 41.0f), fill);
  // The glossy top.
  canvas.Fill(RoundRect({16.0f, 11.0f}, {384.0f, 21.0f}, 5.0f),
              VerticalGradient(Rgb(0xFFFFFF, 0.6f), Rgb(0xFFFFFF, 0.2f), 11.0f, 21.0f));
  return canvas;
}

Canvas DrawLightRays() {
  Canvas canvas(512, 512);
  canvas.FillAll(Paint(RaysAt));
  return canvas;
}

Canvas DrawSparkle() {
  Canvas canvas(32, 32);
  Point centre{16.0f, 16.0f};
  SoftFill(canvas, Circle(centre, 5.0f), 5.0f, Rgb(0xFFC834, 0.6f));
  // A golden edge keeps the white star visible on the cream panels.
  FourPointStar(canvas, centre, 15.5f, 4.4f, Rgb(0xF0A818, 0.85f));
  // White in the middle turning gold 13 pixels out; the cap holds the mix at 1 for the tips, which
  // reach 14.
  FourPointStar(canvas, centre, 14.0f, 3.2f, Paint([centre](Point p) {
                  float dx = p.x - centre.x;
                  float dy = p.y - centre.y;
                  return Mix(Rgb(0xFFFFFF), Rgb(0xFFE060), std::min(1.0f, std::sqrt(dx * dx + dy * dy) / 13.0f));
                }));
  // Turned by 45 degrees, so its short points fall between the long ones.
  canvas.Fill(Polygon(StarPoints(centre, 8.0f, 2.2f, 4, kPi * 0.25f)), Rgb(0xFFFFFF, 0.85f));
  return canvas;
}

// Built on the first call and kept until the program ends, so the reference stays valid. The
// entries hold function pointers; nothing is painted until a caller runs draw.
const std::vector<PanelPicture>& PanelPictures() {
  static const std::vector<PanelPicture> pictures{
      {"gift_pack", DrawGiftPack}, {"cell_base", DrawCellBase},       {"cell_selected", DrawCellSelected},
      {"lock", DrawLock},          {"ad_mark", DrawAdMark},           {"taken_mark", DrawTakenMark},
      {"dot_base", DrawDotBase},   {"dot_selected", DrawDotSelected}, {"coin", DrawCoin},
      {"bar_back", DrawBarBack},   {"bar_fill", DrawBarFill},         {"light_rays", DrawLightRays},
      {"sparkle", DrawSparkle},
  };
  return pictures;
}

}  // namespace art
