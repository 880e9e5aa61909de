/*
 * Draws the accessories and hand-held tools a figure wears, picked by catalogue number. Most
 * painters describe their item in icon units, build an IconFrame that says where it sits on the
 * figure, and draw through an IconPen that maps points, lengths and angles before calling the
 * canvas; a few simple ones use figure units directly. Dark edges are not a canvas feature: a
 * larger dark shape is painted first and the coloured one over it, so the order of calls decides
 * what is seen. Tools share one leaning line through the paw, and the paw itself is painted last.
 */
#include "foundation/WornItemDrawings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/FigureCanvas.h"

using engine::Color;
using engine::FigureCanvas;
using engine::Lerp;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadiansToDegrees = 180.0f / kPi;
// The dark edge the icons draw around their shapes, in icon units.
constexpr float kEdge = 5.0f;

// Takes 0xRRGGBB and scales each byte to 0..1, so 0xff becomes 1.0 and 0x80 about 0.502.
constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// Darker below 1, towards white above it, as the icons shade.
Color Shade(Color color, float factor) {
  // A factor of 0.7 multiplies the channels, while 1.15 moves them 15% of the way to white; from 2
  // upwards the result is plain white. Alpha stays as it was on both paths.
  if (factor <= 1.0f) return {color.r * factor, color.g * factor, color.b * factor, color.a};
  return Lerp(color, Color{1.0f, 1.0f, 1.0f, color.a}, std::min(1.0f, factor - 1.0f));
}
// Taking the edge from the fill at 35% brightness keeps it in the same hue, so a recoloured item
// gets a matching edge by itself.
Color EdgeOf(Color color) { return Shade(color, 0.35f); }
Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

constexpr Color kWhite = Hex(0xffffff);

// Places an icon's drawing on the figure: icon points (256 units a side, y down) are moved so
// that anchor lands on at, scaled and turned (degrees, counter-clockwise on the figure).
struct IconFrame {
  // Scale, turn and mirror all work about this icon point, so it lands exactly on at whatever
  // their values.
  Vec2 anchor;
  Vec2 at;
  // Figure units per icon unit: at 0.002 an icon length of 100 becomes 0.2.
  float scale = 0.001f;
  float turn = 0.0f;
  float mirror = 1.0f;  // -1 draws the icon facing the other way

  Vec2 operator()(float x, float y) const {
    // The y difference is taken the other way round because icon y grows downwards and figure y
    // upwards. Mirroring happens before the rotation, so a positive turn stays counter-clockwise
    // for a mirrored icon as well.
    Vec2 offset{(x - anchor.x) * scale * mirror, (anchor.y - y) * scale};
    float radians = turn / kRadiansToDegrees;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    return at + Vec2{offset.x * cosine - offset.y * sine, offset.x * sine + offset.y * cosine};
  }
  Vec2 operator()(Vec2 icon) const { return (*this)(icon.x, icon.y); }
  // Ignores mirror, which keeps radii and line widths positive.
  float Length(float iconLength) const { return iconLength * scale; }
  // A direction in the icon (radians, y down) as degrees on the figure.
  float Degrees(float iconRadians) const { return -iconRadians * mirror * kRadiansToDegrees + turn; }
};

// Returns count + 1 points with both ends included, so count must be at least 1. With icon y
// pointing down, angles from pi to 2 pi trace the upper half of a circle, as for hat domes, and 0
// to pi the lower half, as for the trophy's cup.
std::vector<Vec2> ArcPoints(Vec2 centre, float radius, float from, float to, int count) {
  std::vector<Vec2> points;
  for (int step = 0; step <= count; ++step) {
    float angle = from + (to - from) * static_cast<float>(step) / static_cast<float>(count);
    points.push_back(centre + Vec2{std::cos(angle), std::sin(angle)} * radius);
  }
  return points;
}

// Corners alternate between the outer and inner radius, starting with a spike that points straight
// up when angle is 0. Five spikes give ten corners 36 degrees apart; a positive angle turns the
// star clockwise in the icon.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int spikes, float angle) {
  std::vector<Vec2> points;
  for (int corner = 0; corner < spikes * 2; ++corner) {
    float radius = corner % 2 == 0 ? outer : inner;
    float at = angle - kPi * 0.5f + kPi * static_cast<float>(corner) / static_cast<float>(spikes);
    points.push_back(centre + Vec2{std::cos(at), std::sin(at)} * radius);
  }
  return points;
}

std::vector<Vec2> BoxPoints(Vec2 low, Vec2 high, float radius) {
  // The radius is held to half the shorter side so that the corner arcs cannot cross. The 96 by 26
  // sheen on the sunglasses asks for 20 and gets 13, which makes it a pill shape.
  radius = std::min({radius, (high.x - low.x) * 0.5f, (high.y - low.y) * 0.5f});
  std::vector<Vec2> points;
  const Vec2 corners[] = {{high.x - radius, high.y - radius},
                          {low.x + radius, high.y - radius},
                          {low.x + radius, low.y + radius},
                          {high.x - radius, low.y + radius}};
  // Four quarter arcs of five points each give 20 points, joined by the straight sides. Their
  // order must follow the angles, starting at the corner with the highest x and y; otherwise the
  // outline would cross itself.
  for (int corner = 0; corner < 4; ++corner) {
    for (Vec2 point : ArcPoints(corners[corner], radius, kPi * 0.5f * static_cast<float>(corner),
                                kPi * 0.5f * static_cast<float>(corner + 1), 4))
      points.push_back(point);
  }
  return points;
}

// A convex outline pushed out by amount, corners mitred.
std::vector<Vec2> Grown(const std::vector<Vec2>& outline, float amount) {
  float area = 0.0f;
  std::size_t count = outline.size();
  for (std::size_t index = 0; index < count; ++index) {
    Vec2 a = outline[index];
    Vec2 b = outline[(index + 1) % count];
    // Sums the shoelace formula, twice the signed area. Only its sign is used, to learn which way
    // round the outline runs, so callers may list their points in either direction.
    area += a.x * b.y - b.x * a.y;
  }
  float outward = area > 0.0f ? 1.0f : -1.0f;  // icon space is y down: counter-clockwise there is negative
  auto normal = [&](Vec2 from, Vec2 to) {
    Vec2 along = to - from;
    // The floor avoids a division by zero when two neighbouring points coincide; that edge then
    // has a zero normal.
    float length = std::max(along.Length(), 1e-4f);
    return Vec2{along.y, -along.x} * (outward / length);
  };
  std::vector<Vec2> grown;
  for (std::size_t index = 0; index < count; ++index) {
    Vec2 before = outline[(index + count - 1) % count];
    Vec2 point = outline[index];
    Vec2 after = outline[(index + 1) % count];
    Vec2 first = normal(before, point);
    Vec2 second = normal(point, after);
    Vec2 mitre = first + second;
    float length = mitre.Length();
    // The two normals cancel out, or both are zero, so there is no direction between them to
    // follow; the point moves along the first edge's normal instead.
    if (length < 1e-4f) {
      grown.push_back(point + first * amount);
      continue;
    }
    mitre = mitre / length;
    // The dot product is the cosine of half the angle between the normals, so dividing by it keeps
    // both edges amount away. At a right angle it is 0.707 and an amount of 5 reaches 7.07. The
    // 0.35 floor stops sharp points from shooting out: 5 never reaches beyond about 14.3.
    float reach = amount / std::max(mitre.x * first.x + mitre.y * first.y, 0.35f);
    grown.push_back(point + mitre * reach);
  }
  return grown;
}

