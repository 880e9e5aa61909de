#include "foundation/MachineDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/FigureCanvas.h"
#include "engine/FigurePose.h"
#include "foundation/FigureArt.h"

using engine::Clamp01;
using engine::Color;
using engine::FigureCanvas;
using engine::FigurePose;
using engine::kDegreesToRadians;
using engine::Lerp;
using engine::Vec2;
using figure_art::Darker;
using figure_art::Hex;
using figure_art::kTau;
using figure_art::kWhite;
using figure_art::Lighter;
using figure_art::WithAlpha;

namespace {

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

}  // namespace

void MachineDrawing::Paint(FigureCanvas& canvas, const FigurePose& pose) {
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
