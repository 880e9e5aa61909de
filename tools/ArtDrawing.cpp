/*
 * Paints item icons, theme backgrounds, fountains and furniture from simple shapes, with no
 * picture files. The functions at the end create a canvas and hand it to a drawing function; for
 * most items a look is chosen first, by a keyword in the display name or else by the number or
 * hash of the name. Random choices come from a Pick seeded with that hash, so a name keeps its
 * picture, and adding or moving a draw changes those after it. Shapes are filled from back to
 * front, so the order of the calls decides what covers what. Icons use 256-unit coordinates, while
 * themes scale with their canvas.
 */
#include "ArtDrawing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kOutline = 6.0f;  // icon outline width, in 256-unit icon space

// Small deterministic generator for per-name choices.
struct Pick {
  // The whole state of the sequence. Helpers take a Pick by reference so that their draws move the
  // caller's sequence on; a copy would repeat the same values.
  std::uint32_t state;
  std::uint32_t Next() {
    // A linear congruential step, where unsigned overflow does the reduction modulo 2^32. The low
    // bits of such a generator repeat quickly, so the shift drops eight of them and leaves a
    // 24-bit result.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  // Uses 16 bits and divides by 65535, not 65536, so both 0 and 1 can come out and Range can
  // return either of its ends.
  float Unit() { return static_cast<float>(Next() & 0xffff) / 65535.0f; }
  float Range(float low, float high) { return low + (high - low) * Unit(); }
  // Gives 0 to count - 1. The count must be above zero, as it is the divisor.
  int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint32_t>(count)); }
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Only the display name is lowered, so keywords have to be written in lower case. The match is on
// any part of the name: "rod" is found in "Fishing Rod", and also inside a longer word.
bool Mentions(std::string_view displayName, std::string_view keyword) {
  return Lower(displayName).find(keyword) != std::string::npos;
}

// The number a name ends with ("cat_12" is 12); names without one use their hash, so
// numbered skins take neighbouring looks in turn and never collide.
int VariantOf(std::string_view name) {
  // Walks back from the end over the digits. For "cat_12" start goes from 6 to 4, two digits are
  // left and the result is 12. Leading zeros do not count, so "cat_007" gives 7.
  std::size_t start = name.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
  std::size_t digits = name.size() - start;
  // At most six digits reach stoi, which keeps the value well inside an int. Longer numbers fall
  // back to the hash like names without one, and that gives 0 to 99999.
  if (digits == 0 || digits > 6) return static_cast<int>(HashName(name) % 100000u);
  return std::stoi(std::string(name.substr(start)));
}

// The alpha is forced to 1 so that a see-through fill colour still gets a solid outline.
Color Outline(Color color) { return WithAlpha(Shade(color, 0.35f), 1.0f); }

// Blends from top to bottom between the two heights and stays flat beyond them. From 52 to 220, a
// point at y 136 is 84 / 168 = 0.5 of the way. The heights must differ, since their difference is
// the divisor. Colours and heights are captured by value, so the paint does not depend on this
// call's variables.
Paint VerticalGradient(Color top, Color bottom, float fromY, float toY) {
  return Paint([=](Point p) { return Mix(top, bottom, std::clamp((p.y - fromY) / (toY - fromY), 0.0f, 1.0f)); });
}

// The outline is the same shape grown by the width and filled first; the shape then covers all but
// the rim. With a see-through paint the outline colour would show through the whole shape, not
// just at its edge.
void FillOutlined(Canvas& canvas, const Shape& shape, const Paint& paint, Color outline, float width = kOutline) {
  canvas.Fill(shape.Grown(width), outline);
  canvas.Fill(shape, paint);
}

// A flat ellipse, 16% as high as it is wide, so a radius of 96 gives a height radius of about 15.
// Call it before drawing the object that stands on it.
void DropShadow(Canvas& canvas, Point centre, float radiusX) {
  canvas.Fill(Ellipse(centre, radiusX, radiusX * 0.16f), Rgb(0x000000, 0.18f));
}

// ---------------------------------------------------------------------------------------
// Patterns, drawn over a shape and cut to it.

enum class Pattern { Plain, Stripes, Dots, Patches, Cap, Checks, Waves, Stars, Rainbow, Marble, Spikes };

// Each stripe is a thick polyline cut to the clip shape, 42% of the spacing thick, so 30 units of
// spacing leave stripes of 12.6. Starting one spacing above the box fills the corner that the tilt
// uncovers: on the 188-unit-wide head a tilt of 0.12 lowers the right end by about 23, less than
// the 30 of head start. The spacing must be positive or the loop does not advance.
void DrawStripes(Canvas& canvas, const Shape& clip, Color accent, float spacing, float tilt) {
  for (float y = clip.min.y - spacing; y < clip.max.y + spacing; y += spacing) {
    std::vector<Point> band;
    for (float x = clip.min.x - 10.0f; x <= clip.max.x + 10.0f; x += 8.0f) {
      // The sine gives the stripe a slight wobble of 12% of the spacing, so even a tilt of 0 does
      // not give perfectly straight bands.
      band.push_back({x, y + (x - clip.min.x) * tilt + std::sin(x * 0.07f) * spacing * 0.12f});
    }
    canvas.Fill(Polyline(band, spacing * 0.42f), accent, clip);
  }
}

void DrawDots(Canvas& canvas, const Shape& clip, Color accent, float spacing, float radius) {
  int row = 0;
  // Rows lie 0.87 of the spacing apart and every other row is shifted by half a spacing. That puts
  // the dots close to a grid of equilateral triangles, with nearly equal gaps in all directions.
  for (float y = clip.min.y; y < clip.max.y + spacing; y += spacing * 0.87f, ++row) {
    float shift = row % 2 == 0 ? 0.0f : spacing * 0.5f;
    for (float x = clip.min.x + shift; x < clip.max.x + spacing; x += spacing)
      canvas.Fill(Circle({x, y}, radius), accent, clip);
  }
}

// Four turned ellipses, placed and sized as fractions of the clip's box. A centre can fall inside
// the box but outside the shape; the clip then cuts off what lies beyond the edge.
void DrawPatches(Canvas& canvas, const Shape& clip, Color accent, Pick& pick) {
  float width = clip.max.x - clip.min.x;
  float height = clip.max.y - clip.min.y;
  for (int i = 0; i < 4; ++i) {
    Point centre{clip.min.x + width * pick.Range(0.1f, 0.9f), clip.min.y + height * pick.Range(0.1f, 0.8f)};
    canvas.Fill(Polygon(EllipsePoints(centre, width * pick.Range(0.12f, 0.2f), height * pick.Range(0.1f, 0.16f),
                                      pick.Range(0.0f, kPi), 24)),
                accent, clip);
  }
}

void DrawChecks(Canvas& canvas, const Shape& clip, Color accent, float size) {
  int row = 0;
  for (float y = clip.min.y; y < clip.max.y; y += size, ++row) {
    // Steps over two squares at a time, and odd rows start one square later, which makes the
    // checkerboard. The squares left out show the colour already under the pattern.
    for (float x = clip.min.x + (row % 2) * size; x < clip.max.x; x += size * 2.0f) {
      canvas.Fill(RoundRect({x, y}, {x + size, y + size}, 0.0f), accent, clip);
    }
  }
}

void DrawWaves(Canvas& canvas, const Shape& clip, Color accent, float spacing) {
  for (float y = clip.min.y + spacing * 0.5f; y < clip.max.y + spacing; y += spacing) {
    std::vector<Point> wave;
    for (float x = clip.min.x - 8.0f; x <= clip.max.x + 8.0f; x += 4.0f)
      wave.push_back({x, y + std::sin(x * 0.12f) * spacing * 0.22f});
    canvas.Fill(Polyline(wave, spacing * 0.2f), accent, clip);
  }
}

void DrawStars(Canvas& canvas, const Shape& clip, Color accent, Pick& pick) {
  float width = clip.max.x - clip.min.x;
  float height = clip.max.y - clip.min.y;
  for (int i = 0; i < 9; ++i) {
    // Positions cover the whole box, so some of the nine stars may be cut by the clip or hidden by
    // it, and fewer are seen on a round shape.
    Point centre{clip.min.x + width * pick.Unit(), clip.min.y + height * pick.Unit()};
    float size = pick.Range(6.0f, 13.0f);
    canvas.Fill(Polygon(StarPoints(centre, size, size * 0.45f, 5, pick.Range(0.0f, 1.0f))), accent, clip);
  }
}

void DrawRainbow(Canvas& canvas, const Shape& clip, float spacing) {
  int band = 0;
  for (float y = clip.min.y - spacing; y < clip.max.y + spacing; y += spacing, ++band) {
    // The line is as thick as the spacing, so the bands touch and cover the shape fully. The hue
    // moves on 55 degrees per band and can pass 360, as 385 for band 7, so Hsv has to accept such
    // angles. No accent is taken, so shading an accent has no effect on this pattern.
    canvas.Fill(Polyline({{clip.min.x - 20.0f, y}, {clip.max.x + 20.0f, y + 30.0f}}, spacing),
                Hsv(band * 55.0f, 0.5f, 1.0f), clip);
  }
}

// Each of the four veins gets its own height, phase and thickness, while the swing of 14 units is
// shared. The phase keeps the veins from running parallel.
void DrawMarble(Canvas& canvas, const Shape& clip, Color accent, Pick& pick) {
  for (int i = 0; i < 4; ++i) {
    std::vector<Point> vein;
    float y = clip.min.y + (clip.max.y - clip.min.y) * pick.Unit();
    float phase = pick.Range(0.0f, 6.0f);
    for (float x = clip.min.x - 8.0f; x <= clip.max.x + 8.0f; x += 5.0f)
      vein.push_back({x, y + 14.0f * std::sin(x * 0.05f + phase)});
    canvas.Fill(Polyline(vein, pick.Range(2.0f, 5.0f)), accent, clip);
  }
}

void DrawSpikes(Canvas& canvas, const Shape& clip, Color accent, float spacing) {
  int row = 0;
  for (float y = clip.min.y + spacing * 0.5f; y < clip.max.y; y += spacing, ++row) {
    for (float x = clip.min.x + (row % 2) * spacing * 0.5f; x < clip.max.x; x += spacing) {
      // Small triangles, 12 wide and 14 high, that point upwards because y grows downwards. Odd
      // rows are shifted by half a spacing.
      canvas.Fill(Polygon({{x - 6.0f, y + 5.0f}, {x, y - 9.0f}, {x + 6.0f, y + 5.0f}}), accent, clip);
    }
  }
}

void DrawPattern(Canvas& canvas, Pattern pattern, const Shape& clip, Color accent, std::uint32_t seed) {
  // Only Patches, Stars and Marble draw from this Pick; for the other patterns the seed makes no
  // difference.
  Pick pick{seed};
  switch (pattern) {
    case Pattern::Plain:
      break;
    case Pattern::Stripes:
      DrawStripes(canvas, clip, accent, 30.0f, 0.12f);
      break;
    case Pattern::Dots:
      DrawDots(canvas, clip, accent, 34.0f, 8.0f);
      break;
    case Pattern::Patches:
      DrawPatches(canvas, clip, accent, pick);
      break;
    case Pattern::Cap: {
      float width = clip.max.x - clip.min.x;
      // A large circle centred above the shape, so only its lower arc falls inside the clip. On
      // the head, 188 wide with its top at 52, the centre is at y -8 and the radius about 117, so
      // the cap reaches down to about 108 in the middle and less at the sides.
      Point centre{(clip.min.x + clip.max.x) * 0.5f, clip.min.y - width * 0.32f};
      canvas.Fill(Circle(centre, width * 0.62f), accent, clip);
      break;
    }
    case Pattern::Checks:
      DrawChecks(canvas, clip, accent, 22.0f);
      break;
    case Pattern::Waves:
      DrawWaves(canvas, clip, accent, 24.0f);
      break;
    case Pattern::Stars:
      DrawStars(canvas, clip, accent, pick);
      break;
    case Pattern::Rainbow:
      DrawRainbow(canvas, clip, 22.0f);
      break;
    case Pattern::Marble:
      DrawMarble(canvas, clip, accent, pick);
      break;
    case Pattern::Spikes:
      DrawSpikes(canvas, clip, accent, 30.0f);
      break;
  }
}

// ---------------------------------------------------------------------------------------
// Capybara heads: skins differ in fur colours, pattern, ears, eyes and cheeks.

enum class Ears { Tiny, Round, Pointy, Tall };
// The looks turn the numbers 0 to 3 into these by a cast, so changing the order changes existing
// skins, and a fifth kind would not be chosen until the remainders are changed as well.
enum class Eyes { Dot, Big, Sleepy, Happy };

// All that DrawCapybaraHead needs to know. The defaults describe a plain head with round ears, dot
// eyes and no blush; the fountain statue relies on them and sets only the three colours.
struct CapybaraLook {
  Color fur;
  Color accent;
  Color snout;
  Pattern pattern = Pattern::Plain;
  Ears ears = Ears::Round;
  Eyes eyes = Eyes::Dot;
  bool blush = false;
  std::uint32_t seed = 0;
};

struct SkinColours {
  const char* keyword;
  std::uint32_t fur;
  std::uint32_t accent;
  int pattern;  // < 0: chosen by the skin's number
};