// Shapes given in icon units, drawn through a frame.
class IconPen {
 public:
  IconPen(FigureCanvas& canvas, const IconFrame& frame) : canvas_(canvas), frame_(frame) {}

  void Shape(const std::vector<Vec2>& outline, Color color) const {
    std::vector<Vec2> placed;
    placed.reserve(outline.size());
    for (Vec2 point : outline) placed.push_back(frame_(point));
    canvas_.Polygon(placed, color);
  }
  // Relies on Grown, so the outline has to be convex. Stars and the waving flag make their edge
  // from a second, larger outline instead.
  void OutlinedShape(const std::vector<Vec2>& outline, Color color, Color edge, float width = kEdge) const {
    Shape(Grown(outline, width), edge);
    Shape(outline, color);
  }
  // An outline that is star-shaped about centre (a star, a waving cloth), filled from there.
  void Fan(Vec2 centre, const std::vector<Vec2>& outline, Color color) const {
    // The centre goes first and the first outline point is repeated at the end, which closes the
    // last slice: a ten-corner star becomes 12 points.
    std::vector<Vec2> fan{centre};
    fan.insert(fan.end(), outline.begin(), outline.end());
    fan.push_back(outline.front());
    Shape(fan, color);
  }
  // A circle looks the same turned or mirrored, so only its centre and radius pass through the
  // frame.
  void Disc(Vec2 centre, float radius, Color color) const {
    canvas_.Circle(frame_(centre), frame_.Length(radius), color);
  }
  void OutlinedDisc(Vec2 centre, float radius, Color color, Color edge, float width = kEdge) const {
    Disc(centre, radius + width, edge);
    Disc(centre, radius, color);
  }
  // The canvas draws the ellipse itself, so its tilt must be converted too; the points of a Shape
  // get the frame's turn one by one.
  void Oval(Vec2 centre, float radiusX, float radiusY, Color color, float iconRadians = 0.0f) const {
    canvas_.Ellipse(frame_(centre), {frame_.Length(radiusX), frame_.Length(radiusY)}, color,
                    frame_.Degrees(iconRadians));
  }
  void OutlinedOval(Vec2 centre, float radiusX, float radiusY, Color color, Color edge,
                    float iconRadians = 0.0f) const {
    Oval(centre, radiusX + kEdge, radiusY + kEdge, edge, iconRadians);
    Oval(centre, radiusX, radiusY, color, iconRadians);
  }
  void Box(Vec2 low, Vec2 high, float radius, Color color) const { Shape(BoxPoints(low, high, radius), color); }
  void OutlinedBox(Vec2 low, Vec2 high, float radius, Color color, Color edge) const {
    // The corner radius grows along with the sides, which keeps the rim equally wide around the
    // corners.
    Box(low - Vec2{kEdge, kEdge}, high + Vec2{kEdge, kEdge}, radius + kEdge, edge);
    Box(low, high, radius, color);
  }
  // A line with round ends and joints.
  void Stroke(std::initializer_list<Vec2> points, float width, Color color) const {
    Stroke(std::vector<Vec2>(points), width, color);
  }
  void Stroke(const std::vector<Vec2>& points, float width, Color color) const {
    // Written as index + 1 < size because size() - 1 would wrap round for an empty list.
    for (std::size_t index = 0; index + 1 < points.size(); ++index) {
      canvas_.Line(frame_(points[index]), frame_(points[index + 1]), frame_.Length(width), color);
    }
    // Discs half the line's width in radius round off the ends and fill the wedge left open where
    // two segments meet at an angle.
    for (Vec2 point : points) Disc(point, width * 0.5f, color);
  }
  // A handle as the icons draw one: a line inside a dark edge.
  void Handle(Vec2 from, Vec2 to, float width, Color color) const {
    // The edge adds kEdge on both sides, hence twice: a width of 10 gets a dark line of 20 beneath
    // it.
    Stroke({from, to}, width + kEdge * 2.0f, EdgeOf(color));
    Stroke({from, to}, width, color);
  }
  void Star(Vec2 centre, float outer, float inner, int spikes, float angle, Color color) const {
    Fan(centre, StarPoints(centre, outer, inner, spikes, angle), color);
  }

 private:
  FigureCanvas& canvas_;
  const IconFrame& frame_;
};

// ---- accessories ----------------------------------------------------------------------

// Where hats sit: the top of the head, between the ears.
constexpr Vec2 kCrownOfHead{0.27f, 0.85f};

// Stacks brim, crown and band in that order, so the crown hides the middle of the brim and the
// band lies on the crown. All heights are icon units with y down, so bandTop is the smaller
// number.
void PaintHatOnBrim(const IconPen& pen, Color main, Color band, const std::vector<Vec2>& crown, float brimY,
                    float brimWidth, float bandTop, float bandBottom) {
  pen.OutlinedOval({128.0f, brimY}, brimWidth, 22.0f, Shade(main, 0.92f), EdgeOf(main));
  pen.OutlinedShape(crown, main, EdgeOf(main));
  // The band is the crown cut between two heights.
  std::vector<Vec2> strip;
  std::size_t count = crown.size();
  for (std::size_t index = 0; index < count; ++index) {
    Vec2 a = crown[index];
    Vec2 b = crown[(index + 1) % count];
    auto inside = [&](Vec2 p) { return p.y >= bandTop && p.y <= bandBottom; };
    // Walks the crown's edges, keeping corners inside the band and adding a point where an edge
    // crosses one of its limits. For the witch hat's band, 158 to 176, the corner (70, 176) is
    // kept and the edge up to (150, 26) crosses 158 at t = 0.12, adding (79.6, 158).
    if (inside(a)) strip.push_back(a);
    for (float cut : {bandTop, bandBottom}) {
      // Strictly below zero, so a corner lying exactly on a limit is added once by the inside test
      // and not again as a crossing.
      if ((a.y - cut) * (b.y - cut) < 0.0f) {
        float t = (cut - a.y) / (b.y - a.y);
        strip.push_back(a + (b - a) * t);
      }
    }
  }
  // Fewer than three points enclose no area, which happens when the band's heights miss the crown.
  if (strip.size() >= 3) pen.Shape(strip, band);
}

