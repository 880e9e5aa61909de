#include "engine/FigurePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/FigureCanvas.h"
#include "engine/FigurePose.h"
#include "engine/WornItemPainter.h"

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;

constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

Color Darker(Color color, float factor) { return {color.r * factor, color.g * factor, color.b * factor, color.a}; }
Color Lighter(Color color, float amount) { return Lerp(color, Color{1.0f, 1.0f, 1.0f, color.a}, amount); }
Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, color.a * alpha}; }

constexpr Color kInk = Hex(0x2b1d16);
constexpr Color kWhite = Hex(0xffffff);
constexpr Color kBlush = Hex(0xff8fa3, 0.7f);

// ---- capybara ----------------------------------------------------------------------

constexpr std::array<std::uint32_t, 13> kFur{0xa0693c, 0xe0a33a, 0x6b4a34, 0xf2ede4, 0x8a5a44, 0xf0a08a, 0x8fd1b0,
                                             0xc06090, 0xf5c542, 0x5a7fc0, 0x5a5a66, 0xd9534f, 0x9b7fd1};
constexpr std::array<std::uint32_t, 13> kMarking{0x6e4526, 0xffffff, 0xe8c9a0, 0x9a8a7a, 0xf2d0a0, 0xffffff, 0x2f7f5f,
                                                 0xffd1e8, 0x8a5a1a, 0xffffff, 0xd0d0d8, 0xffe0a0, 0xf5e0ff};

struct CapybaraLook {
  Color fur;
  Color marking;
  int pattern;  // 0 plain, 1 spots, 2 stripes
};

CapybaraLook CapybaraLookOf(std::string_view skin) {
  int index = FigurePainter::SkinNumber(skin) - 1;
  if (index < 0) index = 0;
  return {Hex(kFur[static_cast<std::size_t>(index) % kFur.size()]),
          Hex(kMarking[static_cast<std::size_t>(index) % kMarking.size()]),
          (index / static_cast<int>(kFur.size())) % 3};
}

void PaintCapybaraBody(FigureCanvas& canvas, std::string_view skin, const FigurePose& pose) {
  CapybaraLook look = CapybaraLookOf(skin);
  Color leg = Darker(look.fur, 0.72f);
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

// ---- tofu blocks ----------------------------------------------------------------------

struct TofuLook {
  Color body;
  Color accent;
  int pattern;  // 0 plain, 1 sprinkles, 2 band, 3 stars, 4 stripes, 5 waves, 6 frost
};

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
  int index = FigurePainter::SkinNumber(skin) - 1;
  if (index < 0) index = 0;
  return looks[static_cast<std::size_t>(index) % looks.size()];
}