// The first row whose keyword occurs in the display name wins, so the order is part of the look:
// "Golden Dragon" becomes a dragon, because that row stands before golden. The last number is a
// value of Pattern, such as 1 for Stripes, 4 for Cap and 10 for Spikes, so reordering that enum
// would change these skins.
constexpr std::array<SkinColours, 39> kSkinColours{{
    {"classic", 0xB07A4A, 0x7A4E2A, -1},   {"sunny", 0xF2C94C, 0xE08E2B, -1},     {"mocha", 0x8B5E3C, 0xD9B48A, -1},
    {"snowy", 0xF4F1EC, 0xB8C4D0, -1},     {"cocoa", 0x5C3B28, 0x9A6A48, -1},     {"peach", 0xF7B89A, 0xE8806A, -1},
    {"mint", 0x9EE0C4, 0x4DB38A, -1},      {"berry", 0xC04A7A, 0xF29AC0, -1},     {"honey", 0xE8A83A, 0xA86A1A, -1},
    {"sailor", 0xC99A6B, 0x2B5BA8, 1},     {"ninja", 0x4A4A5A, 0x1E1E28, 4},      {"pirate", 0xA0703E, 0x2A2A2A, -1},
    {"chef", 0xEEDDC8, 0xFFFFFF, 4},       {"astronaut", 0xDDE3EE, 0x5A78C8, -1}, {"knight", 0xA9B2BC, 0x606A78, 4},
    {"wizard", 0x6A4FB0, 0xF2D24C, 7},     {"farmer", 0xC28B4E, 0x4E7A2E, -1},    {"doctor", 0xE6F0F5, 0x3AA0A0, -1},
    {"painter", 0xE8C8A0, 0xE84A5A, 3},    {"diver", 0x3C8DC8, 0xF0A030, -1},     {"cowboy", 0xB5763A, 0x6A3A1A, -1},
    {"samurai", 0xC23A2E, 0x2A2A2A, -1},   {"rocker", 0x2E2E2E, 0xE83A8A, -1},    {"surfer", 0xF0C070, 0x2EB0C8, 6},
    {"detective", 0x8A7A5A, 0x4A3A2A, -1}, {"clown", 0xF5F0E8, 0xE83A3A, 2},      {"pilot", 0xB08A5A, 0x3A5A8A, -1},
    {"gardener", 0x9CC060, 0x5A8A2A, -1},  {"baker", 0xF0D8A8, 0xC08040, -1},     {"robot", 0xA8B4C0, 0x4AC8E8, 5},
    {"dragon", 0x4AA05A, 0xE85A2A, 10},    {"panda", 0xF8F8F8, 0x222222, 3},      {"tiger", 0xF08A2A, 0x2A1A10, 1},
    {"frog", 0x6CC04A, 0x3A7A2A, -1},      {"bee", 0xF5CC30, 0x2A2020, 1},        {"ghost", 0xEEF0FA, 0xA8A8D8, -1},
    {"pumpkin", 0xF07A1A, 0x3A8A2A, 4},    {"santa", 0xD83030, 0xFFFFFF, 4},      {"golden", 0xF5C842, 0xC8901A, 7},
}};

// The number in the name selects the features and its hash the colours, then a keyword may replace
// colours and pattern. For "cat_12" the variant is 11: pattern 11 % 5 = 1 is Stripes, eyes 11 / 5
// = 2 are Sleepy, ears 11 % 4 = 3 are Tall, and blush is off because 11 / 2 = 5 is odd.
CapybaraLook CapybaraLookOf(const ItemArt& item) {
  constexpr std::array<Pattern, 5> kPatterns{Pattern::Plain, Pattern::Stripes, Pattern::Dots, Pattern::Patches,
                                             Pattern::Cap};
  // Counted from 0 so the first skin is the plain one.
  int variant = std::max(0, VariantOf(item.name) - 1);
  Pick pick{HashName(item.name)};
  CapybaraLook look;
  look.seed = HashName(item.name);
  look.pattern = kPatterns[static_cast<std::size_t>(variant % 5)];
  // The eyes change once every five skins, after the patterns have gone round, so pattern and eyes
  // together take 20 skins to repeat.
  look.eyes = static_cast<Eyes>((variant / 5) % 4);
  // The extra variant / 20 moves the ears on by one in each block of 20. Without it variant 20
  // would have the same features as variant 0; with it the combination of pattern, eyes and ears
  // first repeats after 80.
  look.ears = static_cast<Ears>((variant + variant / 20) % 4);
  look.blush = (variant / 2) % 2 == 0;
  float hue = pick.Range(0.0f, 360.0f);
  look.fur = Hsv(hue, pick.Range(0.35f, 0.6f), pick.Range(0.7f, 0.9f));
  // The opposite side of the colour wheel, so that the pattern stands out from the fur. The sum
  // can reach 540.
  look.accent = Hsv(hue + 180.0f, 0.55f, 0.6f);
  for (const SkinColours& colours : kSkinColours) {
    if (!Mentions(item.displayName, colours.keyword)) continue;
    look.fur = Rgb(colours.fur);
    look.accent = Rgb(colours.accent);
    // A negative number leaves the pattern that the skin's own number chose.
    if (colours.pattern >= 0) look.pattern = static_cast<Pattern>(colours.pattern);
    break;
  }
  // Has to come after the keyword loop, as it mixes the final fur and accent colours. Every third
  // variant gets a snout tinted by the accent, the others a lighter fur tone.
  look.snout = variant % 3 == 0 ? Mix(look.fur, look.accent, 0.45f) : Shade(look.fur, 1.35f);
  return look;
}

// The side is -1 for the left ear and 1 for the right and mirrors each offset and turn, so one set
// of numbers serves both. The head is drawn later and hides the foot of the ear.
void DrawEar(Canvas& canvas, const CapybaraLook& look, Point centre, float side) {
  Color outline = Outline(look.fur);
  Color inner = Mix(look.fur, Rgb(0xF2A0A0), 0.55f);
  switch (look.ears) {
    case Ears::Round:
      FillOutlined(canvas, Circle(centre, 25.0f), look.fur, outline);
      canvas.Fill(Circle({centre.x, centre.y + 2.0f}, 12.0f), inner);
      break;
    case Ears::Pointy: {
      // The tip leans outwards by 12 units. For the right ear at (188, 64) it lies at (200, 28),
      // and the inner triangle below ends at (197, 46), so a rim of fur stays visible around it.
      Point tip{centre.x + side * 12.0f, centre.y - 36.0f};
      FillOutlined(canvas, Polygon({{centre.x - 26.0f, centre.y + 18.0f}, tip, {centre.x + 26.0f, centre.y + 18.0f}}),
                   look.fur, outline);
      canvas.Fill(Polygon({{centre.x - 13.0f, centre.y + 12.0f},
                           {tip.x - side * 3.0f, tip.y + 18.0f},
                           {centre.x + 13.0f, centre.y + 12.0f}}),
                  inner);
      break;
    }
    case Ears::Tall:
      FillOutlined(canvas, Polygon(EllipsePoints({centre.x, centre.y - 8.0f}, 15.0f, 34.0f, side * 0.4f, 32)), look.fur,
                   outline);
      canvas.Fill(Polygon(EllipsePoints({centre.x, centre.y - 6.0f}, 7.0f, 22.0f, side * 0.4f, 24)), inner);
      break;
    case Ears::Tiny:
      FillOutlined(canvas, Circle({centre.x + side * 6.0f, centre.y + 10.0f}, 15.0f), look.fur, outline);
      canvas.Fill(Circle({centre.x + side * 6.0f, centre.y + 11.0f}, 6.0f), inner);
      break;
  }
}

// All kinds share the same centre, so callers place an eye without knowing which kind it is. The
// largest, Big, reaches 20 units from the centre.
void DrawEye(Canvas& canvas, Eyes eyes, Point centre, Color dark) {
  Color white = Rgb(0xFFFFFF);
  switch (eyes) {
    case Eyes::Dot:
      canvas.Fill(Circle(centre, 10.0f), dark);
      canvas.Fill(Circle({centre.x + 3.0f, centre.y - 3.5f}, 3.5f), white);
      break;
    case Eyes::Big:
      // Discs stacked from large to small: the dark one shows as a ring 3.5 wide around the white,
      // then come the pupil and its highlight. Another order would bury the smaller ones.
      canvas.Fill(Circle(centre, 20.0f), dark);
      canvas.Fill(Circle(centre, 16.5f), white);
      canvas.Fill(Circle({centre.x + 2.0f, centre.y + 3.0f}, 11.0f), dark);
      canvas.Fill(Circle({centre.x + 5.5f, centre.y - 1.5f}, 4.5f), white);
      break;
    case Eyes::Sleepy:
      // With y growing downwards, angles between 0 and pi are the lower half of a circle, so this
      // lid sags; Happy uses the upper half and arches. The centres are shifted by -4 and 7 to
      // bring each curve back to eye height.
      canvas.Fill(Polyline(ArcPoints({centre.x, centre.y - 4.0f}, 13.0f, 0.15f * kPi, 0.85f * kPi, 12), 5.5f), dark);
      break;
    case Eyes::Happy:
      canvas.Fill(Polyline(ArcPoints({centre.x, centre.y + 7.0f}, 13.0f, 1.15f * kPi, 1.85f * kPi, 12), 5.5f), dark);
      break;
  }
}

// Drawn in a 256 x 256 unit square.
void DrawCapybaraHead(Canvas& canvas, const CapybaraLook& look) {
  Color outline = Outline(look.fur);
  Color dark = Rgb(0x2A1A10);
  // The ears come first so that the head covers their lower part. After that follow fur, pattern,
  // cheeks, snout and eyes, each on top of the one before.
  DrawEar(canvas, look, {68.0f, 64.0f}, -1.0f);
  DrawEar(canvas, look, {188.0f, 64.0f}, 1.0f);

  Shape head = RoundRect({34.0f, 52.0f}, {222.0f, 220.0f}, 78.0f);
  FillOutlined(canvas, head, VerticalGradient(Shade(look.fur, 1.12f), Shade(look.fur, 0.9f), 52.0f, 220.0f), outline);
  // Fine patterns stay clear of the eyes so every kind of eye reads.
  Shape aroundEyes{head.min, head.max,
                   [head, left = Circle({90.0f, 110.0f}, 24.0f), right = Circle({166.0f, 110.0f}, 24.0f)](Point p) {
                     // Distances are negative inside a shape, so taking the larger of the head's
                     // distance and the negated eye distance cuts the two discs out. At an eye's
                     // centre the disc gives -24, the result is 24, and the point counts as
                     // outside. The radius of 24 leaves a margin around the largest eye, which has
                     // 20.
                     return std::max(head.distance(p), -std::min(left.distance(p), right.distance(p)));
                   }};
  bool fine = look.pattern == Pattern::Stripes || look.pattern == Pattern::Dots || look.pattern == Pattern::Stars;
  // The remaining patterns run across the whole head, and the eyes are simply painted over them
  // later.
  DrawPattern(canvas, look.pattern, fine ? aroundEyes : head, look.accent, look.seed);

  if (look.blush) {
    canvas.Fill(Ellipse({56.0f, 148.0f}, 14.0f, 9.0f), Rgb(0xFF7A8A, 0.55f));
    canvas.Fill(Ellipse({200.0f, 148.0f}, 14.0f, 9.0f), Rgb(0xFF7A8A, 0.55f));
  }
  // Painted after the pattern and the cheeks, so the nose and mouth lie on an even colour whatever
  // the skin.
  Shape snout = RoundRect({72.0f, 132.0f}, {184.0f, 212.0f}, 42.0f);
  FillOutlined(canvas, snout, look.snout, WithAlpha(outline, 0.6f), 3.0f);
  canvas.Fill(RoundRect({101.0f, 142.0f}, {155.0f, 164.0f}, 11.0f), dark);
  canvas.Fill(Ellipse({116.0f, 148.0f}, 7.0f, 3.0f), Rgb(0xFFFFFF, 0.35f));
  canvas.Fill(
      Polyline({{112.0f, 180.0f}, {120.0f, 188.0f}, {128.0f, 181.0f}, {136.0f, 188.0f}, {144.0f, 180.0f}}, 4.5f), dark);

  DrawEye(canvas, look.eyes, {90.0f, 110.0f}, dark);
  DrawEye(canvas, look.eyes, {166.0f, 110.0f}, dark);
}

// ---------------------------------------------------------------------------------------
// Tofu blocks: a cube with a small face, its colour and pattern from the skin.

struct TofuColours {
  // Looked for in the lowered display name, so it must be in lower case itself.
  const char* keyword;
  std::uint32_t base;
  std::uint32_t accent;
  Pattern pattern;
};

// The first keyword found wins: "Star Candy" gets the candy row, which stands before star. Unlike
// the capybara table, each row names its pattern, so a match replaces the numbered pattern every
// time.
constexpr std::array<TofuColours, 22> kTofuColours{{
    {"plain", 0xF3EBD8, 0xE0D4B8, Pattern::Plain},      {"silken", 0xFBF8F0, 0xE8F0FA, Pattern::Waves},
    {"firm", 0xE6D2A8, 0xC8AE7A, Pattern::Checks},      {"sesame", 0xF0E4C8, 0x3A3028, Pattern::Dots},
    {"matcha", 0x8CBF5A, 0x5A8A34, Pattern::Marble},    {"strawberry", 0xF59AB0, 0xD8405A, Pattern::Dots},
    {"chocolate", 0x7A4A2E, 0x4A2A18, Pattern::Checks}, {"lemon", 0xF7E05A, 0xFFF8B0, Pattern::Stripes},
    {"grape", 0x9A5AC8, 0x6A2A98, Pattern::Dots},       {"soda", 0x8AD8F0, 0xFFFFFF, Pattern::Dots},
    {"caramel", 0xD8943A, 0xA8621A, Pattern::Waves},    {"coconut", 0xF8F4EC, 0x8A5A3A, Pattern::Spikes},
    {"rainbow", 0xFFFFFF, 0xFFFFFF, Pattern::Rainbow},  {"marble", 0xE8E8EE, 0x8A8AA0, Pattern::Marble},
    {"galaxy", 0x2A1E5A, 0xF8E88A, Pattern::Stars},     {"candy", 0xF8A8D8, 0xFFFFFF, Pattern::Stripes},
    {"lava", 0xD8401E, 0xFFC23A, Pattern::Marble},      {"star", 0x3A5AC8, 0xFFE04A, Pattern::Stars},
    {"feather", 0xF4F4FF, 0xC8D0F0, Pattern::Waves},    {"phantom", 0xB8B8D8, 0x7A7AA8, Pattern::Patches},
    {"thorn", 0x4A8A3A, 0x2A5A20, Pattern::Spikes},     {"wave", 0x3A8AD8, 0xA8E0FF, Pattern::Waves},
}};

struct TofuLook {
  Color base;
  Color accent;
  Pattern pattern = Pattern::Plain;
  Eyes eyes = Eyes::Dot;
  std::uint32_t seed = 0;
};