void PaintStrawHat(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 164.0f}, kCrownOfHead + Vec2{0.0f, 0.005f}, 0.002f};
  // The dome's flat base runs along y 164, which is also the brim's centre line and the frame's
  // anchor height, so the hat rests on the head at its brim.
  std::vector<Vec2> crown = ArcPoints({128.0f, 164.0f}, 62.0f, kPi, kPi * 2.0f, 24);
  PaintHatOnBrim(IconPen(canvas, frame), Hex(0xebc872), Hex(0xd8463a), crown, 164.0f, 112.0f, 138.0f, 156.0f);
}

void PaintBow(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 128.0f}, {0.2f, 0.9f}, 0.0013f, 12.0f};
  IconPen pen(canvas, frame);
  Color main = Hex(0x99e650);
  for (float side : {-1.0f, 1.0f}) {
    // Reflects an offset about the icon's middle: 98 becomes 226 on one side and 30 on the other.
    // The two loops therefore run in opposite directions, which Grown allows for.
    auto x = [side](float offset) { return 128.0f + side * offset; };
    pen.OutlinedShape({{128.0f, 128.0f}, {x(98.0f), 70.0f}, {x(106.0f), 128.0f}, {x(98.0f), 186.0f}}, main,
                      EdgeOf(main));
    for (Vec2 dot : {Vec2{x(76.0f), 100.0f}, Vec2{x(76.0f), 156.0f}, Vec2{x(90.0f), 128.0f}, Vec2{x(50.0f), 128.0f}})
      pen.Disc(dot, 7.0f, WithAlpha(kWhite, 0.8f));
  }
  // The knot comes last to cover the corner where both loops meet.
  pen.OutlinedDisc({128.0f, 128.0f}, 26.0f, Shade(main, 0.85f), EdgeOf(main));
}

void PaintCrown(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 190.0f}, kCrownOfHead + Vec2{0.0f, -0.03f}, 0.0015f};
  IconPen pen(canvas, frame);
  Color gold = Hex(0xf5c842);
  const std::vector<Vec2> tips[] = {{{40.0f, 130.0f}, {40.0f, 80.0f}, {84.0f, 130.0f}},
                                    {{84.0f, 130.0f}, {128.0f, 60.0f}, {172.0f, 130.0f}},
                                    {{172.0f, 130.0f}, {216.0f, 80.0f}, {216.0f, 130.0f}}};
  // The dark shapes for base and tips are all laid down before any gold, so no edge line shows
  // where a tip joins the base or its neighbour.
  pen.Box({40.0f - kEdge, 128.0f}, {216.0f + kEdge, 190.0f + kEdge}, 0.0f, EdgeOf(gold));
  for (const std::vector<Vec2>& tip : tips) pen.Shape(Grown(tip, kEdge), EdgeOf(gold));
  for (const std::vector<Vec2>& tip : tips) pen.Shape(tip, Shade(gold, 1.15f));
  // Starts one unit above the tips' lower edge at 130, so the overlap leaves no gap between them.
  pen.Box({40.0f, 129.0f}, {216.0f, 190.0f}, 0.0f, Shade(gold, 0.95f));
  pen.Disc({128.0f, 160.0f}, 14.0f, Hex(0xd83040));
  pen.Disc({80.0f, 166.0f}, 10.0f, Hex(0x3a7ad8));
  pen.Disc({176.0f, 166.0f}, 10.0f, Hex(0x3ab860));
  for (Vec2 tip : {Vec2{40.0f, 80.0f}, Vec2{128.0f, 60.0f}, Vec2{216.0f, 80.0f}}) pen.Disc(tip, 10.0f, gold);
}

// Seen from the side: the near lens over the eye, the far one over the top of the snout, an
// arm back to the ear.
void PaintSunglasses(FigureCanvas& canvas) {
  // The anchor is the middle of the near lens, so moving the glasses means moving that one figure
  // point over the eye.
  IconFrame frame{{72.0f, 132.0f}, {0.37f, 0.705f}, 0.00115f};
  IconPen pen(canvas, frame);
  Color frameColour = Hex(0x222228);
  Color lens = Hex(0xc850e6);
  // The arm ends at x -70, outside the 256-unit icon; the frame has no bounds and maps it like any
  // other point.
  pen.Stroke({{24.0f, 114.0f}, {-70.0f, 90.0f}}, 10.0f, frameColour);
  pen.Stroke({{70.0f, 118.0f}, {128.0f, 108.0f}, {186.0f, 118.0f}}, 10.0f, frameColour);
  // Each lens is built from the outside in: a rim 7 units wider all round, the dark glass, a
  // lighter upper part and a short glint.
  for (float x : {72.0f, 184.0f}) {
    pen.Box({x - 55.0f, 93.0f}, {x + 55.0f, 171.0f}, 33.0f, frameColour);
    pen.Box({x - 48.0f, 100.0f}, {x + 48.0f, 164.0f}, 26.0f, Shade(lens, 0.5f));
    pen.Box({x - 48.0f, 100.0f}, {x + 48.0f, 126.0f}, 20.0f, Shade(lens, 0.68f));
    pen.Stroke({{x - 28.0f, 116.0f}, {x - 12.0f, 112.0f}}, 7.0f, WithAlpha(kWhite, 0.6f));
  }
}

// Round the neck, following the line of the jaw, the loose end hanging over the chest.
void PaintScarf(FigureCanvas& canvas) {
  IconFrame band{{128.0f, 114.0f}, {0.22f, 0.5f}, 0.0019f, -18.0f};
  // The tail hangs from a point worked out through the band's frame, so it follows when the band
  // is moved or tilted, yet keeps its own, steeper angle. It is drawn first so that the band
  // covers its upper end.
  IconFrame tail{{173.0f, 120.0f}, band(173.0f, 124.0f), 0.0019f, -4.0f};
  Color main = Hex(0x50cee6);
  Color stripe = Hex(0xf279a3);
  IconPen tailPen(canvas, tail);
  tailPen.OutlinedShape({{150.0f, 120.0f}, {196.0f, 120.0f}, {210.0f, 220.0f}, {160.0f, 224.0f}}, Shade(main, 0.85f),
                        EdgeOf(main));
  tailPen.Stroke({{166.0f, 166.0f}, {196.0f, 164.0f}}, 10.0f, stripe);
  tailPen.Stroke({{170.0f, 200.0f}, {202.0f, 198.0f}}, 10.0f, stripe);
  IconPen pen(canvas, band);
  pen.OutlinedBox({30.0f, 84.0f}, {226.0f, 144.0f}, 30.0f, main, EdgeOf(main));
  // The middle point is 3 units higher than the ends, which gives the stripes a slight curve.
  for (float y : {101.0f, 127.0f}) pen.Stroke({{48.0f, y}, {128.0f, y - 3.0f}, {208.0f, y}}, 11.0f, stripe);
}