void PaintTofuPattern(FigureCanvas& canvas, const TofuLook& look, float half) {
  switch (look.pattern) {
    case 1:
      for (int dot = 0; dot < 7; ++dot) {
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
  canvas.Ellipse({-0.045f, 0.36f}, {0.05f, 0.045f}, kWhite);
  canvas.Ellipse({0.045f, 0.36f}, {0.05f, 0.045f}, kWhite);
}

void PaintWing(FigureCanvas& canvas, Vec2 root, float side, float flap) {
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

void PaintTofu(FigureCanvas& canvas, std::string_view skin, float aspect, float time) {
  float half = aspect * 0.5f;
  bool gift = skin == "boost_gift";
  bool fly = skin == "boost_fly";
  bool shield = skin == "boost_shield";
  TofuLook look = gift     ? TofuLook{Hex(0xfff0f4), Hex(0xe63950), 0}
                  : fly    ? TofuLook{Hex(0xfffdf6), Hex(0x90caf9), 0}
                  : shield ? TofuLook{Hex(0xf2f8ff), Hex(0x3f7fe0), 0}
                           : TofuLookOf(skin);
  if (fly) {
    float flap = std::sin(time * 10.0f);
    PaintWing(canvas, {-half * 0.85f, 0.5f}, -1.0f, flap);
    PaintWing(canvas, {half * 0.85f, 0.5f}, 1.0f, flap);
  }
  canvas.RoundRect({0.0f, 0.41f}, {half * 2.0f, 0.82f}, 0.12f, Darker(look.body, 0.86f));
  canvas.RoundRect({0.0f, 0.43f}, {half * 1.94f, 0.78f}, 0.11f, look.body);
  canvas.Polygon({{-half * 0.9f, 0.8f}, {half * 0.9f, 0.8f}, {half * 0.8f, 0.98f}, {-half * 0.8f, 0.98f}},
                 Lighter(look.body, 0.5f));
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
    emblem(1.0f, look.accent);
    emblem(0.6f, Hex(0xffffff));
  }
}

// ---- effects and pickups ----------------------------------------------------------------

void PaintShield(FigureCanvas& canvas, const FigurePose& pose) {
  Vec2 center{0.0f, 0.5f};
  if (pose.pop > 0.0f) {
    for (int piece = 0; piece < 10; ++piece) {
      float angle = kTau * static_cast<float>(piece) / 10.0f;
      Vec2 direction{std::cos(angle), std::sin(angle)};
      Vec2 at = center + direction * (0.45f + 0.3f * pose.pop);
      canvas.Triangle(at, at + direction * 0.08f + Vec2{-direction.y, direction.x} * 0.06f,
                      at + Vec2{-direction.y, direction.x} * 0.1f, Hex(0x9fd8ff, 0.8f));
    }
    return;
  }
  canvas.Circle(center, 0.5f, Hex(0x7fc8ff, 0.28f));
  canvas.Ring(center, 0.48f, 0.04f, Hex(0x4aa8ff, 0.75f));
  canvas.Ellipse(center + Vec2{-0.2f, 0.22f}, {0.12f, 0.06f}, Hex(0xffffff, 0.7f), 40.0f);
  canvas.Circle(center + Vec2{0.25f, -0.22f}, 0.03f, Hex(0xffffff, 0.6f));
}

void PaintBalloon(FigureCanvas& canvas, float aspect) {
  float radius = std::min(aspect * 0.5f, 0.3f);
  Vec2 center{0.0f, 1.0f - radius * 1.2f};
  canvas.Line({0.0f, 0.0f}, center + Vec2{0.0f, -radius * 1.2f}, 0.012f, Hex(0x666666));
  canvas.Triangle(center + Vec2{0.0f, -radius * 1.15f}, center + Vec2{-0.04f, -radius * 1.3f},
                  center + Vec2{0.04f, -radius * 1.3f}, Hex(0xc62828));
  canvas.Ellipse(center, {radius, radius * 1.2f}, Hex(0xef3b3b));
  canvas.Ellipse(center + Vec2{-radius * 0.4f, radius * 0.45f}, {radius * 0.2f, radius * 0.32f}, Hex(0xffffff, 0.6f),
                 -25.0f);
}

void PaintCoin(FigureCanvas& canvas, const FigurePose& pose) {
  float squeeze = std::max(std::abs(pose.spin), 0.08f);
  Vec2 center{0.0f, 0.5f};
  canvas.Ellipse(center, {0.48f * squeeze, 0.48f}, Hex(0xd99a00));
  canvas.Ellipse(center, {0.4f * squeeze, 0.4f}, Hex(0xffc928));
  canvas.Rect(center, {0.16f * squeeze, 0.16f}, Hex(0xfff1a8), 45.0f);
  canvas.Ellipse(center + Vec2{-0.15f * squeeze, 0.18f}, {0.06f * squeeze, 0.1f}, Hex(0xffffff, 0.6f));
}

// ---- the store's capsule machine ------------------------------------------------------

// What the machine's pose says it is doing. Its animations only move the whole figure, so the
// parts read the motion back from the pose: resting (no motion), waking (a squashing wobble),
// humming (a steady swell) or trading (a sideways shake while the handle turns). Everything
// follows the pose smoothly, so nothing jumps where one animation hands over to the next.
struct MachineMotion {
  float light = 0.0f;   // 0..1 how brightly the lamp is lit
  float hop = 0.0f;     // how far the capsules jump, in figure units
  float swell = 0.0f;   // 0..1 of the idle pulse
  float slosh = 0.0f;   // degrees the capsule heap leans against the shake
  float handle = 0.0f;  // radians the handle has turned
  bool trading = false;
};

// The "shake" motion tilts by kShakeTilt·sin φ and sways by a fraction of sin 2φ; their signs
// and the tilt give φ, three turns per trade.
constexpr float kShakeTilt = 9.0f;
constexpr float kPulseSwell = 0.05f;

MachineMotion MachineMotionOf(const FigurePose& pose) {
  MachineMotion motion;
  float squash = pose.scale.y - pose.scale.x;
  float swell = 0.5f * (pose.scale.x + pose.scale.y) - 1.0f;
  motion.trading = pose.offset.x != 0.0f;
  motion.light =
      Clamp01(std::max({std::abs(swell) / kPulseSwell, std::abs(pose.rotation) / 3.0f, std::abs(squash) / 0.03f}));
  if (motion.trading) {
    float sine = std::clamp(pose.rotation / kShakeTilt, -1.0f, 1.0f);
    float cosine = std::sqrt(1.0f - sine * sine) * (pose.offset.x * sine >= 0.0f ? 1.0f : -1.0f);
    motion.handle = std::atan2(sine, cosine);
    motion.slosh = -pose.rotation * 1.6f;
    motion.hop = 0.035f * std::abs(std::sin(motion.handle * 2.0f));
  } else if (squash != 0.0f) {
    // Stretching up throws the capsules; squashing lets them land.
    motion.hop = std::max(0.0f, squash) * 0.9f;
    motion.slosh = -pose.rotation;
  } else {
    motion.swell = Clamp01(std::abs(swell) / kPulseSwell);
  }
  return motion;
}

constexpr float kCapsuleRadius = 0.056f;
constexpr std::array<std::uint32_t, 5> kCapsuleTone{0xffc93c, 0x4fa3f7, 0x6cc86a, 0xf2618f, 0xa974e0};

// A capsule: its colour below, a clear pale lid above, a seam between.
void PaintCapsule(FigureCanvas& canvas, Vec2 at, float radius, Color tone, float turn) {
  canvas.Circle(at, radius, Darker(tone, 0.8f));
  canvas.Circle(at, radius * 0.88f, tone);
  std::vector<Vec2> lid;
  for (int step = 0; step <= 10; ++step) {
    float angle = turn + kTau * 0.5f * static_cast<float>(step) / 10.0f;
    lid.push_back(at + Vec2{std::cos(angle), std::sin(angle)} * radius * 0.88f);
  }
  canvas.Polygon(lid, Lighter(tone, 0.65f));
  Vec2 across{std::cos(turn), std::sin(turn)};
  canvas.Line(at - across * radius * 0.88f, at + across * radius * 0.88f, radius * 0.16f, Darker(tone, 0.75f));
  canvas.Circle(at + Vec2{-0.35f, 0.45f} * radius, radius * 0.2f, WithAlpha(kWhite, 0.8f));
}

void PaintMachineDome(FigureCanvas& canvas, const MachineMotion& motion, Vec2 centre, float radius) {
  canvas.Circle(centre, radius + 0.018f, Hex(0x9fc4d8));
  canvas.Circle(centre, radius, Hex(0xe4f5ff, 0.9f));
  // The heap of capsules, from the bottom row up; it leans against a shake and jumps when thrown.
  static const std::array<Vec2, 9> kHeap{{{-0.06f, -0.145f},
                                          {0.055f, -0.145f},
                                          {-0.135f, -0.055f},
                                          {-0.025f, -0.055f},
                                          {0.085f, -0.055f},
                                          {-0.085f, 0.035f},
                                          {0.025f, 0.035f},
                                          {0.12f, 0.03f},
                                          {-0.02f, 0.12f}}};
  float lean = motion.slosh * kDegreesToRadians;
  float cosine = std::cos(lean);
  float sine = std::sin(lean);
  for (std::size_t index = 0; index < kHeap.size(); ++index) {
    Vec2 rest = kHeap[index];
    float jump = motion.hop * (0.55f + 0.45f * static_cast<float>((index * 5) % 3) / 2.0f) * (1.0f + rest.y * 3.0f);
    float bob = 0.012f * motion.swell * ((index % 2) ? 1.0f : -1.0f);
    Vec2 at{rest.x * cosine - rest.y * sine, rest.x * sine + rest.y * cosine + jump + bob};
    float room = radius - kCapsuleRadius;  // a thrown capsule stays behind the glass
    float distance = std::sqrt(at.x * at.x + at.y * at.y);
    if (distance > room) at = at * (room / distance);
    float turn = 0.4f * static_cast<float>(index) + motion.handle * ((index % 2) ? 0.5f : -0.5f);
    PaintCapsule(canvas, centre + at, kCapsuleRadius, Hex(kCapsuleTone[index % kCapsuleTone.size()]), turn);
  }
  // Glass over the capsules: a bright rim and the shine of the window.
  canvas.Ring(centre, radius, 0.014f, WithAlpha(kWhite, 0.9f));
  canvas.Ellipse(centre + Vec2{-0.11f, 0.1f}, {0.035f, 0.085f}, WithAlpha(kWhite, 0.7f), -35.0f);
  canvas.Circle(centre + Vec2{-0.035f, 0.175f}, 0.018f, WithAlpha(kWhite, 0.7f));
  if (motion.swell > 0.0f) canvas.Circle(centre, radius, Hex(0xfff4c0, 0.18f * motion.swell));
}

// A lamp on the top: dark while the machine rests, glowing with its motion, blinking while it
// trades.
void PaintMachineLamp(FigureCanvas& canvas, const MachineMotion& motion, Vec2 at) {
  bool blink = motion.trading && std::sin(motion.handle * 2.0f) < 0.0f;
  Color light = Lerp(Hex(0x8a7f78), blink ? Hex(0xff7a3c) : Hex(0xffe066), motion.light);
  if (motion.light > 0.0f) canvas.Circle(at, 0.032f + 0.03f * motion.light, WithAlpha(light, 0.45f * motion.light));
  canvas.Circle(at, 0.032f, light);
  canvas.Circle(at + Vec2{-0.01f, 0.01f}, 0.011f, WithAlpha(kWhite, 0.3f + 0.6f * motion.light));
}

// The turning handle on the front plate: a gold dial with a grip across it.
void PaintMachineHandle(FigureCanvas& canvas, Vec2 at, float turn) {
  constexpr float kRadiansToDegrees = 57.2957795f;
  canvas.Circle(at, 0.088f, Hex(0xb07a16));
  canvas.Circle(at, 0.075f, Hex(0xf6c343));
  canvas.Rect(at, {0.17f, 0.042f}, Hex(0xc8891a), -turn * kRadiansToDegrees);
  canvas.Rect(at, {0.15f, 0.024f}, Hex(0xffe08a), -turn * kRadiansToDegrees);
  canvas.Circle(at, 0.026f, Hex(0xb07a16));
}

void PaintMachine(FigureCanvas& canvas, const FigurePose& pose) {
  MachineMotion motion = MachineMotionOf(pose);
  Color red = Hex(0xe8505b);
  Color deep = Hex(0xb8323e);
  canvas.Ellipse({0.0f, 0.02f}, {0.32f, 0.03f}, Hex(0x000000, 0.16f));
  canvas.RoundRect({0.0f, 0.065f}, {0.64f, 0.11f}, 0.035f, Hex(0x8e2630));
  // The body, its front plate with the handle and coin slot, and the chute below.
  canvas.RoundRect({0.0f, 0.31f}, {0.62f, 0.44f}, 0.07f, deep);
  canvas.RoundRect({0.0f, 0.315f}, {0.58f, 0.41f}, 0.06f, red);
  canvas.RoundRect({-0.23f, 0.33f}, {0.045f, 0.3f}, 0.02f, WithAlpha(kWhite, 0.22f));
  canvas.RoundRect({0.0f, 0.38f}, {0.46f, 0.19f}, 0.045f, Hex(0xfff1da));
  PaintMachineHandle(canvas, {-0.07f, 0.38f}, motion.handle);
  canvas.RoundRect({0.13f, 0.38f}, {0.09f, 0.13f}, 0.025f, Hex(0xc9ccd4));
  canvas.RoundRect({0.13f, 0.38f}, {0.022f, 0.085f}, 0.01f, Hex(0x3a3a44));
  canvas.RoundRect({0.0f, 0.18f}, {0.24f, 0.11f}, 0.035f, Hex(0x5a1a20));
  canvas.RoundRect({0.0f, 0.205f}, {0.2f, 0.045f}, 0.02f, Darker(deep, 0.8f));
  // A gold collar joins the body to the dome; a red cap and the lamp sit on top.
  canvas.RoundRect({0.0f, 0.53f}, {0.42f, 0.05f}, 0.02f, Hex(0xf6c343));
  Vec2 dome{0.0f, 0.73f};
  PaintMachineDome(canvas, motion, dome, 0.215f);
  canvas.RoundRect({0.0f, 0.945f}, {0.15f, 0.04f}, 0.018f, deep);
  PaintMachineLamp(canvas, motion, {0.0f, 0.965f});
}

void PaintHand(FigureCanvas& canvas) {
  Color skin = Hex(0xffe0c2);
  Color edge = Hex(0xc89f80);
  canvas.RoundRect({0.0f, 0.3f}, {0.42f, 0.4f}, 0.14f, edge);
  canvas.RoundRect({0.0f, 0.3f}, {0.38f, 0.36f}, 0.12f, skin);
  canvas.RoundRect({-0.06f, 0.68f}, {0.14f, 0.5f}, 0.07f, edge);
  canvas.RoundRect({-0.06f, 0.68f}, {0.1f, 0.46f}, 0.05f, skin);
}

void PaintUnknown(FigureCanvas& canvas, float aspect) {
  canvas.RoundRect({0.0f, 0.5f}, {aspect * 0.9f, 0.9f}, 0.1f, Hex(0xff00ff, 0.6f));
}

}  // namespace

int FigurePainter::SkinNumber(std::string_view skin) {
  std::size_t digits = skin.size();
  while (digits > 0 && skin[digits - 1] >= '0' && skin[digits - 1] <= '9') --digits;
  if (digits < skin.size() && skin.size() - digits <= 6) {
    int number = 0;
    for (char digit : skin.substr(digits)) number = number * 10 + (digit - '0');
    return number;
  }
  std::uint32_t hash = 2166136261u;
  for (char character : skin) hash = (hash ^ static_cast<unsigned char>(character)) * 16777619u;
  return static_cast<int>(hash % 997u) + 1;
}

bool FigurePainter::CanKeepAsPicture(std::string_view kind, std::string_view skin) {
  return kind != "tool" && kind != "machine" && !(kind == "tofu" && skin == "boost_fly");
}

void FigurePainter::Paint(FigureCanvas& canvas, std::string_view kind, std::string_view skin, const FigurePose& pose,
                          float aspect, float time) {
  if (kind == "capybara") {
    PaintCapybaraBody(canvas, skin, pose);
  } else if (kind == "accessory") {
    WornItemPainter::PaintAccessory(canvas, SkinNumber(skin));
  } else if (kind == "tool") {
    WornItemPainter::PaintTool(canvas, SkinNumber(skin), time);
  } else if (kind == "tofu") {
    PaintTofu(canvas, skin, aspect, time);
  } else if (kind == "shield") {
    PaintShield(canvas, pose);
  } else if (kind == "balloon") {
    PaintBalloon(canvas, aspect);
  } else if (kind == "coin") {
    PaintCoin(canvas, pose);
  } else if (kind == "machine") {
    PaintMachine(canvas, pose);
  } else if (kind == "hand") {
    PaintHand(canvas);
  } else {
    PaintUnknown(canvas, aspect);
  }
}

}  // namespace engine