// Works like CapybaraLookOf, but counts from the number itself: number 1 gets Dots and Big eyes,
// number 12 gets 12 % 8 = 4, Waves, with 12 % 4 = 0, Dot eyes. Pattern and eyes both repeat after
// eight numbers; beyond that it is the hashed hue that tells blocks apart. Keywords replace
// colours and pattern but leave the eyes.
TofuLook TofuLookOf(const ItemArt& item) {
  constexpr std::array<Pattern, 8> kPatterns{Pattern::Plain, Pattern::Dots,  Pattern::Stripes, Pattern::Checks,
                                             Pattern::Waves, Pattern::Stars, Pattern::Marble,  Pattern::Spikes};
  int variant = VariantOf(item.name);
  Pick pick{HashName(item.name)};
  TofuLook look;
  look.seed = HashName(item.name);
  look.eyes = static_cast<Eyes>(variant % 4);
  float hue = pick.Range(0.0f, 360.0f);
  look.base = Hsv(hue, 0.35f, 0.95f);
  look.accent = Hsv(hue + 40.0f, 0.6f, 0.7f);
  look.pattern = kPatterns[static_cast<std::size_t>(variant % 8)];
  for (const TofuColours& colours : kTofuColours) {
    if (!Mentions(item.displayName, colours.keyword)) continue;
    look.base = Rgb(colours.base);
    look.accent = Rgb(colours.accent);
    look.pattern = colours.pattern;
    break;
  }
  return look;
}

// A weighted sum in which green counts most and blue least, following how bright the eye finds
// them. The weights add up to 1, so a grey keeps its own value.
float Brightness(Color color) { return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b; }

// The points a and b are the centres of the left and right eye; mouth and cheeks are placed from
// them, so moving the two points moves the whole face. The skin is the block's base colour and
// only decides whether the features are drawn dark or light.
void DrawTofuFace(Canvas& canvas, Point a, Point b, Eyes eyes, Color skin) {
  // Dark features would vanish on dark blocks. The galaxy colour 0x2A1E5A has a brightness of
  // about 0.16 and so gets cream eyes and mouth.
  Color dark = Brightness(skin) < 0.35f ? Rgb(0xFFF4E0) : Rgb(0x2A1A10);
  // The face sits on the left side of the cube, skewed with it.
  DrawEye(canvas, eyes == Eyes::Big ? Eyes::Dot : eyes, a, dark);
  // Big eyes are replaced by dots, as the centres are only about 47 units apart and two discs of
  // radius 20 would leave about 7 between them.
  DrawEye(canvas, eyes == Eyes::Big ? Eyes::Dot : eyes, b, dark);
  // Midway between the eyes and 24 below. With eyes at (62, 136) and (104, 157) the mouth is
  // centred on (83, 170.5).
  Point mouth{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f + 24.0f};
  canvas.Fill(Polyline(ArcPoints(mouth, 9.0f, 0.2f * kPi, 0.8f * kPi, 10), 4.5f), dark);
  canvas.Fill(Ellipse({a.x - 6.0f, a.y + 22.0f}, 9.0f, 6.0f), Rgb(0xFF7A8A, 0.5f));
  canvas.Fill(Ellipse({b.x + 6.0f, b.y + 22.0f}, 9.0f, 6.0f), Rgb(0xFF7A8A, 0.5f));
}

void DrawTofuBlock(Canvas& canvas, const TofuLook& look) {
  // The corners of a cube seen from above at an angle: three faces meet in middle, and each
  // upright edge is 100 units long, such as left at 84 down to leftBottom at 184.
  const Point top{128.0f, 34.0f}, left{30.0f, 84.0f}, right{226.0f, 84.0f}, middle{128.0f, 134.0f};
  const Point leftBottom{30.0f, 184.0f}, rightBottom{226.0f, 184.0f}, bottom{128.0f, 234.0f};
  Color outline = Outline(look.base);
  DropShadow(canvas, {128.0f, 236.0f}, 96.0f);
  // One outline around the whole silhouette, drawn first. Outlining each face on its own would put
  // thick lines on the edges inside the cube, which get thin ones further down.
  canvas.Fill(Polygon({top, right, rightBottom, bottom, leftBottom, left}).Grown(kOutline), outline);

  struct Face {
    Shape shape;
    float light;
  };
  // The light factors make the cube look solid: top brightest, left as it is, right darkest. They
  // are applied to the accent as well, so the pattern is shaded along with its face.
  std::array<Face, 3> faces{{{Polygon({top, right, middle, left}), 1.18f},
                             {Polygon({left, middle, bottom, leftBottom}), 1.0f},
                             {Polygon({middle, right, rightBottom, bottom}), 0.8f}}};
  std::uint32_t seed = look.seed;
  for (const Face& face : faces) {
    canvas.Fill(face.shape, Shade(look.base, face.light));
    // Each face gets the next seed, so patches, stars or veins fall differently on the three sides
    // instead of repeating.
    DrawPattern(canvas, look.pattern, face.shape, Shade(look.accent, face.light), seed++);
  }
  Color edge = WithAlpha(outline, 0.5f);
  // The inner edges are drawn after the patterns, which would otherwise hide them.
  canvas.Fill(Polyline({left, middle, right}, 3.0f), edge);
  canvas.Fill(Polyline({middle, bottom}, 3.0f), edge);
  canvas.Fill(Polyline({{46.0f, 86.0f}, {128.0f, 44.0f}}, 5.0f), Rgb(0xFFFFFF, 0.45f));
  // The eyes drop 21 over a width of 42, a slope of 0.5, close to the left face's upper edge with
  // 50 over 98, so the face seems to lie on that side.
  DrawTofuFace(canvas, {62.0f, 136.0f}, {104.0f, 157.0f}, look.eyes, look.base);
}

// ---------------------------------------------------------------------------------------
// Accessories.

enum class Accessory {
  // Has to stay the first value: the random choice in DrawAccessoryIcon starts at 1 to leave it
  // out.
  None,
  StrawHat,
  Bow,
  Crown,
  Sunglasses,
  Scarf,
  Headphones,
  Flower,
  Beanie,
  Bandana,
  TopHat,
  Leaf,
  Halo,
  WitchHat,
  SantaHat,
  PartyHat,
  Antennae,
  BatWings,
  Earmuffs,
  Starfish
};
// Must match the number of values in Accessory. It limits the random choice and sizes the keyword
// table, so a new accessory needs this number, a table row and a case in DrawAccessory.
constexpr int kAccessoryCount = 20;

struct AccessoryKeyword {
  const char* keyword;
  Accessory accessory;
};

// Searched from the top, and the first keyword found in the display name wins: "Santa Scarf" is
// drawn as a scarf, since that row comes before santa. A short keyword also matches inside longer
// words, so a more specific one has to stand above it.
constexpr std::array<AccessoryKeyword, kAccessoryCount> kAccessoryKeywords{{
    {"none", Accessory::None},
    {"straw", Accessory::StrawHat},
    {"bow", Accessory::Bow},
    {"crown", Accessory::Crown},
    {"glasses", Accessory::Sunglasses},
    {"scarf", Accessory::Scarf},
    {"headphone", Accessory::Headphones},
    {"flower", Accessory::Flower},
    {"beanie", Accessory::Beanie},
    {"bandana", Accessory::Bandana},
    {"top hat", Accessory::TopHat},
    {"leaf", Accessory::Leaf},
    {"halo", Accessory::Halo},
    {"witch", Accessory::WitchHat},
    {"santa", Accessory::SantaHat},
    {"party", Accessory::PartyHat},
    {"antenna", Accessory::Antennae},
    {"bat wing", Accessory::BatWings},
    {"earmuff", Accessory::Earmuffs},
    {"starfish", Accessory::Starfish},
}};

// The sign for an empty slot, shared by the accessory None and the tool Nothing. The ends of the
// slash lie about 71 units from the centre, so they meet the ring of radius 72.
void DrawNothing(Canvas& canvas) {
  Color grey = Rgb(0xB0B0B8);
  canvas.Fill(Ring({128.0f, 128.0f}, 72.0f, 16.0f), grey);
  canvas.Fill(Polyline({{78.0f, 178.0f}, {178.0f, 78.0f}}, 16.0f), grey);
}

// The brim goes first and the crown on top of it, which hides the part of the brim behind the hat.
// The box of the crown gives the width of the band.
void DrawHatOnBrim(Canvas& canvas, Color main, Color band, Shape crown, float brimY, float brimWidth) {
  Color outline = Outline(main);
  FillOutlined(canvas, Ellipse({128.0f, brimY}, brimWidth, 22.0f), Shade(main, 0.92f), outline);
  FillOutlined(canvas, crown, main, outline);
  // Cutting the band to the crown makes it follow slanted or round sides, so the same rectangle
  // fits a cone, a dome and a cylinder.
  canvas.Fill(RoundRect({crown.min.x, brimY - 26.0f}, {crown.max.x, brimY - 8.0f}, 0.0f), band, crown);
}

// The challenge modes' rewards keep their modes' colours whatever their names hash to.
void DrawChallengeAccessory(Canvas& canvas, Accessory accessory) {
  Color white = Rgb(0xFFFFFF);
  switch (accessory) {
    case Accessory::Antennae: {
      Color band = Rgb(0x5A4AA8);
      Color glow = Rgb(0x7CF25A);
      canvas.Fill(Polyline(ArcPoints({128.0f, 250.0f}, 96.0f, kPi * 1.1f, kPi * 1.9f, 24), 16.0f), band);
      // Here and in the cases below, a side of -1 or 1 mirrors the offsets around x = 128, so both
      // halves come from the same numbers.
      for (float side : {-1.0f, 1.0f}) {
        Point tip{128.0f + side * 70.0f, 62.0f};
        // The stalk starts at y 166, where the 16-unit-thick hairband passes at about 160, so the
        // two join without a gap.
        canvas.Fill(Polyline({{128.0f + side * 34.0f, 166.0f}, {128.0f + side * 52.0f, 110.0f}, tip}, 10.0f), band);
        canvas.Fill(Circle(tip, 44.0f), WithAlpha(glow, 0.25f));
        FillOutlined(canvas, Circle(tip, 28.0f), glow, Outline(glow));
        canvas.Fill(Circle({tip.x - 9.0f, tip.y - 9.0f}, 8.0f), WithAlpha(white, 0.8f));
      }
      break;
    }
    case Accessory::BatWings: {
      Color wing = Rgb(0x4A3060);
      Color outline = Outline(wing);
      for (float side : {-1.0f, 1.0f}) {
        std::vector<Point> edge = {{128.0f, 110.0f}, {128.0f + side * 60.0f, 64.0f}, {128.0f + side * 118.0f, 86.0f}};
        // Adds the scalloped lower edge from the wing tip inwards, a low point and a notch per
        // turn, 36 units further in each time. The first turn ends 82 units from the middle and
        // the last 10, which is behind the body with its radius of 34.
        for (int scallop = 0; scallop < 3; ++scallop) {
          float x = 128.0f + side * (118.0f - 36.0f * static_cast<float>(scallop));
          edge.push_back({x - side * 18.0f, 150.0f - 8.0f * static_cast<float>(scallop)});
          edge.push_back({x - side * 36.0f, 136.0f - 4.0f * static_cast<float>(scallop)});
        }
        FillOutlined(canvas, Polygon(edge), wing, outline);
      }
      // The body covers the inner ends of both wings, and ears and eyes are added in a second loop
      // so that they lie on top of it.
      FillOutlined(canvas, Ellipse({128.0f, 132.0f}, 34.0f, 44.0f), Shade(wing, 1.2f), outline);
      for (float side : {-1.0f, 1.0f}) {
        FillOutlined(
            canvas,
            Polygon({{128.0f + side * 8.0f, 96.0f}, {128.0f + side * 26.0f, 70.0f}, {128.0f + side * 30.0f, 104.0f}}),
            Shade(wing, 1.2f), outline, 4.0f);
        canvas.Fill(Circle({128.0f + side * 13.0f, 124.0f}, 7.0f), Rgb(0xF8D040));
      }
      break;
    }
    case Accessory::Earmuffs: {
      Color band = Rgb(0x7AA8D8);
      Color fluff = Rgb(0xF4F8FF);
      canvas.Fill(Polyline(ArcPoints({128.0f, 150.0f}, 90.0f, kPi * 1.05f, kPi * 1.95f, 24), 18.0f), band);
      for (float x : {42.0f, 214.0f}) {
        FillOutlined(canvas, Circle({x, 160.0f}, 42.0f), fluff, Outline(band));
        // The dots are cut to a circle 2 units smaller than the muff, which keeps them off its
        // outline.
        DrawDots(canvas, Circle({x, 160.0f}, 40.0f), WithAlpha(band, 0.45f), 22.0f, 5.0f);
      }
      break;
    }
    case Accessory::Starfish: {
      Color coral = Rgb(0xF5804A);
      Shape star = Polygon(StarPoints({128.0f, 136.0f}, 108.0f, 50.0f, 5, -kPi * 0.5f));
      FillOutlined(canvas, star, coral, Outline(coral));
      DrawDots(canvas, star, WithAlpha(Rgb(0xFFE0B0), 0.9f), 26.0f, 6.0f);
      canvas.Fill(Circle({128.0f, 136.0f}, 14.0f), Shade(coral, 1.25f));
      break;
    }
    // Only the four accessories above are passed in by DrawAccessory; the others have their own
    // cases there.
    default:
      break;
  }
}