// Over both ears, the band across the top of the head.
void PaintHeadphones(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 160.0f}, {0.235f, 0.83f}, 0.0012f};
  IconPen pen(canvas, frame);
  Color main = Hex(0x50e65e);
  // The arc stops 9 degrees short of level at both ends, at about x 45 and 211 and y 127. The cups
  // are centred on x 48 and 208 and start at y 118, so they cover both ends.
  pen.Stroke(ArcPoints({128.0f, 140.0f}, 84.0f, kPi * 1.05f, kPi * 1.95f, 16), 16.0f, Hex(0x3a3a44));
  for (float x : {48.0f, 208.0f}) {
    pen.OutlinedBox({x - 26.0f, 118.0f}, {x + 26.0f, 200.0f}, 22.0f, main, EdgeOf(main));
    pen.Box({x - 14.0f, 134.0f}, {x + 14.0f, 184.0f}, 12.0f, Shade(main, 0.7f));
  }
}

void PaintFlower(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 128.0f}, {0.19f, 0.9f}, 0.0011f};
  IconPen pen(canvas, frame);
  Color main = Hex(0xe69350);
  Color heart = Hex(0xf8d040);
  auto petal = [](int index) {
    float angle = kPi * 2.0f * static_cast<float>(index) / 6.0f;
    return Vec2{128.0f + std::cos(angle) * 56.0f, 128.0f + std::sin(angle) * 56.0f};
  };
  // Petal centres are 56 units apart and the petals 36 in radius, so neighbours overlap. Painting
  // all dark discs before all coloured ones leaves one edge round the whole flower instead of
  // lines between petals.
  for (int index = 0; index < 6; ++index) pen.Disc(petal(index), 36.0f + kEdge, EdgeOf(main));
  for (int index = 0; index < 6; ++index) pen.Disc(petal(index), 36.0f, main);
  pen.OutlinedDisc({128.0f, 128.0f}, 30.0f, heart, EdgeOf(heart));
}

// The part of a disc between two heights (icon units, y down), for stripes on a dome.
std::vector<Vec2> DiscBand(Vec2 centre, float radius, float top, float bottom) {
  std::vector<Vec2> band;
  auto halfWidth = [&](float y) {
    float rise = centre.y - y;
    // Half the chord at height y, by Pythagoras; the max gives zero outside the disc instead of
    // the root of a negative number. On the beanie, with centre 170 and radius 92, y 78 gives 0
    // and y 90 about 45.4.
    return std::sqrt(std::max(0.0f, radius * radius - rise * rise));
  };
  constexpr int kSteps = 4;
  for (int step = 0; step <= kSteps; ++step) {
    float y = top + (bottom - top) * static_cast<float>(step) / kSteps;
    band.push_back({centre.x + halfWidth(y), y});
  }
  // The left side is walked back from bottom to top, so the ten points form one closed outline
  // that does not cross itself.
  for (int step = kSteps; step >= 0; --step) {
    float y = top + (bottom - top) * static_cast<float>(step) / kSteps;
    band.push_back({centre.x - halfWidth(y), y});
  }
  return band;
}

void PaintBeanie(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 206.0f}, kCrownOfHead + Vec2{0.0f, -0.05f}, 0.0019f};
  IconPen pen(canvas, frame);
  Color main = Hex(0x50dae6);
  Color second = Hex(0xf279ac);
  Vec2 centre{128.0f, 170.0f};
  pen.OutlinedShape(ArcPoints(centre, 92.0f, kPi, kPi * 2.0f, 32), main, EdgeOf(main));
  // Cutting the stripes from the dome's own circle makes their ends follow its curve; straight
  // boxes would stick out past the sides.
  for (float y : {78.0f, 112.0f, 146.0f}) pen.Shape(DiscBand(centre, 92.0f, y, y + 12.0f), second);
  // The cuff starts at y 160, above the dome's flat base at 170, and so hides that base and its
  // dark edge.
  pen.OutlinedBox({28.0f, 160.0f}, {228.0f, 206.0f}, 14.0f, Shade(main, 0.8f), EdgeOf(main));
  pen.OutlinedDisc({128.0f, 66.0f}, 24.0f, second, EdgeOf(second));
}

// A neckerchief: the point hangs over the chest, the knot sits at the back of the neck.
void PaintBandana(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 80.0f}, {0.27f, 0.5f}, 0.0015f, -18.0f};
  IconPen pen(canvas, frame);
  Color main = Hex(0xa5e650);
  std::vector<Vec2> cloth{{26.0f, 80.0f}, {230.0f, 80.0f}, {128.0f, 210.0f}};
  // The knot is drawn before the cloth, which covers its inner point at (42, 84).
  pen.OutlinedShape({{42.0f, 84.0f}, {10.0f, 64.0f}, {16.0f, 104.0f}}, main, EdgeOf(main));
  pen.OutlinedShape(cloth, main, EdgeOf(main));
  for (Vec2 dot :
       {Vec2{70.0f, 96.0f}, Vec2{100.0f, 96.0f}, Vec2{130.0f, 96.0f}, Vec2{160.0f, 96.0f}, Vec2{190.0f, 96.0f},
        Vec2{85.0f, 122.0f}, Vec2{115.0f, 122.0f}, Vec2{145.0f, 122.0f}, Vec2{175.0f, 122.0f}, Vec2{100.0f, 148.0f},
        Vec2{130.0f, 148.0f}, Vec2{156.0f, 148.0f}, Vec2{128.0f, 174.0f}})
    pen.Disc(dot, 5.5f, WithAlpha(kWhite, 0.85f));
}

void PaintTopHat(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 196.0f}, kCrownOfHead, 0.0016f};
  // The crown box ends at y 190, inside the brim's oval of 174 to 218, so no gap opens between the
  // two.
  PaintHatOnBrim(IconPen(canvas, frame), Hex(0x2a2a34), Hex(0xe65150),
                 BoxPoints({74.0f, 40.0f}, {182.0f, 190.0f}, 8.0f), 196.0f, 104.0f, 170.0f, 188.0f);
}

