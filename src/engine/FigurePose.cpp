/*
 * Computes figure poses from formulas instead of stored keyframes. Evaluate finds the motion by
 * name in a table built on first use, turns the time into a fraction u of one pass, and lets the
 * motion's function alter a pose that starts at rest. Of feeds it the timing of a track entry.
 * Nothing is carried from one call to the next, so equal inputs give equal poses.
 */
#include "engine/FigurePose.h"

#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/SkeletonState.h"

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;

// Any whole or half number of cycles is back at 0 when u reaches 1, so motions built on it end at
// rest. One cycle peaks at u = 0.25.
float Wave(float u, float cycles = 1.0f) { return std::sin(u * cycles * kTau); }

// Squash (< 1) then stretch (> 1) around 1, fading out by the end.
void Squash(FigurePose& pose, float amount) { pose.scale = {1.0f + amount * 0.6f, 1.0f - amount}; }

using Motion = std::function<void(FigurePose&, float u, float t)>;

// Each function sets just the fields it moves and leaves the others at their rest values. The
// third argument is the unscaled time in seconds, which none of these motions uses.
const std::unordered_map<std::string, Motion>& Motions() {
  static const std::unordered_map<std::string, Motion> motions{
      {"still", [](FigurePose&, float, float) {}},
      {"bob", [](FigurePose& pose, float u, float) { Squash(pose, 0.035f * Wave(u)); }},
      {"sleep",
       [](FigurePose& pose, float u, float) {
         Squash(pose, 0.05f * Wave(u));
         pose.eyesClosed = true;
       }},
      {"wake",
       [](FigurePose& pose, float u, float) {
         pose.eyesClosed = u < 0.3f;
         // A negative amount stretches: halfway through, -0.12 gives a scale of 0.928 by 1.12.
         Squash(pose, -0.12f * std::sin(u * kTau * 0.5f));
       }},
      {"jump",
       [](FigurePose& pose, float u, float) {
         // A crouch for the first fifth, then a stretch for the rest. Both half sines are 0 at u =
         // 0.2, so they join without a jump; the crouch is deepest at u = 0.1 and the stretch
         // longest at u = 0.6.
         float amount =
             u < 0.2f ? 0.18f * std::sin(u / 0.2f * kTau * 0.5f) : -0.14f * std::sin((u - 0.2f) / 0.8f * kTau * 0.5f);
         Squash(pose, amount);
         pose.stride = u > 0.2f ? 0.6f : 0.0f;
       }},
      {"flip_left",
       [](FigurePose& pose, float u, float) {
         // The turn ends at 360 degrees, which looks the same as 0, so going back to the rest pose
         // shows no jump.
         pose.rotation = 360.0f * u;
         Squash(pose, -0.1f * std::sin(u * kTau * 0.5f));
       }},
      {"flip_right",
       [](FigurePose& pose, float u, float) {
         pose.rotation = -360.0f * u;
         Squash(pose, -0.1f * std::sin(u * kTau * 0.5f));
       }},
      {"land", [](FigurePose& pose, float u, float) { Squash(pose, 0.22f * (1.0f - u) * std::cos(u * kTau * 1.5f)); }},
      {"shake",
       [](FigurePose& pose, float u, float) {
         pose.rotation = 9.0f * Wave(u, 3.0f);
         pose.offset.x = 0.03f * Wave(u, 6.0f);
       }},
      {"fall_left",
       [](FigurePose& pose, float u, float) {
         // The tilt reaches its full 85 degrees at u = 0.625 and stays there, while the offset
         // keeps moving until the end. The drop grows with u squared, like a fall: 0.0875 at half
         // time, 0.35 at the end.
         pose.rotation = 85.0f * std::min(1.0f, u * 1.6f);
         pose.offset = {-0.25f * u, -0.35f * u * u};
         pose.eyesClosed = u > 0.3f;
       }},
      {"fall_right",
       [](FigurePose& pose, float u, float) {
         pose.rotation = -85.0f * std::min(1.0f, u * 1.6f);
         pose.offset = {0.25f * u, -0.35f * u * u};
         pose.eyesClosed = u > 0.3f;
       }},
      {"float",
       [](FigurePose& pose, float u, float) {
         pose.offset.y = 0.04f * Wave(u);
         // The quarter-cycle lead puts the largest tilt where the height crosses zero and levels
         // the figure at the top and bottom of its bob.
         pose.rotation = 4.0f * Wave(u + 0.25f);
         pose.stride = 0.4f * Wave(u, 2.0f);
       }},
      {"lift",
       [](FigurePose& pose, float u, float) {
         // A quarter sine rises to 0.12 and does not come back, so a pass that does not loop
         // leaves the figure lifted.
         pose.offset.y = 0.12f * std::sin(u * kTau * 0.25f);
         pose.stride = 0.5f;
       }},
      {"drop",
       [](FigurePose& pose, float u, float) {
         pose.rotation = 12.0f * Wave(u, 2.0f) * (1.0f - u);
         pose.stride = 0.7f * Wave(u, 3.0f);
       }},
      {"pulse",
       [](FigurePose& pose, float u, float) {
         pose.scale = Vec2{1.0f, 1.0f} * (1.0f + 0.05f * Wave(u));
       }},
      {"pop",
       [](FigurePose& pose, float u, float) {
         pose.pop = u;
         pose.scale = Vec2{1.0f, 1.0f} * (1.0f + 0.5f * u);
         pose.alpha = 1.0f - u;
       }},
      {"settle", [](FigurePose& pose, float u, float) { Squash(pose, 0.1f * (1.0f - u) * std::sin(u * kTau)); }},
      {"wobble",
       [](FigurePose& pose, float u, float) {
         // The factor 1 - u damps the swing, so it dies out by the end of the pass.
         pose.rotation = 7.0f * (1.0f - u) * Wave(u, 2.5f);
         Squash(pose, 0.08f * (1.0f - u) * Wave(u, 2.0f));
       }},
      {"hit",
       [](FigurePose& pose, float u, float) {
         pose.flash = 1.0f - u;
         pose.offset.x = 0.04f * (1.0f - u) * Wave(u, 5.0f);
       }},
      {"combo",
       [](FigurePose& pose, float u, float) {
         pose.glow = 1.0f - u;
         pose.scale = Vec2{1.0f, 1.0f} * (1.0f + 0.15f * std::sin(u * kTau * 0.5f));
       }},
      {"combo_small",
       [](FigurePose& pose, float u, float) {
         pose.glow = 0.6f * (1.0f - u);
         pose.scale = Vec2{1.0f, 1.0f} * (1.0f + 0.07f * std::sin(u * kTau * 0.5f));
       }},
      {"walk",
       [](FigurePose& pose, float u, float) {
         pose.stride = Wave(u, 2.0f);
         // The absolute value lifts the body at both extremes of the leg swing, four times a pass.
         pose.offset.y = 0.02f * std::abs(Wave(u, 2.0f));
       }},
      {"spin", [](FigurePose& pose, float u, float) { pose.spin = std::cos(u * kTau); }},
      {"take",
       [](FigurePose& pose, float u, float) {
         pose.spin = std::cos(u * kTau * 2.0f);
         pose.offset.y = 0.6f * u;
         // Squaring u delays the fade: at half time alpha is still 0.75.
         pose.alpha = 1.0f - u * u;
       }},
      {"press",
       [](FigurePose& pose, float u, float) {
         // Cutting off the negative half of the wave presses during the first half of the pass,
         // deepest at u = 0.25, and rests during the second.
         pose.offset.y = -0.08f * std::max(0.0f, Wave(u));
         pose.scale = Vec2{1.0f, 1.0f} * (1.0f - 0.06f * std::max(0.0f, Wave(u)));
       }},
      {"fade_in", [](FigurePose& pose, float u, float) { pose.alpha = u; }},
  };
  return motions;
}

}  // namespace

FigurePose FigurePose::Evaluate(std::string_view motion, float time, float duration, bool loop) {
  FigurePose pose;
  auto found = Motions().find(std::string(motion));
  // An unknown name gives the rest pose, the same as "still", and logs nothing.
  if (found == Motions().end()) return pose;
  // With a duration of zero or less there is nothing to divide by, so the motion shows its end
  // state at once.
  float u = 1.0f;
  if (duration > 0.0f) {
    // A loop wraps: time 2.5 with duration 2 gives u = 0.25. A single pass holds its last pose
    // once the time is up. The max is needed because fmod keeps the sign of a negative time.
    u = loop ? std::fmod(std::max(time, 0.0f), duration) / duration : Clamp01(time / duration);
  }
  found->second(pose, u, time);
  return pose;
}

FigurePose FigurePose::Of(const TrackEntry* entry, std::string_view motion) {
  if (!entry) return {};
  return Evaluate(motion, entry->time, entry->duration, entry->loop);
}

}  // namespace engine