// The colours main and second come from the item's hash. Pieces with a colour of their own, such
// as the crown, halo, leaf and Santa hat, ignore them, so two items of that kind look the same.
void DrawAccessory(Canvas& canvas, Accessory accessory, Color main, Color second) {
  Color white = Rgb(0xFFFFFF);
  switch (accessory) {
    case Accessory::None:
      DrawNothing(canvas);
      break;
    case Accessory::StrawHat:
      DrawHatOnBrim(canvas, Rgb(0xEBC872), Rgb(0xD8463A),
                    Polygon(ArcPoints({128.0f, 164.0f}, 62.0f, kPi, kPi * 2.0f, 24)), 164.0f, 112.0f);
      break;
    case Accessory::Bow: {
      Color outline = Outline(main);
      FillOutlined(canvas, Polygon({{128.0f, 128.0f}, {30.0f, 70.0f}, {22.0f, 128.0f}, {30.0f, 186.0f}}), main,
                   outline);
      FillOutlined(canvas, Polygon({{128.0f, 128.0f}, {226.0f, 70.0f}, {234.0f, 128.0f}, {226.0f, 186.0f}}), main,
                   outline);
      // The knot comes after the two loops because both of them end in a point at its centre.
      FillOutlined(canvas, Circle({128.0f, 128.0f}, 26.0f), Shade(main, 0.85f), outline);
      DrawDots(canvas, Polygon({{120.0f, 128.0f}, {34.0f, 76.0f}, {28.0f, 128.0f}, {34.0f, 180.0f}}),
               WithAlpha(white, 0.7f), 30.0f, 6.0f);
      DrawDots(canvas, Polygon({{136.0f, 128.0f}, {222.0f, 76.0f}, {228.0f, 128.0f}, {222.0f, 180.0f}}),
               WithAlpha(white, 0.7f), 30.0f, 6.0f);
      break;
    }
    case Accessory::Crown: {
      Color gold = Rgb(0xF5C842);
      FillOutlined(canvas,
                   Polygon({{40.0f, 190.0f},
                            {40.0f, 80.0f},
                            {84.0f, 130.0f},
                            {128.0f, 60.0f},
                            {172.0f, 130.0f},
                            {216.0f, 80.0f},
                            {216.0f, 190.0f}}),
                   VerticalGradient(Shade(gold, 1.2f), Shade(gold, 0.85f), 60.0f, 190.0f), Outline(gold));
      canvas.Fill(Circle({128.0f, 160.0f}, 14.0f), Rgb(0xD83040));
      canvas.Fill(Circle({80.0f, 166.0f}, 10.0f), Rgb(0x3A7AD8));
      canvas.Fill(Circle({176.0f, 166.0f}, 10.0f), Rgb(0x3AB860));
      for (Point tip : {Point{40.0f, 80.0f}, Point{128.0f, 60.0f}, Point{216.0f, 80.0f}})
        canvas.Fill(Circle(tip, 9.0f), gold);
      break;
    }
    case Accessory::Sunglasses: {
      Color frame = Rgb(0x222228);
      // The bridge goes first, and the lenses, which leave only 16 units between them, cover its
      // ends.
      canvas.Fill(Polyline({{70.0f, 118.0f}, {128.0f, 108.0f}, {186.0f, 118.0f}}, 10.0f), frame);
      for (float x : {72.0f, 184.0f}) {
        FillOutlined(canvas, RoundRect({x - 48.0f, 100.0f}, {x + 48.0f, 164.0f}, 26.0f),
                     VerticalGradient(Shade(main, 0.7f), Shade(main, 0.35f), 100.0f, 164.0f), frame, 7.0f);
        canvas.Fill(Polyline({{x - 28.0f, 116.0f}, {x - 12.0f, 112.0f}}, 6.0f), WithAlpha(white, 0.6f));
      }
      break;
    }
    case Accessory::Scarf: {
      Color outline = Outline(main);
      // The hanging end is drawn before the band, so it seems to come out from under it.
      FillOutlined(canvas, Polygon({{150.0f, 120.0f}, {196.0f, 120.0f}, {210.0f, 220.0f}, {160.0f, 224.0f}}),
                   Shade(main, 0.85f), outline);
      Shape band = RoundRect({30.0f, 84.0f}, {226.0f, 144.0f}, 30.0f);
      FillOutlined(canvas, band, main, outline);
      DrawStripes(canvas, band, second, 28.0f, 0.0f);
      break;
    }
    case Accessory::Headphones: {
      Color band = Rgb(0x3A3A44);
      canvas.Fill(Polyline(ArcPoints({128.0f, 140.0f}, 84.0f, kPi * 1.05f, kPi * 1.95f, 24), 16.0f), band);
      for (float x : {48.0f, 208.0f}) {
        FillOutlined(canvas, RoundRect({x - 26.0f, 118.0f}, {x + 26.0f, 200.0f}, 22.0f), main, Outline(main));
        canvas.Fill(RoundRect({x - 14.0f, 134.0f}, {x + 14.0f, 184.0f}, 12.0f), Shade(main, 0.7f));
      }
      break;
    }
    case Accessory::Flower: {
      Color outline = Outline(main);
      for (int i = 0; i < 6; ++i) {
        float angle = kPi * 2.0f * static_cast<float>(i) / 6.0f;
        FillOutlined(canvas, Circle({128.0f + std::cos(angle) * 56.0f, 128.0f + std::sin(angle) * 56.0f}, 36.0f), main,
                     outline);
      }
      // The petals have a radius of 36 but their neighbours' centres are only 56 apart, so they
      // overlap, and each outline cuts into the petal beside it. Filling them all again without
      // outlines removes those inner lines and leaves one line around the flower.
      for (int i = 0; i < 6; ++i) {
        float angle = kPi * 2.0f * static_cast<float>(i) / 6.0f;
        canvas.Fill(Circle({128.0f + std::cos(angle) * 56.0f, 128.0f + std::sin(angle) * 56.0f}, 36.0f), main);
      }
      FillOutlined(canvas, Circle({128.0f, 128.0f}, 30.0f), Rgb(0xF8D040), Outline(Rgb(0xF8D040)));
      break;
    }
    case Accessory::Beanie: {
      Shape dome = Polygon(ArcPoints({128.0f, 170.0f}, 92.0f, kPi, kPi * 2.0f, 32));
      FillOutlined(canvas, dome, main, Outline(main));
      // The stripes are cut to the dome; the cuff and the bobble follow and hide its lower edge
      // and its top.
      DrawStripes(canvas, dome, second, 34.0f, 0.0f);
      FillOutlined(canvas, RoundRect({28.0f, 160.0f}, {228.0f, 206.0f}, 14.0f), Shade(main, 0.8f), Outline(main));
      FillOutlined(canvas, Circle({128.0f, 66.0f}, 24.0f), second, Outline(second));
      break;
    }
    case Accessory::Bandana: {
      Shape cloth = Polygon({{26.0f, 80.0f}, {230.0f, 80.0f}, {128.0f, 210.0f}});
      FillOutlined(canvas, cloth, main, Outline(main));
      DrawDots(canvas, cloth, WithAlpha(white, 0.85f), 30.0f, 5.0f);
      FillOutlined(canvas, Polygon({{214.0f, 84.0f}, {246.0f, 64.0f}, {240.0f, 104.0f}}), main, Outline(main));
      break;
    }
    case Accessory::TopHat:
      DrawHatOnBrim(canvas, Rgb(0x2A2A34), main, RoundRect({74.0f, 40.0f}, {182.0f, 190.0f}, 8.0f), 196.0f, 104.0f);
      break;
    case Accessory::Leaf: {
      Color green = Rgb(0x5AB848);
      FillOutlined(canvas, Polygon(EllipsePoints({128.0f, 128.0f}, 96.0f, 46.0f, -0.6f, 40)), green, Outline(green));
      canvas.Fill(Polyline({{60.0f, 188.0f}, {200.0f, 70.0f}}, 6.0f), Shade(green, 0.7f));
      canvas.Fill(Polyline({{52.0f, 196.0f}, {70.0f, 180.0f}}, 9.0f), Shade(green, 0.6f));
      break;
    }
    case Accessory::Halo: {
      Color gold = Rgb(0xF8DC5A);
      Shape halo{{20.0f, 80.0f}, {236.0f, 176.0f}, [outer = Ellipse({128.0f, 128.0f}, 100.0f, 40.0f)](Point p) {
                   // Turns the ellipse into a band: the absolute distance is zero on its edge, and
                   // subtracting 12 makes all points within 12 units on either side count as
                   // inside, a band of about 24.
                   return std::fabs(outer.distance(p)) - 12.0f;
                 }};
      // A wider, faint copy underneath gives the glow.
      canvas.Fill(halo.Grown(10.0f), WithAlpha(gold, 0.3f));
      FillOutlined(canvas, halo, gold, Outline(gold), 4.0f);
      break;
    }
    case Accessory::WitchHat: {
      Color hat = Rgb(0x4A3478);
      DrawHatOnBrim(canvas, hat, Rgb(0xF2A23A), Polygon({{70.0f, 176.0f}, {150.0f, 26.0f}, {186.0f, 176.0f}}), 184.0f,
                    112.0f);
      canvas.Fill(Polygon(StarPoints({128.0f, 130.0f}, 14.0f, 6.0f, 5, 0.0f)), Rgb(0xF8E060));
      break;
    }
    case Accessory::SantaHat: {
      Color red = Rgb(0xD83030);
      FillOutlined(canvas, Polygon({{44.0f, 180.0f}, {120.0f, 50.0f}, {200.0f, 96.0f}, {212.0f, 180.0f}}), red,
                   Outline(red));
      FillOutlined(canvas, RoundRect({34.0f, 166.0f}, {222.0f, 212.0f}, 22.0f), white, Outline(Rgb(0xC8C8D0)));
      FillOutlined(canvas, Circle({204.0f, 94.0f}, 24.0f), white, Outline(Rgb(0xC8C8D0)));
      break;
    }
    case Accessory::PartyHat: {
      Shape cone = Polygon({{56.0f, 214.0f}, {128.0f, 42.0f}, {200.0f, 214.0f}});
      FillOutlined(canvas, cone, main, Outline(main));
      DrawStripes(canvas, cone, second, 36.0f, -0.3f);
      DrawDots(canvas, cone, WithAlpha(white, 0.8f), 36.0f, 5.0f);
      // Drawn last, so the ball hides the sharp tip of the cone at y 42.
      FillOutlined(canvas, Circle({128.0f, 40.0f}, 20.0f), Rgb(0xF8D040), Outline(Rgb(0xF8D040)));
      break;
    }
    case Accessory::Antennae:
    case Accessory::BatWings:
    case Accessory::Earmuffs:
    case Accessory::Starfish:
      DrawChallengeAccessory(canvas, accessory);
      break;
  }
}

void DrawAccessoryIcon(Canvas& canvas, const ItemArt& item) {
  Pick pick{HashName(item.name)};
  // Gives 1 to 19, so None is drawn only for a name that asks for it. The choice is drawn even if
  // a keyword replaces it below; that way the hue is the second draw in both cases and does not
  // depend on the display name.
  auto accessory = static_cast<Accessory>(1 + pick.Below(kAccessoryCount - 1));
  for (const AccessoryKeyword& entry : kAccessoryKeywords) {
    if (Mentions(item.displayName, entry.keyword)) {
      accessory = entry.accessory;
      break;
    }
  }
  float hue = pick.Range(0.0f, 360.0f);
  DrawAccessory(canvas, accessory, Hsv(hue, 0.65f, 0.9f), Hsv(hue + 150.0f, 0.5f, 0.95f));
}

// ---------------------------------------------------------------------------------------
// Tools the capybara holds.

enum class Tool { Nothing, LeafFan, Lollipop, FishingRod, Umbrella, Balloon, Wand, Guitar, Carrot, Flag, Trophy };
// Has to equal the number of values in Tool, because the random choice is cast to one. Nothing
// must stay the first, as that choice starts at 1.
constexpr int kToolCount = 11;

struct ToolKeyword {
  const char* keyword;
  Tool tool;
};

// The first match from the top wins, so "Balloon Wand" is drawn as a balloon.
constexpr std::array<ToolKeyword, 11> kToolKeywords{{
    {"nothing", Tool::Nothing},
    {"fan", Tool::LeafFan},
    {"lollipop", Tool::Lollipop},
    {"rod", Tool::FishingRod},
    {"umbrella", Tool::Umbrella},
    {"balloon", Tool::Balloon},
    {"wand", Tool::Wand},
    {"guitar", Tool::Guitar},
    {"carrot", Tool::Carrot},
    {"flag", Tool::Flag},
    {"trophy", Tool::Trophy},
}};

// Two lines over each other, the lower one wider by the outline on both sides: a width of 12 lies
// on a line of 24. It is called before the head of the tool, which then covers the joint.
void DrawHandle(Canvas& canvas, Point from, Point to, Color color, float width = 12.0f) {
  canvas.Fill(Polyline({from, to}, width + kOutline * 2.0f), Outline(color));
  canvas.Fill(Polyline({from, to}, width), color);
}