// Sprouting from the top of the head.
void PaintLeaf(FigureCanvas& canvas) {
  IconFrame frame{{56.0f, 192.0f}, {0.22f, 0.845f}, 0.0011f};
  IconPen pen(canvas, frame);
  Color green = Hex(0x5ab848);
  // Icon angles are measured with y down, so -0.6 raises the leaf's right end: Degrees turns it
  // into about +34 on the figure.
  pen.OutlinedOval({128.0f, 128.0f}, 96.0f, 46.0f, green, EdgeOf(green), -0.6f);
  pen.Stroke({{60.0f, 188.0f}, {200.0f, 70.0f}}, 6.0f, Shade(green, 0.7f));
  pen.Stroke({{52.0f, 196.0f}, {70.0f, 180.0f}}, 9.0f, Shade(green, 0.6f));
}

// An elliptic ring, as a strip of quads.
void EllipseRing(const IconPen& pen, Vec2 centre, float radiusX, float radiusY, float width, Color color) {
  // 36 quads of 10 degrees each; the last one uses step 36, a full circle, and so meets the first.
  constexpr int kSegments = 36;
  auto at = [&](int step, float grow) {
    // The same amount is added to both radii, so half of width lies inside the given ellipse and
    // half outside.
    float angle = 2.0f * kPi * static_cast<float>(step) / kSegments;
    return centre + Vec2{std::cos(angle) * (radiusX + grow), std::sin(angle) * (radiusY + grow)};
  };
  for (int step = 0; step < kSegments; ++step) {
    pen.Shape(
        {at(step, -width * 0.5f), at(step + 1, -width * 0.5f), at(step + 1, width * 0.5f), at(step, width * 0.5f)},
        color);
  }
}

void PaintHalo(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 128.0f}, {0.26f, 0.99f}, 0.0014f};
  IconPen pen(canvas, frame);
  Color gold = Hex(0xf8dc5a);
  // Widest to narrowest: a faint glow, a dark ring, then the gold. Widths of 44, 32 and 24 leave 4
  // units of dark edge and 6 of glow on either side.
  EllipseRing(pen, {128.0f, 128.0f}, 100.0f, 40.0f, 44.0f, WithAlpha(gold, 0.3f));
  EllipseRing(pen, {128.0f, 128.0f}, 100.0f, 40.0f, 32.0f, EdgeOf(gold));
  EllipseRing(pen, {128.0f, 128.0f}, 100.0f, 40.0f, 24.0f, gold);
}

void PaintWitchHat(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 184.0f}, kCrownOfHead, 0.0017f};
  IconPen pen(canvas, frame);
  PaintHatOnBrim(pen, Hex(0x4a3478), Hex(0xf2a23a), {{70.0f, 176.0f}, {150.0f, 26.0f}, {186.0f, 176.0f}}, 184.0f,
                 112.0f, 158.0f, 176.0f);
  pen.Star({128.0f, 130.0f}, 14.0f, 6.0f, 5, 0.0f, Hex(0xf8e060));
}

void PaintSantaHat(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 212.0f}, kCrownOfHead + Vec2{0.0f, -0.05f}, 0.0018f};
  IconPen pen(canvas, frame);
  Color red = Hex(0xd83030);
  Color fur = Hex(0xc8c8d0);
  pen.OutlinedShape({{44.0f, 180.0f}, {120.0f, 50.0f}, {200.0f, 96.0f}, {212.0f, 180.0f}}, red, EdgeOf(red));
  // The trim gets a pale grey rim of 4 units rather than the usual dark edge; the pompom below is
  // done the same way.
  pen.Box({34.0f - 4.0f, 162.0f}, {222.0f + 4.0f, 216.0f}, 26.0f, fur);
  pen.Box({34.0f, 166.0f}, {222.0f, 212.0f}, 22.0f, kWhite);
  pen.Disc({204.0f, 94.0f}, 28.0f, fur);
  pen.Disc({204.0f, 94.0f}, 24.0f, kWhite);
}

// The challenge modes' rewards, each in its mode's colours.
void PaintPartyHat(FigureCanvas& canvas) {
  Vec2 top{0.24f, 0.86f};
  Color cone = Hex(0xe6e27a);
  Color stripe = Hex(0x6a9af0);
  canvas.Triangle(top + Vec2{-0.1f, -0.02f}, top + Vec2{0.1f, -0.02f}, top + Vec2{0.0f, 0.24f}, cone);
  // The stripe must fit the cone at its height. At 0.05 the cone is 0.1 * 0.19 / 0.26, about
  // 0.073, to either side, so the line stops at 0.07; the upper one stops at 0.04 for the same
  // reason.
  canvas.Line(top + Vec2{-0.07f, 0.05f}, top + Vec2{0.07f, 0.05f}, 0.025f, stripe);
  canvas.Line(top + Vec2{-0.04f, 0.13f}, top + Vec2{0.04f, 0.13f}, 0.02f, stripe);
  canvas.Circle(top + Vec2{0.0f, 0.25f}, 0.035f, Hex(0xf5b820));
}

void PaintAntennae(FigureCanvas& canvas) {
  Vec2 top{0.24f, 0.86f};
  for (float side : {-1.0f, 1.0f}) {
    Vec2 tip = top + Vec2{side * 0.11f, 0.2f};
    canvas.Line(top + Vec2{side * 0.04f, 0.0f}, tip, 0.018f, Hex(0x5a4aa8));
    // A translucent disc behind the solid one makes the tip appear to glow.
    canvas.Circle(tip, 0.05f, Hex(0x7cf25a, 0.3f));
    canvas.Circle(tip, 0.032f, Hex(0x7cf25a));
  }
}

void PaintBat(FigureCanvas& canvas) {
  Color wing = Hex(0x4a3060);
  Vec2 body = Vec2{0.24f, 0.86f} + Vec2{0.0f, 0.08f};
  // Points are sized about the body's centre by 1.35. The body's ellipse repeats that factor, so
  // both have to change together; the radius of the eyes is not scaled.
  auto at = [body](float x, float y) { return body + Vec2{x, y} * 1.35f; };
  for (float side : {-1.0f, 1.0f}) {
    canvas.Polygon({at(0.0f, 0.02f), at(side * 0.08f, 0.07f), at(side * 0.17f, 0.05f), at(side * 0.13f, -0.02f),
                    at(side * 0.09f, 0.0f), at(side * 0.05f, -0.04f)},
                   wing);
    canvas.Triangle(at(side * 0.01f, 0.04f), at(side * 0.035f, 0.09f), at(side * 0.04f, 0.03f), Shade(wing, 1.15f));
  }
  canvas.Ellipse(body, Vec2{0.04f, 0.05f} * 1.35f, Shade(wing, 1.15f));
  for (float side : {-1.0f, 1.0f}) canvas.Circle(at(side * 0.015f, 0.015f), 0.012f, Hex(0xf8d040));
}