void DrawTool(Canvas& canvas, Tool tool, Color main, Color second) {
  Color wood = Rgb(0xA8743F);
  Color white = Rgb(0xFFFFFF);
  switch (tool) {
    case Tool::Nothing:
      DrawNothing(canvas);
      break;
    case Tool::LeafFan: {
      Color green = Rgb(0x4FAE4A);
      DrawHandle(canvas, {128.0f, 236.0f}, {128.0f, 150.0f}, wood);
      Shape leaf = Polygon(EllipsePoints({128.0f, 100.0f}, 74.0f, 90.0f, 0.0f, 40));
      FillOutlined(canvas, leaf, green, Outline(green));
      canvas.Fill(Polyline({{128.0f, 186.0f}, {128.0f, 20.0f}}, 5.0f), Shade(green, 0.7f));
      for (float y : {60.0f, 100.0f, 140.0f}) {
        // The clip keeps the veins inside the leaf, so their ends need not follow its edge.
        canvas.Fill(Polyline({{128.0f, y + 16.0f}, {80.0f, y - 10.0f}}, 4.0f), Shade(green, 0.7f), leaf);
        canvas.Fill(Polyline({{128.0f, y + 16.0f}, {176.0f, y - 10.0f}}, 4.0f), Shade(green, 0.7f), leaf);
      }
      break;
    }
    case Tool::Lollipop: {
      DrawHandle(canvas, {128.0f, 240.0f}, {128.0f, 150.0f}, white, 10.0f);
      Shape candy = Circle({128.0f, 98.0f}, 74.0f);
      FillOutlined(canvas, candy, main, Outline(main));
      std::vector<Point> swirl;
      for (int i = 0; i <= 60; ++i) {
        // The angle runs to 5 pi, two and a half turns, and the radius grows with it to 15.7 *
        // 4.3, about 67.5. With half the line's 12 units that makes 73.5, just inside the candy's
        // radius of 74.
        float t = static_cast<float>(i) / 60.0f * kPi * 5.0f;
        swirl.push_back({128.0f + std::cos(t) * t * 4.3f, 98.0f + std::sin(t) * t * 4.3f});
      }
      canvas.Fill(Polyline(swirl, 12.0f), second, candy);
      break;
    }
    case Tool::FishingRod: {
      DrawHandle(canvas, {52.0f, 236.0f}, {196.0f, 30.0f}, wood, 10.0f);
      canvas.Fill(Polyline({{196.0f, 30.0f}, {214.0f, 60.0f}, {220.0f, 150.0f}}, 3.0f), Rgb(0x505058));
      FillOutlined(canvas, Circle({220.0f, 160.0f}, 14.0f), Rgb(0xE83A3A), Outline(Rgb(0xE83A3A)), 4.0f);
      // The same place moved 6 units down and cut to the float, which makes its lower part white.
      canvas.Fill(Circle({220.0f, 166.0f}, 8.0f), white, Circle({220.0f, 160.0f}, 14.0f));
      FillOutlined(canvas, Circle({80.0f, 196.0f}, 16.0f), Rgb(0x808088), Outline(Rgb(0x808088)), 4.0f);
      break;
    }
    case Tool::Umbrella: {
      DrawHandle(canvas, {128.0f, 110.0f}, {128.0f, 210.0f}, Rgb(0x505058), 8.0f);
      // The hook is a half circle whose right end is at x 112 + 16 = 128, exactly where the handle
      // stops.
      canvas.Fill(Polyline(ArcPoints({112.0f, 210.0f}, 16.0f, 0.0f, kPi, 10), 8.0f), Rgb(0x505058));
      Shape canopy = Polygon(ArcPoints({128.0f, 124.0f}, 104.0f, kPi, kPi * 2.0f, 36));
      FillOutlined(canvas, canopy, main, Outline(main));
      // The canopy is divided into five slices, and slices 0, 2 and 4 are painted in the second
      // colour, so the colours alternate and both outer slices match.
      for (int i = 0; i < 5; i += 2) {
        float from = kPi + kPi * static_cast<float>(i) / 5.0f;
        // The radius is 2 larger than the canopy's, so the colour reaches its rim in spite of the
        // straight segments, and the clip removes the excess. Adding the centre point turns the
        // arc into a slice.
        std::vector<Point> wedge = ArcPoints({128.0f, 124.0f}, 106.0f, from, from + kPi / 5.0f, 8);
        wedge.push_back({128.0f, 124.0f});
        canvas.Fill(Polygon(wedge), second, canopy);
      }
      break;
    }
    case Tool::Balloon: {
      // Held up on a stick, as its name says, not floating on a string.
      DrawHandle(canvas, {128.0f, 244.0f}, {128.0f, 172.0f}, Rgb(0xF4F4F8), 8.0f);
      Shape balloon = Polygon(EllipsePoints({128.0f, 92.0f}, 64.0f, 78.0f, 0.0f, 40));
      FillOutlined(canvas, balloon, main, Outline(main));
      canvas.Fill(Polygon({{118.0f, 178.0f}, {128.0f, 164.0f}, {138.0f, 178.0f}}), Shade(main, 0.8f));
      canvas.Fill(Polygon(EllipsePoints({104.0f, 60.0f}, 12.0f, 22.0f, 0.5f, 20)), WithAlpha(white, 0.55f));
      break;
    }
    case Tool::Wand: {
      DrawHandle(canvas, {60.0f, 224.0f}, {150.0f, 110.0f}, Rgb(0x3A2A4A), 12.0f);
      Color star = Rgb(0xF8D040);
      FillOutlined(canvas, Polygon(StarPoints({164.0f, 90.0f}, 62.0f, 26.0f, 5, 0.2f)), star, Outline(star));
      for (Point sparkle : {Point{60.0f, 70.0f}, Point{222.0f, 170.0f}, Point{214.0f, 34.0f}}) {
        canvas.Fill(Polygon(StarPoints(sparkle, 14.0f, 4.0f, 4, 0.0f)), second);
      }
      break;
    }
    case Tool::Guitar: {
      DrawHandle(canvas, {128.0f, 140.0f}, {128.0f, 26.0f}, Rgb(0x5A3A20), 18.0f);
      Color body = Rgb(0xD8843A);
      FillOutlined(canvas, Circle({128.0f, 196.0f}, 48.0f), body, Outline(body));
      FillOutlined(canvas, Circle({128.0f, 136.0f}, 36.0f), body, Outline(body));
      // The upper circle was drawn with an outline across the lower one. Filling the lower circle
      // again without an outline erases that line and joins the two into one body.
      canvas.Fill(Circle({128.0f, 196.0f}, 48.0f), body);
      canvas.Fill(Circle({128.0f, 170.0f}, 15.0f), Rgb(0x3A2414));
      canvas.Fill(RoundRect({108.0f, 212.0f}, {148.0f, 222.0f}, 3.0f), Rgb(0x3A2414));
      for (float x : {122.0f, 128.0f, 134.0f}) canvas.Fill(Polyline({{x, 30.0f}, {x, 216.0f}}, 1.5f), Rgb(0xEEEEEE));
      break;
    }
    case Tool::Carrot: {
      Color orange = Rgb(0xF08A2A);
      Color green = Rgb(0x4FAE4A);
      for (float angle : {-0.5f, 0.0f, 0.5f}) {
        FillOutlined(canvas, Polygon(EllipsePoints({150.0f + angle * 40.0f, 56.0f}, 12.0f, 34.0f, angle + 0.6f, 20)),
                     green, Outline(green));
      }
      Shape root = Polygon({{120.0f, 60.0f}, {186.0f, 94.0f}, {60.0f, 230.0f}});
      // Growing the thin triangle by 10 rounds its corners, and FillOutlined then adds the outline
      // around the grown shape.
      FillOutlined(canvas, root.Grown(10.0f), orange, Outline(orange));
      for (float t : {0.3f, 0.5f, 0.7f}) {
        // Moves along the axis of the carrot, from the middle of its upper edge at (153, 77) to
        // the tip at (60, 230), and sits 10 units higher. For t = 0.5 the mark is at (106.5,
        // 143.5).
        Point at{153.0f - 93.0f * t, 77.0f + 153.0f * t - 10.0f};
        canvas.Fill(Polyline({{at.x - 14.0f, at.y - 6.0f}, {at.x + 8.0f, at.y + 6.0f}}, 4.0f), Shade(orange, 0.7f));
      }
      break;
    }
    case Tool::Flag: {
      DrawHandle(canvas, {64.0f, 240.0f}, {64.0f, 24.0f}, Rgb(0x808088), 10.0f);
      std::vector<Point> cloth;
      // The top edge runs left to right and the bottom edge back again, so the points go once
      // around the cloth. Both use the same sine, which keeps the flag 100 units high along its
      // whole wave.
      for (float x = 70.0f; x <= 226.0f; x += 8.0f) cloth.push_back({x, 36.0f + std::sin(x * 0.05f) * 10.0f});
      for (float x = 226.0f; x >= 70.0f; x -= 8.0f) cloth.push_back({x, 136.0f + std::sin(x * 0.05f) * 10.0f});
      Shape flag = Polygon(cloth);
      FillOutlined(canvas, flag, main, Outline(main));
      canvas.Fill(Polygon(StarPoints({148.0f, 86.0f}, 30.0f, 13.0f, 5, 0.0f)), second, flag);
      canvas.Fill(Circle({64.0f, 22.0f}, 12.0f), Rgb(0xF8D040));
      break;
    }
    case Tool::Trophy: {
      Color gold = Rgb(0xF5C842);
      Color outline = Outline(gold);
      // The handles are full rings drawn before the cup, which hides their inner halves. Their
      // outlines come before both gold fills.
      canvas.Fill(Ring({64.0f, 90.0f}, 28.0f, 12.0f).Grown(kOutline * 0.5f), outline);
      canvas.Fill(Ring({192.0f, 90.0f}, 28.0f, 12.0f).Grown(kOutline * 0.5f), outline);
      canvas.Fill(Ring({64.0f, 90.0f}, 28.0f, 12.0f), gold);
      canvas.Fill(Ring({192.0f, 90.0f}, 28.0f, 12.0f), gold);
      FillOutlined(canvas, Polygon(ArcPoints({128.0f, 60.0f}, 80.0f, 0.0f, kPi, 24)),
                   VerticalGradient(Shade(gold, 1.2f), Shade(gold, 0.85f), 60.0f, 140.0f), outline);
      FillOutlined(canvas, RoundRect({114.0f, 138.0f}, {142.0f, 190.0f}, 4.0f), gold, outline);
      FillOutlined(canvas, RoundRect({74.0f, 188.0f}, {182.0f, 226.0f}, 8.0f), Rgb(0x6A4A2A), Outline(Rgb(0x6A4A2A)));
      canvas.Fill(Polygon(StarPoints({128.0f, 92.0f}, 24.0f, 10.0f, 5, 0.0f)), Rgb(0xFFF0A0));
      break;
    }
  }
}

void DrawToolIcon(Canvas& canvas, const ItemArt& item) {
  // The same order of draws as in DrawAccessoryIcon: first the tool, then the hue, so a keyword
  // changes the tool but not the colours.
  Pick pick{HashName(item.name)};
  auto tool = static_cast<Tool>(1 + pick.Below(kToolCount - 1));
  for (const ToolKeyword& entry : kToolKeywords) {
    if (Mentions(item.displayName, entry.keyword)) {
      tool = entry.tool;
      break;
    }
  }
  float hue = pick.Range(0.0f, 360.0f);
  DrawTool(canvas, tool, Hsv(hue, 0.65f, 0.92f), Hsv(hue + 60.0f, 0.35f, 1.0f));
}

// ---------------------------------------------------------------------------------------
// Coins and gift boxes.

void DrawCoin(Canvas& canvas) {
  Color gold = Rgb(0xF5C842);
  DropShadow(canvas, {128.0f, 232.0f}, 84.0f);
  canvas.Fill(Circle({128.0f, 128.0f}, 104.0f), Outline(gold));
  canvas.Fill(Circle({128.0f, 128.0f}, 98.0f), Rgb(0xD89A22));
  // The face lies 6 units higher than the rim disc, so the rim shows 14 units at the bottom and
  // only 2 at the top, which gives the coin its thickness.
  canvas.Fill(Circle({128.0f, 122.0f}, 90.0f), VerticalGradient(Shade(gold, 1.25f), gold, 30.0f, 210.0f));
  canvas.Fill(Ring({128.0f, 122.0f}, 70.0f, 6.0f), Rgb(0xD89A22));
  canvas.Fill(Polygon(StarPoints({128.0f, 124.0f}, 48.0f, 21.0f, 5, 0.0f)), Rgb(0xE0A82A));
  canvas.Fill(Polygon(EllipsePoints({86.0f, 78.0f}, 14.0f, 30.0f, 0.7f, 24)), Rgb(0xFFFFFF, 0.5f));
}

void DrawGiftBox(Canvas& canvas, const ItemArt& item) {
  Pick pick{HashName(item.name)};
  Color box = Hsv(pick.Range(0.0f, 360.0f), 0.6f, 0.9f);
  Color ribbon = Rgb(0xF8D040);
  DropShadow(canvas, {128.0f, 228.0f}, 90.0f);
  FillOutlined(canvas, RoundRect({44.0f, 112.0f}, {212.0f, 224.0f}, 10.0f), box, Outline(box));
  // The lid is 12 units wider than the box on each side and overlaps its top. The upright ribbon
  // is drawn after both so that it runs over the two.
  FillOutlined(canvas, RoundRect({32.0f, 84.0f}, {224.0f, 120.0f}, 10.0f), Shade(box, 1.15f), Outline(box));
  canvas.Fill(RoundRect({114.0f, 84.0f}, {142.0f, 224.0f}, 0.0f), ribbon);
  for (float side : {-1.0f, 1.0f}) {
    FillOutlined(canvas, Polygon(EllipsePoints({128.0f + side * 30.0f, 64.0f}, 32.0f, 18.0f, side * -0.4f, 24)), ribbon,
                 Outline(ribbon), 4.0f);
  }
}

// ---------------------------------------------------------------------------------------
// Themes: a sky, far and near scenery and a few props, scaled to the picture.

enum class Scenery { Meadow, Beach, Mountains, Bamboo, City, Desert, Pumpkins, Candy };
// Must match the number of values in Scenery. It is also the number of looks that a theme without
// a keyword can get.
constexpr int kSceneryCount = 8;

struct ThemeLook {
  const char* keyword;
  Scenery scenery;
  std::uint32_t skyTop;
  std::uint32_t skyBottom;
  std::uint32_t far;
  std::uint32_t near;
  // What the two prop colours paint depends on the scenery: prop is the lit windows in the city,
  // the leaves of a palm on the beach and the body of a pumpkin, while propAccent is then unused,
  // the trunk or the stalk.
  std::uint32_t prop;
  std::uint32_t propAccent;
  // Chooses moon and stars instead of sun and clouds, and darker colours with fewer clouds in the
  // high sky.
  bool night;
};