void PaintEarmuffs(FigureCanvas& canvas) {
  Color band = Hex(0x4f7fb8);
  canvas.Line({0.15f, 0.86f}, {0.23f, 0.99f}, 0.03f, band);
  canvas.Line({0.23f, 0.99f}, {0.31f, 0.88f}, 0.03f, band);
  // The ear pads come after the band and cover its two lower ends.
  for (Vec2 ear : {Vec2{0.15f, 0.85f}, Vec2{0.31f, 0.87f}}) {
    canvas.Circle(ear, 0.078f, Hex(0x9cc4ec));
    canvas.Circle(ear, 0.064f, Hex(0xf4f8ff));
  }
}

void PaintStarfish(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 136.0f}, Vec2{0.24f, 0.94f}, 0.0012f};
  IconPen pen(canvas, frame);
  Color coral = Hex(0xf5804a);
  // Star outlines are concave, so the darker rim is a second star with larger radii rather than
  // one made by Grown.
  pen.Star({128.0f, 136.0f}, 118.0f, 58.0f, 5, 0.0f, Shade(coral, 0.75f));
  pen.Star({128.0f, 136.0f}, 100.0f, 42.0f, 5, 0.0f, coral);
  pen.Disc({128.0f, 136.0f}, 20.0f, Shade(coral, 1.4f));
}

// ---- tools ----------------------------------------------------------------------------

// Tools are held in the front paw against the chest and lean back over the shoulder, so they
// stay clear of the face and of the hats, and inside the figure's box like the capybara.
constexpr Vec2 kPaw{0.34f, 0.31f};
// Degrees from upright, counter-clockwise, so tools tip towards smaller x.
constexpr float kLean = 42.0f;
constexpr Color kPawColour = Hex(0x8a5a3a);
// Food and prizes are held out before the chest instead.
constexpr Vec2 kFrontPaw{0.43f, 0.3f};

// Gives the point at a distance up the leaning line through the paw; a negative distance lies
// below it. At 42 degrees the direction is about (-0.669, 0.743), so 0.5 gives roughly (0.005,
// 0.682).
Vec2 AlongTool(float distance) {
  float radians = kLean / kRadiansToDegrees;
  return kPaw + Vec2{-std::sin(radians), std::cos(radians)} * distance;
}

// A frame whose icon point lands distance up the tool from the paw.
IconFrame ToolFrame(Vec2 iconPoint, float distance, float scale, float turn = kLean) {
  // With the default turn the icon's upward direction runs along the tool; painters whose picture
  // leans already, or must stay level, pass their own.
  return {iconPoint, AlongTool(distance), scale, turn};
}

void PaintPaw(FigureCanvas& canvas, Vec2 paw) {
  // A paw held further forward than kPaw needs a stretch of foreleg to join it to the body.
  if (paw.x > kPaw.x) canvas.Line({0.33f, 0.35f}, paw, 0.07f, kPawColour);
  canvas.Ellipse(paw, {0.05f, 0.04f}, kPawColour);
}

// A shaft from the paw to where the tool's head begins.
void PaintShaft(FigureCanvas& canvas, float length, float width, Color color) {
  // Starts 0.04 below the paw so that the end of the shaft shows beneath the grip. The darker line
  // is 0.012 wider, which leaves a rim of 0.006 on each side.
  canvas.Line(AlongTool(-0.04f), AlongTool(length), width + 0.012f, Shade(color, 0.35f));
  canvas.Line(AlongTool(-0.04f), AlongTool(length), width, color);
}

void PaintLeafFan(FigureCanvas& canvas) {
  PaintShaft(canvas, 0.5f, 0.022f, Hex(0xa8743f));
  // The anchor is the lowest point of the leaf, 100 + 90 = 190, placed where the shaft ends. The
  // lollipop's disc meets its stick in the same way, at 98 + 74 = 172.
  IconFrame frame = ToolFrame({128.0f, 190.0f}, 0.5f, 0.0013f);
  IconPen pen(canvas, frame);
  Color green = Hex(0x4fae4a);
  pen.OutlinedOval({128.0f, 100.0f}, 74.0f, 90.0f, green, EdgeOf(green));
  Color vein = Shade(green, 0.7f);
  pen.Stroke({{128.0f, 186.0f}, {128.0f, 20.0f}}, 5.0f, vein);
  for (float y : {60.0f, 100.0f, 140.0f}) {
    pen.Stroke({{128.0f, y + 16.0f}, {84.0f, y - 8.0f}}, 4.0f, vein);
    pen.Stroke({{128.0f, y + 16.0f}, {172.0f, y - 8.0f}}, 4.0f, vein);
  }
}

void PaintLollipop(FigureCanvas& canvas) {
  PaintShaft(canvas, 0.56f, 0.018f, kWhite);
  IconFrame frame = ToolFrame({128.0f, 172.0f}, 0.56f, 0.0013f);
  IconPen pen(canvas, frame);
  Color candy = Hex(0x7f52eb);
  pen.OutlinedDisc({128.0f, 98.0f}, 74.0f, candy, EdgeOf(candy));
  std::vector<Vec2> swirl;
  for (int step = 0; step <= 40; ++step) {
    // A spiral of two and a half turns whose radius grows with the angle. It ends at 5 pi * 4.3,
    // about 67.5, and half the stroke adds 6, so it just stays inside the candy's radius of 74.
    float turn = static_cast<float>(step) / 40.0f * kPi * 5.0f;
    swirl.push_back({128.0f + std::cos(turn) * turn * 4.3f, 98.0f + std::sin(turn) * turn * 4.3f});
  }
  pen.Stroke(swirl, 12.0f, Hex(0xffa6e5));
}

// The rod leans in its picture already, to the other side; the line hangs straight down from
// its tip with the float.
void PaintFishingRod(FigureCanvas& canvas) {
  IconFrame frame{{80.0f, 196.0f}, kPaw, 0.0026f, 0.0f, -1.0f};
  // The rod runs from (52, 236) to (196, 30), about 35 degrees off upright, and mirroring tips it
  // to the tools' side. Only the remaining 7 degrees are needed to reach kLean.
  frame.turn = kLean - 35.0f;
  IconPen pen(canvas, frame);
  pen.Handle({52.0f, 236.0f}, {196.0f, 30.0f}, 10.0f, Hex(0xa8743f));
  pen.OutlinedDisc({80.0f, 196.0f}, 16.0f, Hex(0x808088), EdgeOf(Hex(0x808088)), 3.0f);
  Vec2 tip = frame(196.0f, 30.0f);
  // Pins the icon's rod tip to where the turned frame put it, but without turn or mirror, so the
  // line hangs straight down whatever angle the rod has.
  IconFrame hanging{{196.0f, 30.0f}, tip, 0.0026f};
  IconPen line(canvas, hanging);
  Color red = Hex(0xe83a3a);
  line.Stroke({{196.0f, 30.0f}, {200.0f, 60.0f}, {196.0f, 110.0f}}, 3.0f, Hex(0x505058));
  line.OutlinedDisc({196.0f, 120.0f}, 14.0f, red, EdgeOf(red), 3.0f);
  line.Box({182.0f, 122.0f}, {210.0f, 134.0f}, 6.0f, kWhite);
}