// The first kSceneryCount looks, one per scenery, are also what a theme without a keyword
// draws; the challenge modes' reward themes follow, each in its mode's scenery with colours
// of its own.
constexpr std::array<ThemeLook, kSceneryCount + 5> kThemeLooks{{
    {"meadow", Scenery::Meadow, 0x5EB8EE, 0xD8F2FF, 0x8CCB6A, 0x5AA848, 0xF8E060, 0xF27A9A, false},
    {"beach", Scenery::Beach, 0x48B4EE, 0xC8F2FF, 0x2A9AD0, 0xF2D79A, 0x4FA048, 0x8A5A30, false},
    {"snow", Scenery::Mountains, 0x8CBCE4, 0xEEF6FF, 0x7A8AA8, 0xF4F8FF, 0x3A7A5A, 0xFFFFFF, false},
    {"bamboo", Scenery::Bamboo, 0xA8D8A0, 0xF0FAE4, 0x8AC080, 0x4A8A3A, 0x5AA04A, 0x3A7030, false},
    {"city", Scenery::City, 0x0E1638, 0x3A3A80, 0x242850, 0x14142A, 0xF8E07A, 0xFFF8D0, true},
    {"desert", Scenery::Desert, 0xF0904A, 0xFCE0A0, 0xE0A060, 0xC8803E, 0x5A8A3A, 0x3A6A2A, false},
    {"pumpkin", Scenery::Pumpkins, 0x24163E, 0x6A3A78, 0x3A2450, 0x1E1430, 0xF07A1A, 0x3A8A2A, true},
    {"candy", Scenery::Candy, 0xF8A8D0, 0xFFF0F8, 0xB8E0F8, 0xF88AB8, 0xFFFFFF, 0xE83A7A, false},
    {"moon", Scenery::City, 0x1A0A3A, 0x5A3A8A, 0x3A2A6A, 0x8A8AA0, 0x7CF25A, 0xD8FFD0, true},
    {"lollipop", Scenery::Candy, 0xA8E8D8, 0xF4FFF8, 0xD8C8F8, 0xB8E8A8, 0xFFFFFF, 0x8A5AD8, false},
    {"haunted", Scenery::Pumpkins, 0x0E2A2A, 0x3A6A5A, 0x1E3A3A, 0x14201E, 0xB8F04A, 0x5A3A8A, true},
    {"glacier", Scenery::Mountains, 0x3A8AB8, 0xD8F8FF, 0x5AB8D8, 0xE8FCFF, 0x7ACCE0, 0xFFFFFF, false},
    {"coral", Scenery::Beach, 0xF0805A, 0xFFD8A0, 0x2A7AB0, 0xF8C8A0, 0xE85A7A, 0x7A4A2A, false},
}};

ThemeLook ThemeLookOf(const ItemArt& theme) {
  // The first keyword found wins, so "Snowy City" gets the mountains, because snow stands above
  // city.
  for (const ThemeLook& look : kThemeLooks) {
    if (Mentions(theme.displayName, look.keyword)) return look;
  }
  return kThemeLooks[HashName(theme.name) % kSceneryCount];
}

// A sine between -1 and 1, where waves is the number of full swings across the width. With one
// wave and phase 0 it peaks at a quarter of the width. Dividing by the width makes hills look
// alike on an icon and on a large background.
float Wave(float x, float width, float phase, float waves) { return std::sin(x / width * 2.0f * kPi * waves + phase); }

void DrawSky(Canvas& canvas, const ThemeLook& look, Pick& pick) {
  float w = static_cast<float>(canvas.Width());
  float h = static_cast<float>(canvas.Height());
  // Fills the whole canvas, so it has to come before anything else. The gradient ends at 70% of
  // the height, about where the ground begins.
  canvas.FillAll(VerticalGradient(Rgb(look.skyTop), Rgb(look.skyBottom), 0.0f, h * 0.7f));
  Point body{w * pick.Range(0.6f, 0.8f), h * 0.16f};
  float radius = w * 0.09f;
  if (look.night) {
    // The stars come before the moon, which covers those behind it. Their size is given for a
    // picture 540 wide and scaled to the real width.
    for (int i = 0; i < 60; ++i)
      canvas.Fill(Circle({w * pick.Unit(), h * 0.6f * pick.Unit()}, pick.Range(0.8f, 2.2f) * w / 540.0f),
                  Rgb(0xFFFFFF, pick.Range(0.5f, 1.0f)));
    canvas.Fill(Circle(body, radius * 1.5f), Rgb(0xFFF8E0, 0.12f));
    canvas.Fill(Circle(body, radius), Rgb(0xF4F0DA));
    canvas.Fill(Circle({body.x - radius * 0.3f, body.y + radius * 0.2f}, radius * 0.2f), Rgb(0xD8D2B8));
    canvas.Fill(Circle({body.x + radius * 0.35f, body.y - radius * 0.3f}, radius * 0.13f), Rgb(0xD8D2B8));
    // Night skies have no clouds and use a different number of draws, so what follows from the
    // same Pick also differs between night and day.
    return;
  }
  canvas.Fill(Circle(body, radius * 1.6f), Rgb(0xFFF4C0, 0.25f));
  canvas.Fill(Circle(body, radius), Rgb(0xFFE870));
  for (int i = 0; i < 3; ++i) {
    Point cloud{w * pick.Range(0.05f, 0.85f), h * pick.Range(0.08f, 0.4f)};
    float size = w * pick.Range(0.05f, 0.08f);
    // Three overlapping circles with the middle one raised by 40% of their size. Comparing dx with
    // 0 exactly is fine here, as the values are the ones written in the list.
    for (float dx : {-1.0f, 0.0f, 1.0f})
      canvas.Fill(Circle({cloud.x + dx * size, cloud.y + (dx == 0.0f ? -size * 0.4f : 0.0f)}, size), Rgb(0xF6FBFF));
  }
}

void DrawBuildings(Canvas& canvas, const ThemeLook& look, float horizon, Pick& pick) {
  float w = static_cast<float>(canvas.Width());
  float h = static_cast<float>(canvas.Height());
  float width = w / 8.0f;
  // Two rows of eight or so buildings. The second row is shifted by half a building and drawn 8%
  // of the height lower, so the roofs of the first still show behind it.
  for (int layer = 0; layer < 2; ++layer) {
    Color body = Rgb(layer == 0 ? look.far : look.near);
    for (float x = -width * 0.5f * static_cast<float>(layer); x < w; x += width) {
      float top = horizon - h * pick.Range(0.08f, 0.28f) + static_cast<float>(layer) * h * 0.08f;
      canvas.Fill(RoundRect({x + 2.0f, top}, {x + width - 2.0f, h}, 0.0f), body);
      for (float wy = top + width * 0.15f; wy < horizon + h * 0.05f; wy += width * 0.22f) {
        for (float wx = x + width * 0.18f; wx < x + width * 0.8f; wx += width * 0.25f) {
          // Leaves out one window in three on average. The draw is made for every window, lit or
          // dark.
          if (pick.Below(3) != 0)
            canvas.Fill(RoundRect({wx, wy}, {wx + width * 0.12f, wy + width * 0.12f}, 1.0f),
                        Rgb(look.prop, layer == 0 ? 0.5f : 0.9f));
        }
      }
    }
  }
}

void DrawFarScenery(Canvas& canvas, const ThemeLook& look, float horizon, Pick& pick) {
  float w = static_cast<float>(canvas.Width());
  float h = static_cast<float>(canvas.Height());
  // Drawn for every scenery, including those that do not use it.
  float phase = pick.Range(0.0f, 6.0f);
  Color far = Rgb(look.far);
  switch (look.scenery) {
    case Scenery::Mountains: {
      auto peak = [=](float x) {
        // A zigzag: fmod gives the place within one peak, and the rest turns 0, 0.5, 1 into 0, 1,
        // 0. So the ridge lies on the horizon at the edges of a peak and 22% of the height above
        // it in the middle, with 2.5 peaks across the picture.
        return horizon - h * 0.22f * (1.0f - std::fabs(std::fmod(x / w * 2.5f + phase, 1.0f) * 2.0f - 1.0f));
      };
      canvas.FillBelow(peak, far);
      canvas.FillBelow(peak, Paint([=](Point p) { return Rgb(0xFFFFFF, p.y < horizon - h * 0.15f ? 1.0f : 0.0f); }));
      break;
    }
    case Scenery::Beach:
      canvas.FillBelow([=](float) { return horizon; }, VerticalGradient(far, Shade(far, 0.75f), horizon, h));
      // The near ground is drawn later, so of these foam lines only those above it remain in
      // sight.
      for (float y = horizon + h * 0.02f; y < horizon + h * 0.2f; y += h * 0.035f) {
        canvas.Fill(Polyline({{w * pick.Unit(), y}, {w * pick.Unit() + w * 0.1f, y}}, 2.0f * w / 540.0f),
                    Rgb(0xFFFFFF, 0.6f));
      }
      break;
    case Scenery::City:
      DrawBuildings(canvas, look, horizon, pick);
      break;
    case Scenery::Bamboo:
      canvas.FillBelow([=](float x) { return horizon - h * 0.06f + h * 0.03f * Wave(x, w, phase, 1.5f); }, far);
      for (float x = w * 0.05f; x < w; x += w * 0.11f)
        canvas.Fill(RoundRect({x, 0.0f}, {x + w * 0.025f, horizon}, 4.0f), Rgb(look.far, 0.6f));
      break;
    default:
      canvas.FillBelow(
          [=](float x) {
            // A second, smaller wave with another frequency and phase keeps the hills from looking
            // regular.
            return horizon - h * 0.08f + h * 0.04f * Wave(x, w, phase, 1.2f) +
                   h * 0.015f * Wave(x, w, phase * 2.0f, 3.1f);
          },
          far);
      break;
  }
}

void DrawPalm(Canvas& canvas, Point base, float size, const ThemeLook& look) {
  Point top{base.x + size * 0.25f, base.y - size};
  canvas.Fill(Polyline({base, {base.x + size * 0.15f, base.y - size * 0.5f}, top}, size * 0.08f), Rgb(look.propAccent));
  for (int i = 0; i < 5; ++i) {
    // Spreads five leaves over the upper side of the crown, from 1.05 pi to 1.95 pi; the third, at
    // 1.5 pi, points straight up. Each ellipse is turned by the same angle, so it points away from
    // the trunk.
    float angle = kPi * (1.05f + 0.9f * static_cast<float>(i) / 4.0f);
    canvas.Fill(Polygon(EllipsePoints(
                    {top.x + std::cos(angle) * size * 0.3f, top.y + std::sin(angle) * size * 0.15f + size * 0.08f},
                    size * 0.32f, size * 0.07f, angle, 20)),
                Rgb(look.prop));
  }
}

void DrawProps(Canvas& canvas, const ThemeLook& look, float ground, Pick& pick) {
  float w = static_cast<float>(canvas.Width());
  // Sizes are written for a picture 540 wide; multiplying by this unit fits them to an icon or a
  // background alike.
  float unit = w / 540.0f;
  Color prop = Rgb(look.prop);
  Color accent = Rgb(look.propAccent);
  for (int i = 0; i < 3; ++i) {
    // Three places around 15%, 50% and 85% of the width, each moved by up to 5%.
    float x = w * (0.15f + 0.35f * static_cast<float>(i)) + w * pick.Range(-0.05f, 0.05f);
    Point base{x, ground + unit * pick.Range(10.0f, 60.0f)};
    float size = unit * pick.Range(130.0f, 180.0f);
    switch (look.scenery) {
      case Scenery::Meadow:
        // The tree stands only at the middle place, while the flowers below grow at all three.
        if (i == 1) {
          canvas.Fill(RoundRect({base.x - unit * 10.0f, base.y - size}, {base.x + unit * 10.0f, base.y}, unit * 4.0f),
                      Rgb(0x8A5A30));
          // The middle ball of leaves comes last, so the lighter top lies in front of the two
          // darker sides.
          for (float dx : {-0.3f, 0.3f, 0.0f})
            canvas.Fill(Circle({base.x + dx * size, base.y - size * (dx == 0.0f ? 1.25f : 1.0f)}, size * 0.38f),
                        Shade(Rgb(look.near), dx == 0.0f ? 1.0f : 0.85f));
        }
        for (int f = 0; f < 4; ++f) {
          Point at{base.x + unit * pick.Range(-60.0f, 60.0f), base.y + unit * pick.Range(-10.0f, 40.0f)};
          canvas.Fill(Polyline({at, {at.x, at.y + unit * 24.0f}}, unit * 3.0f), Rgb(0x3A7A2A));
          // Steps of 1.256 are about a fifth of a full circle, which spreads the five petals
          // evenly.
          for (int p = 0; p < 5; ++p)
            canvas.Fill(Circle({at.x + std::cos(p * 1.256f) * unit * 8.0f, at.y + std::sin(p * 1.256f) * unit * 8.0f},
                               unit * 6.0f),
                        f % 2 ? prop : accent);
          canvas.Fill(Circle(at, unit * 5.0f), Rgb(0xFFFFFF));
        }
        break;
      case Scenery::Beach:
        if (i != 1) DrawPalm(canvas, {base.x, base.y}, size * 1.6f, look);
        break;
      case Scenery::Mountains:
        canvas.Fill(RoundRect({base.x - unit * 6.0f, base.y - size * 0.2f}, {base.x + unit * 6.0f, base.y}, 0.0f),
                    Rgb(0x6A4A2A));
        for (int tier = 0; tier < 3; ++tier) {
          // Each tier starts 0.27 of the size above the one below but is 0.45 high, so the tiers
          // overlap into one fir tree, narrower towards the top.
          float y = base.y - size * (0.2f + 0.27f * static_cast<float>(tier));
          float half = size * (0.4f - 0.1f * static_cast<float>(tier));
          canvas.Fill(Polygon({{base.x - half, y}, {base.x, y - size * 0.45f}, {base.x + half, y}}), prop);
        }
        break;
      case Scenery::Bamboo:
        for (int s = 0; s < 2; ++s) {
          float sx = base.x + unit * 30.0f * static_cast<float>(s);
          // The stems run up to the top edge of the picture, and the loop below puts a joint on
          // them every 90 units.
          canvas.Fill(RoundRect({sx - unit * 9.0f, 0.0f}, {sx + unit * 9.0f, base.y}, unit * 4.0f), prop);
          for (float y = base.y - unit * 70.0f; y > 0.0f; y -= unit * 90.0f)
            canvas.Fill(RoundRect({sx - unit * 11.0f, y}, {sx + unit * 11.0f, y + unit * 5.0f}, unit * 2.0f), accent);
        }
        break;
      case Scenery::Desert:
        // Leaves the switch, not the loop: the middle place stays empty and the third still gets
        // its cactus.
        if (i == 1) break;
        canvas.Fill(RoundRect({base.x - unit * 14.0f, base.y - size}, {base.x + unit * 14.0f, base.y}, unit * 14.0f),
                    prop);
        canvas.Fill(Polyline({{base.x, base.y - size * 0.45f},
                              {base.x - unit * 36.0f, base.y - size * 0.45f},
                              {base.x - unit * 36.0f, base.y - size * 0.75f}},
                             unit * 18.0f),
                    prop);
        canvas.Fill(Polyline({{base.x, base.y - size * 0.3f},
                              {base.x + unit * 32.0f, base.y - size * 0.3f},
                              {base.x + unit * 32.0f, base.y - size * 0.6f}},
                             unit * 18.0f),
                    prop);
        break;
      case Scenery::Pumpkins: {
        // All parts of the pumpkin are placed from this radius. The stalk comes first, then the
        // outer lobes, then the lighter middle one, and the carved face lies on top.
        float r = size * 0.3f;
        canvas.Fill(
            RoundRect({base.x - r * 0.12f, base.y - r * 1.9f}, {base.x + r * 0.12f, base.y - r * 0.8f}, r * 0.05f),
            accent);
        for (float dx : {-0.5f, 0.5f, 0.0f})
          canvas.Fill(Ellipse({base.x + dx * r, base.y - r}, r * 0.7f, r), dx == 0.0f ? Shade(prop, 1.1f) : prop);
        canvas.Fill(Polygon({{base.x - r * 0.45f, base.y - r * 1.2f},
                             {base.x - r * 0.25f, base.y - r * 1.45f},
                             {base.x - r * 0.05f, base.y - r * 1.2f}}),
                    Rgb(0xFFE070));
        canvas.Fill(Polygon({{base.x + r * 0.05f, base.y - r * 1.2f},
                             {base.x + r * 0.25f, base.y - r * 1.45f},
                             {base.x + r * 0.45f, base.y - r * 1.2f}}),
                    Rgb(0xFFE070));
        canvas.Fill(Polyline({{base.x - r * 0.4f, base.y - r * 0.7f},
                              {base.x - r * 0.2f, base.y - r * 0.55f},
                              {base.x, base.y - r * 0.7f},
                              {base.x + r * 0.2f, base.y - r * 0.55f},
                              {base.x + r * 0.4f, base.y - r * 0.7f}},
                             r * 0.1f),
                    Rgb(0xFFE070));
        break;
      }
      case Scenery::Candy: {
        canvas.Fill(Polyline({base, {base.x, base.y - size}}, unit * 8.0f), Rgb(0xFFFFFF));
        Shape candy = Circle({base.x, base.y - size}, size * 0.4f);
        // The hues are 300, 420 and 540 degrees, so the three sweets differ by a third of the
        // colour wheel each.
        canvas.Fill(candy, Hsv(static_cast<float>(i) * 120.0f + 300.0f, 0.5f, 1.0f));
        DrawStripes(canvas, candy, WithAlpha(accent, 0.8f), size * 0.2f, 0.6f);
        break;
      }
      // The city's buildings are part of the far scenery, so nothing stands in front of them.
      case Scenery::City:
        break;
    }
  }
}