void PaintUmbrella(FigureCanvas& canvas) {
  Color metal = Hex(0x505058);
  constexpr float kShaft = 0.6f;
  PaintShaft(canvas, kShaft, 0.014f, metal);
  IconFrame hook = ToolFrame({128.0f, 210.0f}, -0.04f, 0.0015f);
  // The hook's arc starts at (128, 210), the anchor placed at the shaft's lower end, and swings
  // below it to x 96, so the handle joins on without a break.
  IconPen(canvas, hook).Stroke(ArcPoints({112.0f, 210.0f}, 16.0f, 0.0f, kPi, 8), 8.0f, metal);
  IconFrame frame = ToolFrame({128.0f, 124.0f}, kShaft, 0.0015f);
  IconPen pen(canvas, frame);
  Color main = Hex(0x52eb6a);
  Color second = Hex(0xa6f1ff);
  pen.OutlinedShape(ArcPoints({128.0f, 124.0f}, 104.0f, kPi, kPi * 2.0f, 30), main, EdgeOf(main));
  // The canopy is split into five slices of 36 degrees, and slices 0, 2 and 4 get the second
  // colour, so the outermost two match.
  for (int wedge = 0; wedge < 5; wedge += 2) {
    float from = kPi + kPi * static_cast<float>(wedge) / 5.0f;
    std::vector<Vec2> piece = ArcPoints({128.0f, 124.0f}, 104.0f, from, from + kPi / 5.0f, 6);
    // With the hub added in front, the arc becomes a pie slice; without it only the thin sliver
    // between arc and chord would be filled.
    piece.insert(piece.begin(), Vec2{128.0f, 124.0f});
    pen.Shape(piece, second);
  }
}

void PaintBalloonStick(FigureCanvas& canvas) {
  PaintShaft(canvas, 0.56f, 0.016f, Hex(0xf4f4f8));
  IconFrame frame = ToolFrame({128.0f, 176.0f}, 0.56f, 0.0013f);
  IconPen pen(canvas, frame);
  Color main = Hex(0xeba052);
  pen.OutlinedOval({128.0f, 92.0f}, 64.0f, 78.0f, main, EdgeOf(main));
  // The knot bridges the gap between the balloon's lowest point at y 170 and the stick's end at
  // 176.
  pen.Shape({{118.0f, 178.0f}, {128.0f, 164.0f}, {138.0f, 178.0f}}, Shade(main, 0.8f));
  pen.Oval({104.0f, 60.0f}, 12.0f, 22.0f, WithAlpha(kWhite, 0.55f), 0.5f);
}

void PaintMagicWand(FigureCanvas& canvas, float time) {
  constexpr float kHandle = 0.5f;
  // The icon is almost upright, at 4 degrees, while the handle drawn below leans by kLean. Only
  // the star and its sparkles use this frame.
  IconFrame frame = ToolFrame({150.0f, 110.0f}, kHandle, 0.0015f, kLean - 38.0f);
  frame.mirror = -1.0f;
  IconPen pen(canvas, frame);
  Color handle = Hex(0x3a2a4a);
  canvas.Line(AlongTool(-0.04f), AlongTool(kHandle), 0.034f, Shade(handle, 0.35f));
  canvas.Line(AlongTool(-0.04f), AlongTool(kHandle), 0.022f, handle);
  Color star = Hex(0xf8d040);
  pen.Star({164.0f, 90.0f}, 62.0f + kEdge * 1.5f, 26.0f + kEdge, 5, 0.2f, EdgeOf(star));
  pen.Star({164.0f, 90.0f}, 62.0f, 26.0f, 5, 0.2f, star);
  const Vec2 sparkles[] = {{236.0f, 150.0f}, {232.0f, 26.0f}, {120.0f, 20.0f}};
  for (int index = 0; index < 3; ++index) {
    // The size swings between 7 and 15.4. The phase step of 2.1 is about a third of a full cycle,
    // so the three sparkles twinkle one after another.
    float size = 14.0f * (0.8f + 0.3f * std::sin(time * 6.0f + 2.1f * static_cast<float>(index)));
    pen.Star(sparkles[index], size, size * 0.3f, 4, 0.0f, Hex(0xffa6b1));
  }
}

// Slung across the chest: the body by the paw, the neck over the shoulder.
void PaintGuitar(FigureCanvas& canvas) {
  // A distance of 0 puts the body right at the paw, and the neck then runs up the tools' leaning
  // line.
  IconFrame frame = ToolFrame({128.0f, 176.0f}, 0.0f, 0.0021f);
  IconPen pen(canvas, frame);
  Color body = Hex(0xd8843a);
  Color dark = Hex(0x3a2414);
  pen.Handle({128.0f, 140.0f}, {128.0f, 26.0f}, 18.0f, Hex(0x5a3a20));
  // Both dark discs precede both coloured ones, so no line cuts across the waist where they
  // overlap. The neck is already down, so the body covers its lower end.
  pen.Disc({128.0f, 196.0f}, 48.0f + kEdge, EdgeOf(body));
  pen.Disc({128.0f, 136.0f}, 36.0f + kEdge, EdgeOf(body));
  pen.Disc({128.0f, 196.0f}, 48.0f, body);
  pen.Disc({128.0f, 136.0f}, 36.0f, body);
  pen.Disc({128.0f, 170.0f}, 15.0f, dark);
  pen.Box({108.0f, 212.0f}, {148.0f, 222.0f}, 3.0f, dark);
  for (float x : {122.0f, 128.0f, 134.0f}) pen.Stroke({{x, 30.0f}, {x, 216.0f}}, 2.0f, Hex(0xeeeeee));
}

// Held out to the mouth, leaning so its leaves stay below the nose.
void PaintCarrot(FigureCanvas& canvas) {
  IconFrame frame{{78.0f, 205.0f}, kFrontPaw, 0.00125f, -24.0f};
  IconPen pen(canvas, frame);
  Color orange = Hex(0xf08a2a);
  Color green = Hex(0x4fae4a);
  // The three leaves spread both ways: their centres lie at x 130, 150 and 170 and they tilt by
  // 0.1, 0.6 and 1.1 radians. The root painted afterwards hides their lower ends.
  for (float angle : {-0.5f, 0.0f, 0.5f}) {
    pen.OutlinedOval({150.0f + angle * 40.0f, 56.0f}, 12.0f, 34.0f, green, EdgeOf(green), angle + 0.6f);
  }
  // Growing the triangle by 10 makes the root plumper; OutlinedShape then adds its own edge
  // outside that.
  std::vector<Vec2> root = Grown({{120.0f, 60.0f}, {186.0f, 94.0f}, {60.0f, 230.0f}}, 10.0f);
  pen.OutlinedShape(root, orange, EdgeOf(orange));
  for (float along : {0.3f, 0.5f, 0.7f}) {
    // Steps from the middle of the top side, (153, 77), towards the tip at (60, 230), raised by
    // 10. At 0.3 this gives about (125, 113).
    Vec2 at{153.0f - 93.0f * along, 77.0f + 153.0f * along - 10.0f};
    pen.Stroke({{at.x - 14.0f, at.y - 6.0f}, {at.x + 8.0f, at.y + 6.0f}}, 4.0f, Shade(orange, 0.7f));
  }
}