// Sky, far scenery, ground and props are painted in this order and share one Pick, so one more
// draw in an early step moves everything after it. The layout follows the canvas: at a height of
// 1000 the horizon is at 620 and the ground at about 700. An icon and a background given the same
// seed therefore show the same kind of scene.
void DrawScenery(Canvas& canvas, const ThemeLook& look, std::uint32_t seed) {
  Pick pick{seed};
  float w = static_cast<float>(canvas.Width());
  float h = static_cast<float>(canvas.Height());
  float horizon = h * 0.62f;
  DrawSky(canvas, look, pick);
  DrawFarScenery(canvas, look, horizon, pick);
  float phase = pick.Range(0.0f, 6.0f);
  Color near = Rgb(look.near);
  float ground = horizon + h * 0.08f;
  // The ground covers everything below it, which is why buildings and sea can simply run down past
  // it.
  canvas.FillBelow([=](float x) { return ground + h * 0.025f * Wave(x, w, phase, 0.8f); },
                   VerticalGradient(Shade(near, 1.08f), Shade(near, 0.8f), ground, h));
  DrawProps(canvas, look, ground, pick);
}

// The sky the tower climbs into, above the scene: it starts in the scene's own top colour and
// deepens towards space, clouds thinning out and stars coming out on the way up.
void DrawHighSky(Canvas& canvas, const ThemeLook& look, float height, std::uint32_t seed) {
  // Changing the seed gives the high sky a sequence of its own, although it is called with the
  // same hash as the scene below.
  Pick pick{seed ^ 0x5a17u};
  float w = static_cast<float>(canvas.Width());
  Color low = Rgb(look.skyTop);
  Color high = look.night ? Mix(low, Rgb(0x04040E), 0.75f) : Mix(low, Rgb(0x141C52), 0.85f);
  Color space = Mix(high, Rgb(0x020208), 0.6f);
  auto skyAt = [=](float y) {
    float up = std::clamp(1.0f - y / height, 0.0f, 1.0f);  // 0 at the scene, 1 at the top
    // Two gradients that meet at 0.6: at 0.3 the colour is halfway from low to high, at 0.8
    // halfway from high to space. Below the given height the clamp leaves the plain low colour.
    return up < 0.6f ? Mix(low, high, up / 0.6f) : Mix(high, space, (up - 0.6f) / 0.4f);
  };
  canvas.FillAll(Paint([=](Point p) { return skyAt(p.y); }));
  for (int i = 0; i < 220; ++i) {
    float up = std::sqrt(pick.Unit());  // more stars higher up
    float y = height * (1.0f - up);
    // By day stars begin at 35% of the way up and reach full strength near the top, at 0.35 +
    // 0.625 = 0.975; at night they do so from 0.625 on. The last factor varies their brightness.
    float alpha = std::clamp((up - (look.night ? 0.0f : 0.35f)) * 1.6f, 0.0f, 1.0f) * pick.Range(0.5f, 1.0f);
    // Stars too faint to see are skipped before their place and size are drawn, so they use up
    // fewer numbers of the sequence.
    if (alpha <= 0.05f) continue;
    canvas.Fill(Circle({w * pick.Unit(), y}, pick.Range(0.8f, 2.4f)), Rgb(0xFFFFFF, alpha));
  }
  int clouds = look.night ? 5 : 12;
  for (int i = 0; i < clouds; ++i) {
    float up = pick.Range(0.02f, 0.55f);
    Point at{w * pick.Range(0.0f, 1.0f), height * (1.0f - up)};
    // Higher clouds are smaller: at 0.55 of the way up only about two thirds of the drawn size is
    // left.
    float size = w * pick.Range(0.05f, 0.09f) * (1.0f - up * 0.6f);
    // Opaque, faded towards the sky behind, so the puffs do not show through each other.
    Color puff = Mix(skyAt(at.y), Rgb(look.night ? 0x8A8AB0 : 0xF6FBFF), (look.night ? 0.35f : 0.9f) * (1.0f - up));
    for (float dx : {-1.0f, 0.0f, 1.0f, 2.0f}) {
      canvas.Fill(Circle({at.x + dx * size, at.y - (dx == 0.0f || dx == 1.0f ? size * 0.45f : 0.0f)}, size), puff);
    }
  }
  Point planet{w * pick.Range(0.2f, 0.8f), height * pick.Range(0.06f, 0.14f)};
  float radius = w * 0.07f;
  Color body = Hsv(pick.Range(0.0f, 360.0f), 0.35f, 0.85f);
  std::vector<Point> ring = EllipsePoints(planet, radius * 1.8f, radius * 0.4f, -0.25f, 48);
  // A polyline does not close by itself, so the first point is repeated at the end.
  ring.push_back(ring.front());
  Color ringColour = WithAlpha(Shade(body, 1.3f), 0.8f);
  canvas.Fill(Circle(planet, radius * 1.5f), WithAlpha(body, 0.12f));
  // The full ring goes behind the planet, the planet then covers its middle, and only the lower
  // part is painted once more.
  canvas.Fill(Polyline(ring, radius * 0.12f), ringColour);
  canvas.Fill(Circle(planet, radius), body);
  // The near half of the ring passes in front of the planet.
  canvas.Fill(Polyline(ring, radius * 0.12f), ringColour,
              RoundRect({planet.x - radius * 2.0f, planet.y + radius * 0.1f},
                        {planet.x + radius * 2.0f, planet.y + radius}, 0.0f));
}

// ---------------------------------------------------------------------------------------
// Fountains: a stone basin and bowl with a capybara statue, water in the theme's colours.

void DrawFountainPicture(Canvas& canvas, const ThemeLook& look) {
  // The coordinates below are fixed for the fountain's canvas and do not scale like those of the
  // scenery. The theme lends its far colour to the stone and its sky to the water.
  Color stone = Mix(Rgb(0xC8C4BC), Rgb(look.far), 0.25f);
  Color water = Mix(Rgb(0x7FD3F7), Rgb(look.skyTop), 0.3f);
  Color outline = Outline(stone);
  canvas.Fill(Ellipse({128.0f, 362.0f}, 116.0f, 14.0f), Rgb(0x000000, 0.2f));
  FillOutlined(canvas, RoundRect({22.0f, 290.0f}, {234.0f, 360.0f}, 16.0f),
               VerticalGradient(stone, Shade(stone, 0.75f), 290.0f, 360.0f), outline, 4.0f);
  // The band in the theme's prop colour is cut to the basin, so it keeps within its rounded
  // corners.
  canvas.Fill(RoundRect({22.0f, 318.0f}, {234.0f, 334.0f}, 0.0f), Rgb(look.prop),
              RoundRect({22.0f, 290.0f}, {234.0f, 360.0f}, 16.0f));
  FillOutlined(canvas, Ellipse({128.0f, 292.0f}, 110.0f, 22.0f), Shade(stone, 1.1f), outline, 4.0f);
  canvas.Fill(Ellipse({128.0f, 293.0f}, 94.0f, 14.0f), water);
  FillOutlined(canvas, RoundRect({110.0f, 196.0f}, {146.0f, 292.0f}, 6.0f),
               VerticalGradient(stone, Shade(stone, 0.8f), 196.0f, 292.0f), outline, 4.0f);

  Shape bowlRim = Ellipse({128.0f, 196.0f}, 66.0f, 11.0f);
  // The lower half of a circle, with its flat top at y 196. The rim and the water are ellipses at
  // the same height and hide that straight edge.
  Shape bowl = Polygon(ArcPoints({128.0f, 196.0f}, 66.0f, 0.0f, kPi, 24));
  FillOutlined(canvas, bowl, Shade(stone, 0.9f), outline, 4.0f);
  FillOutlined(canvas, bowlRim, Shade(stone, 1.1f), outline, 4.0f);
  canvas.Fill(Ellipse({128.0f, 197.0f}, 56.0f, 6.0f), water);

  // The jet rises behind the statue and falls into the upper bowl; the bowl overflows.
  Color jet = WithAlpha(water, 0.8f);
  canvas.Fill(Polyline({{128.0f, 150.0f}, {128.0f, 40.0f}}, 9.0f), jet);
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Point> arc;
    // The bound is a little above 1 because adding 0.05 repeatedly is not exact, and the last
    // point must not be lost. The curve starts at y 40, rises by about 1 and falls to 40 - 26 +
    // 182 = 196, the height of the bowl's rim.
    for (float t = 0.0f; t <= 1.001f; t += 0.05f)
      arc.push_back({128.0f + side * 62.0f * t, 40.0f - 26.0f * t + 182.0f * t * t});
    canvas.Fill(Polyline(arc, 6.0f), jet);
  }
  CapybaraLook statue;
  statue.fur = stone;
  statue.accent = Shade(stone, 0.8f);
  statue.snout = Shade(stone, 1.2f);
  // Shrinks the head to 42% and places it so that its lower edge, (128, 220) in head units, lands
  // on (128, 188), just above the bowl's rim.
  canvas.SetTransform({128.0f - 128.0f * 0.42f, 188.0f - 220.0f * 0.42f}, 0.42f);
  DrawCapybaraHead(canvas, statue);
  // Without this reset the water that follows would be shrunk and moved as well.
  canvas.SetTransform({0.0f, 0.0f}, 1.0f);
  for (float side : {-1.0f, 1.0f}) {
    canvas.Fill(Polyline({{128.0f + side * 62.0f, 198.0f},
                          {128.0f + side * 80.0f, 212.0f},
                          {128.0f + side * 90.0f, 240.0f},
                          {128.0f + side * 92.0f, 286.0f}},
                         7.0f),
                jet);
  }
  // A fixed seed, so the drops lie in the same places for every theme.
  Pick drops{HashName("drops")};
  for (int i = 0; i < 10; ++i)
    canvas.Fill(Circle({drops.Range(20.0f, 236.0f), drops.Range(262.0f, 290.0f)}, drops.Range(2.0f, 4.0f)), jet);
}

// ---------------------------------------------------------------------------------------
// The unknown country's flag; the countries' own come from Debian's flag pictures.

void DrawFlagFrame(Canvas& canvas) {
  const float w = static_cast<float>(kFlagWidth);
  const float h = static_cast<float>(kFlagHeight);
  // Inset by half a unit so that the line runs along the middle of the outermost pixels. The fifth
  // point repeats the first to close the frame.
  canvas.Fill(Polyline({{0.5f, 0.5f}, {w - 0.5f, 0.5f}, {w - 0.5f, h - 0.5f}, {0.5f, h - 0.5f}, {0.5f, 0.5f}}, 1.5f),
              Rgb(0x000000, 0.35f));
}

// ---------------------------------------------------------------------------------------
// Furniture: the piece depends on its place in the floor's list, the colours on the id.

enum class Furniture { Sofa, Lamp, Table, Plant, Bookshelf, Bed, Television, Clock, Armchair, Rug };
// Must match the number of values in Furniture, since DrawFurnitureIcon casts a remainder by this
// number to one of them.
constexpr int kFurnitureCount = 10;