// The pole leans with the other tools; the cloth flies level from its top, backwards.
void PaintFlag(FigureCanvas& canvas) {
  constexpr float kPole = 0.56f;
  PaintShaft(canvas, kPole, 0.016f, Hex(0x808088));
  // Turn 0 keeps the cloth level although the pole leans, and the mirror set next makes it fly
  // backwards.
  IconFrame frame = ToolFrame({64.0f, 30.0f}, kPole, 0.0016f, 0.0f);
  frame.mirror = -1.0f;
  IconPen pen(canvas, frame);
  Color main = Hex(0xddeb52);
  std::vector<Vec2> cloth;
  // Out along the top and back along the bottom, 100 units lower. Both use the same sine of x, so
  // the cloth keeps its height as it waves.
  for (float x = 70.0f; x <= 226.0f; x += 12.0f) cloth.push_back({x, 36.0f + std::sin(x * 0.05f) * 10.0f});
  for (float x = 226.0f; x >= 70.0f; x -= 12.0f) cloth.push_back({x, 136.0f + std::sin(x * 0.05f) * 10.0f});
  std::vector<Vec2> edge;
  for (float x = 66.0f; x <= 230.0f; x += 12.0f) edge.push_back({x, 31.0f + std::sin(x * 0.05f) * 10.0f});
  for (float x = 230.0f; x >= 66.0f; x -= 12.0f) edge.push_back({x, 141.0f + std::sin(x * 0.05f) * 10.0f});
  // The waves make the outline concave, so both layers are filled as fans from the middle, and the
  // edge is an outline of its own set 5 units further out.
  pen.Fan({148.0f, 86.0f}, edge, EdgeOf(main));
  pen.Fan({148.0f, 86.0f}, cloth, main);
  pen.Star({148.0f, 86.0f}, 30.0f, 13.0f, 5, 0.0f, Hex(0xa6ffae));
  canvas.Circle(AlongTool(kPole + 0.015f), 0.018f, Hex(0xf8d040));
}

// Held up before the chest, below the chin.
void PaintTrophy(FigureCanvas& canvas) {
  IconFrame frame{{128.0f, 226.0f}, {0.5f, 0.19f}, 0.0012f};
  IconPen pen(canvas, frame);
  Color gold = Hex(0xf5c842);
  Color edge = EdgeOf(gold);
  // The handles come first so that the cup covers their inner halves and only the outer loops
  // show.
  for (float x : {64.0f, 192.0f}) {
    canvas.Ring(frame(x, 90.0f), frame.Length(28.0f), frame.Length(12.0f + kEdge), edge);
    canvas.Ring(frame(x, 90.0f), frame.Length(28.0f), frame.Length(12.0f), gold);
  }
  // The lower half of a disc, flat rim at y 60 and bottom at 140. Stem and plinth each start 2
  // units above the end of the part before them, so the pieces join without gaps.
  pen.OutlinedShape(ArcPoints({128.0f, 60.0f}, 80.0f, 0.0f, kPi, 24), Shade(gold, 1.1f), edge);
  pen.OutlinedBox({114.0f, 138.0f}, {142.0f, 190.0f}, 4.0f, gold, edge);
  pen.OutlinedBox({74.0f, 188.0f}, {182.0f, 226.0f}, 8.0f, Hex(0x6a4a2a), EdgeOf(Hex(0x6a4a2a)));
  pen.Star({128.0f, 92.0f}, 24.0f, 10.0f, 5, 0.0f, Hex(0xfff0a0));
}

}  // namespace

void WornItemDrawings::PaintAccessory(FigureCanvas& canvas, int number) {
  switch (number) {
    case 301:
      return PaintStrawHat(canvas);
    case 302:
      return PaintBow(canvas);
    case 303:
      return PaintCrown(canvas);
    case 304:
      return PaintSunglasses(canvas);
    case 305:
      return PaintScarf(canvas);
    case 306:
      return PaintHeadphones(canvas);
    case 307:
      return PaintFlower(canvas);
    case 308:
      return PaintBeanie(canvas);
    case 309:
      return PaintBandana(canvas);
    case 310:
      return PaintTopHat(canvas);
    case 311:
      return PaintLeaf(canvas);
    case 312:
      return PaintHalo(canvas);
    case 313:
      return PaintWitchHat(canvas);
    case 314:
      return PaintSantaHat(canvas);
    case 315:
      return PaintPartyHat(canvas);
    case 316:
      return PaintAntennae(canvas);
    case 317:
      return PaintBat(canvas);
    case 318:
      return PaintEarmuffs(canvas);
    case 319:
      return PaintStarfish(canvas);
    default:
      return;  // "None", and numbers the catalogue does not have
  }
}

void WornItemDrawings::PaintTool(FigureCanvas& canvas, int number, float time) {
  // This test has to come before the switch: the paw is painted for whatever gets past it, and
  // default would turn an unknown number into a trophy.
  if (number < 1001 || number > 1010) return;  // "Nothing", and numbers the catalogue does not have
  switch (number) {
    case 1001:
      PaintLeafFan(canvas);
      break;
    case 1002:
      PaintLollipop(canvas);
      break;
    case 1003:
      PaintFishingRod(canvas);
      break;
    case 1004:
      PaintUmbrella(canvas);
      break;
    case 1005:
      PaintBalloonStick(canvas);
      break;
    case 1006:
      PaintMagicWand(canvas, time);
      break;
    case 1007:
      PaintGuitar(canvas);
      break;
    case 1008:
      PaintCarrot(canvas);
      break;
    case 1009:
      PaintFlag(canvas);
      break;
    // Only 1010 can arrive here. A further tool needs its own case as well as a wider range in the
    // test above.
    default:
      PaintTrophy(canvas);
      break;
  }
  // The paw goes on last so that it closes over the handle. The carrot and the trophy are placed
  // before the chest and take the forward paw.
  PaintPaw(canvas, number == 1008 || number == 1010 ? kFrontPaw : kPaw);
}