// The seed is used only by the bookshelf; the other pieces depend on the two colours alone, and
// where they are made of wood or metal not even on those. All pieces share the same shadow, so
// each should stand near y 226.
void DrawFurniture(Canvas& canvas, Furniture piece, Color main, Color second, std::uint32_t seed) {
  Color wood = Rgb(0xA8743F);
  Color outline = Outline(main);
  DropShadow(canvas, {128.0f, 226.0f}, 100.0f);
  switch (piece) {
    case Furniture::Sofa:
      // Back first, then the seat, then the cushion, each covering the lower edge of the one
      // before.
      FillOutlined(canvas, RoundRect({40.0f, 70.0f}, {216.0f, 170.0f}, 24.0f), Shade(main, 0.9f), outline);
      FillOutlined(canvas, RoundRect({20.0f, 130.0f}, {236.0f, 210.0f}, 20.0f), main, outline);
      FillOutlined(canvas, RoundRect({56.0f, 126.0f}, {200.0f, 160.0f}, 14.0f), Shade(main, 1.15f), outline, 3.0f);
      for (float x : {36.0f, 212.0f}) canvas.Fill(RoundRect({x, 206.0f}, {x + 8.0f, 224.0f}, 2.0f), wood);
      break;
    case Furniture::Lamp:
      FillOutlined(canvas, Polygon({{84.0f, 110.0f}, {100.0f, 30.0f}, {156.0f, 30.0f}, {172.0f, 110.0f}}), main,
                   outline);
      canvas.Fill(Polyline({{128.0f, 110.0f}, {128.0f, 214.0f}}, 8.0f), Rgb(0x505058));
      FillOutlined(canvas, Ellipse({128.0f, 216.0f}, 44.0f, 10.0f), Rgb(0x505058), Outline(Rgb(0x505058)), 3.0f);
      canvas.Fill(Ellipse({128.0f, 120.0f}, 60.0f, 14.0f), Rgb(0xFFF4A0, 0.5f));
      break;
    case Furniture::Table:
      // The legs reach up behind the table top, which is drawn over their upper ends.
      for (float x : {50.0f, 196.0f})
        FillOutlined(canvas, RoundRect({x, 110.0f}, {x + 12.0f, 220.0f}, 3.0f), Shade(wood, 0.85f), Outline(wood),
                     4.0f);
      FillOutlined(canvas, RoundRect({26.0f, 96.0f}, {230.0f, 122.0f}, 8.0f), wood, Outline(wood));
      FillOutlined(canvas, RoundRect({98.0f, 60.0f}, {132.0f, 96.0f}, 6.0f), main, outline, 4.0f);
      canvas.Fill(Ring({138.0f, 76.0f}, 9.0f, 5.0f), main);
      FillOutlined(canvas, Circle({176.0f, 80.0f}, 16.0f), second, Outline(second), 4.0f);
      break;
    case Furniture::Plant: {
      Color green = Rgb(0x4FAE4A);
      for (int i = 0; i < 5; ++i) {
        // The leaves fan out from straight up, which is i = 2, in steps of 0.45 radians. The turn
        // of angle + pi / 2 points the long axis of each leaf away from the pot, and the pot then
        // covers their lower ends.
        float angle = -kPi * 0.5f + (static_cast<float>(i) - 2.0f) * 0.45f;
        FillOutlined(canvas,
                     Polygon(EllipsePoints({128.0f + std::cos(angle) * 50.0f, 120.0f + std::sin(angle) * 60.0f}, 16.0f,
                                           46.0f, angle + kPi * 0.5f, 24)),
                     Shade(green, 0.9f + 0.05f * static_cast<float>(i)), Outline(green), 4.0f);
      }
      FillOutlined(canvas, Polygon({{76.0f, 140.0f}, {180.0f, 140.0f}, {164.0f, 222.0f}, {92.0f, 222.0f}}), main,
                   outline);
      canvas.Fill(RoundRect({70.0f, 134.0f}, {186.0f, 152.0f}, 4.0f), Shade(main, 0.85f));
      break;
    }
    case Furniture::Bookshelf: {
      FillOutlined(canvas, RoundRect({50.0f, 26.0f}, {206.0f, 224.0f}, 6.0f), wood, Outline(wood));
      Pick pick{seed};
      for (float shelf : {36.0f, 102.0f, 168.0f}) {
        canvas.Fill(RoundRect({60.0f, shelf}, {196.0f, shelf + 52.0f}, 2.0f), Shade(wood, 0.55f));
        // Eight books to a shelf, 12 wide with gaps of 4. Their tops vary by 4 to 16 units below
        // the shelf's upper edge, while all of them end at its floor, so they are 36 to 48 high.
        for (float x = 64.0f; x < 186.0f; x += 16.0f) {
          float top = shelf + pick.Range(4.0f, 16.0f);
          canvas.Fill(RoundRect({x, top}, {x + 12.0f, shelf + 52.0f}, 2.0f), pick.Below(2) ? main : second);
        }
      }
      break;
    }
    case Furniture::Bed:
      FillOutlined(canvas, RoundRect({24.0f, 70.0f}, {60.0f, 220.0f}, 8.0f), wood, Outline(wood));
      FillOutlined(canvas, RoundRect({40.0f, 130.0f}, {232.0f, 200.0f}, 12.0f), Rgb(0xF4F4F8), Outline(Rgb(0xC8C8D0)));
      FillOutlined(canvas, RoundRect({104.0f, 120.0f}, {236.0f, 196.0f}, 14.0f), main, outline);
      FillOutlined(canvas, RoundRect({58.0f, 110.0f}, {104.0f, 140.0f}, 12.0f), Rgb(0xFFFFFF), Outline(Rgb(0xC8C8D0)),
                   3.0f);
      DrawDots(canvas, RoundRect({104.0f, 120.0f}, {236.0f, 196.0f}, 14.0f), second, 26.0f, 5.0f);
      break;
    case Furniture::Television:
      FillOutlined(canvas, RoundRect({84.0f, 180.0f}, {172.0f, 222.0f}, 8.0f), wood, Outline(wood));
      FillOutlined(canvas, RoundRect({28.0f, 50.0f}, {228.0f, 180.0f}, 12.0f), Rgb(0x2A2A34), Outline(Rgb(0x2A2A34)));
      canvas.Fill(RoundRect({40.0f, 62.0f}, {216.0f, 168.0f}, 6.0f),
                  VerticalGradient(Shade(main, 1.2f), second, 62.0f, 168.0f));
      canvas.Fill(Polyline({{100.0f, 50.0f}, {76.0f, 18.0f}}, 4.0f), Rgb(0x2A2A34));
      canvas.Fill(Polyline({{156.0f, 50.0f}, {180.0f, 18.0f}}, 4.0f), Rgb(0x2A2A34));
      break;
    case Furniture::Clock:
      FillOutlined(canvas, Circle({128.0f, 124.0f}, 96.0f), main, outline);
      canvas.Fill(Circle({128.0f, 124.0f}, 78.0f), Rgb(0xFFFDF4));
      for (int i = 0; i < 12; ++i) {
        float angle = kPi * 2.0f * static_cast<float>(i) / 12.0f;
        // Every third mark is larger, which sets off the quarters of the dial.
        canvas.Fill(
            Circle({128.0f + std::cos(angle) * 64.0f, 124.0f + std::sin(angle) * 64.0f}, i % 3 == 0 ? 6.0f : 3.0f),
            Rgb(0x3A3A44));
      }
      canvas.Fill(Polyline({{128.0f, 124.0f}, {128.0f, 74.0f}}, 7.0f), Rgb(0x2A2A34));
      canvas.Fill(Polyline({{128.0f, 124.0f}, {166.0f, 140.0f}}, 7.0f), Rgb(0x2A2A34));
      canvas.Fill(Circle({128.0f, 124.0f}, 8.0f), second);
      break;
    case Furniture::Armchair:
      FillOutlined(canvas, RoundRect({62.0f, 50.0f}, {194.0f, 170.0f}, 30.0f), Shade(main, 0.9f), outline);
      FillOutlined(canvas, RoundRect({40.0f, 130.0f}, {216.0f, 206.0f}, 18.0f), main, outline);
      for (float x : {32.0f, 184.0f})
        FillOutlined(canvas, RoundRect({x, 110.0f}, {x + 40.0f, 206.0f}, 18.0f), Shade(main, 0.85f), outline);
      // Cut to the upper part of the back, down to y 126, so the stripes keep off the seat, which
      // begins at 130.
      DrawStripes(canvas, RoundRect({62.0f, 50.0f}, {194.0f, 126.0f}, 30.0f), WithAlpha(second, 0.7f), 22.0f, 0.0f);
      break;
    case Furniture::Rug: {
      Shape rug = Ellipse({128.0f, 150.0f}, 116.0f, 62.0f);
      FillOutlined(canvas, rug, main, outline);
      Shape inner = Ellipse({128.0f, 150.0f}, 90.0f, 44.0f);
      canvas.Fill(inner, second);
      DrawChecks(canvas, inner, WithAlpha(main, 0.5f), 18.0f);
      break;
    }
  }
}

}  // namespace

// The type number of the item is cast to its kind, and a number without a case here gets the gift
// box, so an unknown item still has an icon. The theme case is the only one that is scaled to the
// canvas; the others use fixed icon units.
Canvas DrawItemIcon(const ItemArt& item) {
  Canvas canvas(kIconSize, kIconSize);
  switch (static_cast<ItemKind>(item.type)) {
    case ItemKind::Gold:
      DrawCoin(canvas);
      break;
    case ItemKind::CapybaraSkin:
      DrawCapybaraHead(canvas, CapybaraLookOf(item));
      break;
    case ItemKind::BlockSkin:
      DrawTofuBlock(canvas, TofuLookOf(item));
      break;
    case ItemKind::Accessory:
      DrawAccessoryIcon(canvas, item);
      break;
    case ItemKind::Theme: {
      DrawScenery(canvas, ThemeLookOf(item), HashName(item.name));
      Shape frame = RoundRect({6.0f, 6.0f}, {250.0f, 250.0f}, 40.0f);
      // The picture is cut to the rounded frame before the border is drawn, so the border itself
      // is not cut.
      canvas.Mask(frame);
      // The border is the set of points whose distance to the frame's edge is between -8 and 0:
      // adding 4, taking the absolute value and subtracting 4 gives zero at both. It lies fully
      // inside the frame, so the frame's own box is large enough.
      canvas.Fill(Shape{frame.min, frame.max, [frame](Point p) { return std::fabs(frame.distance(p) + 4.0f) - 4.0f; }},
                  Rgb(0xFFFFFF, 0.9f));
      break;
    }
    case ItemKind::Tool:
      DrawToolIcon(canvas, item);
      break;
    default:
      DrawGiftBox(canvas, item);
      break;
  }
  return canvas;
}

// The scene is painted on a canvas of its own, because DrawScenery lays itself out by the canvas
// size and would stretch over the full height. It is then copied to the bottom of the tall
// picture. The high sky ends in the scene's top colour, so the two meet without a visible seam.
Canvas DrawThemeBackground(const ItemArt& theme) {
  ThemeLook look = ThemeLookOf(theme);
  Canvas scene(kThemeWidth, kThemeSceneHeight);
  DrawScenery(scene, look, HashName(theme.name));
  Canvas canvas(kThemeWidth, kThemeHeight);
  constexpr float kSkyHeight = static_cast<float>(kThemeHeight - kThemeSceneHeight);
  DrawHighSky(canvas, look, kSkyHeight, HashName(theme.name));
  canvas.Fill(RoundRect({0.0f, kSkyHeight}, {static_cast<float>(kThemeWidth), static_cast<float>(kThemeHeight)}, 0.0f),
              Paint([&scene](Point p) {
                int x = std::clamp(static_cast<int>(p.x), 0, scene.Width() - 1);
                // Moves the point up by the sky's height: 10.5 units below the seam becomes row 10
                // of the scene. The clamps keep points on the edge from reaching outside it.
                int y = std::clamp(static_cast<int>(p.y - kSkyHeight), 0, scene.Height() - 1);
                return scene.PixelAt(x, y);
              }));
  return canvas;
}

// Uses the same look as the theme's background, so the fountain matches its colours.
Canvas DrawFountain(const ItemArt& theme) {
  Canvas canvas(kFountainWidth, kFountainHeight);
  DrawFountainPicture(canvas, ThemeLookOf(theme));
  return canvas;
}

Canvas DrawUnknownFlag() {
  Canvas canvas(kFlagWidth, kFlagHeight);
  canvas.FillAll(Rgb(0xB4B4BA));
  Color mark = Rgb(0x5A5A64);
  // Draws a question mark: three quarters of a circle from the left over the top and round to the
  // bottom at (48, 35), then a short stroke down to 42 and a dot below it.
  std::vector<Point> hook = ArcPoints({48.0f, 24.0f}, 11.0f, kPi, kPi * 2.5f, 18);
  hook.push_back({48.0f, 42.0f});
  canvas.Fill(Polyline(hook, 6.0f), mark);
  canvas.Fill(Circle({48.0f, 52.0f}, 4.0f), mark);
  DrawFlagFrame(canvas);
  return canvas;
}

// Expects an id of zero or more; a negative one could give a negative piece. The last digit is the
// place in the list and the rest moves the start by four pieces: id 13 gives 3 + 4 = 7, the Clock,
// and id 23 gives 3 + 8 = 11, so 1, the Lamp. The colours come from a hash of the id.
Canvas DrawFurnitureIcon(int id) {
  Canvas canvas(kIconSize, kIconSize);
  Pick pick{HashName(std::to_string(id))};
  // Neighbouring floors start their lists at different pieces.
  int piece = ((id % 10) + 4 * (id / 10)) % kFurnitureCount;
  float hue = pick.Range(0.0f, 360.0f);
  DrawFurniture(canvas, static_cast<Furniture>(piece), Hsv(hue, 0.55f, 0.85f), Hsv(hue + 160.0f, 0.45f, 0.95f),
                pick.Next());
  return canvas;
}

Canvas DrawAppIcon() {
  Canvas canvas(kAppIconSize, kAppIconSize);
  // The head is drawn in icon units, so the scale is the ratio of the two sizes.
  canvas.SetTransform({0.0f, 0.0f}, static_cast<float>(kAppIconSize) / static_cast<float>(kIconSize));
  // Number 1 becomes variant 0: no pattern, dot eyes, tiny ears and a blush. The display name
  // brings in the classic colours from the table.
  DrawCapybaraHead(canvas, CapybaraLookOf({"cat_1", 1, "Classic"}));
  return canvas;
}

}  // namespace art
