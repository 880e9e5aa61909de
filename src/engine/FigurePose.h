#pragma once

#include <string_view>

#include "engine/Math.h"

namespace engine {

struct TrackEntry;

// Where an animation puts the figure at one moment: a move and squash of the whole figure
// (in fractions of its size), a tilt, plus a few knobs the drawing reads (a flash, a pop,
// the stride of the legs, closed eyes).
struct FigurePose {
  Vec2 offset;
  Vec2 scale{1.0f, 1.0f};
  float rotation = 0.0f;  // degrees counter-clockwise
  float alpha = 1.0f;
  float flash = 0.0f;   // 0..1 towards a red hit flash
  float glow = 0.0f;    // 0..1 towards a bright combo glow
  float pop = 0.0f;     // 0..1 how far a breaking figure has burst
  float stride = 0.0f;  // -1..1 leg swing
  float spin = 1.0f;    // horizontal squeeze of a spinning coin (cos of its turn)
  bool eyesClosed = false;

  // The pose of a motion at time seconds into an animation of that duration.
  static FigurePose Evaluate(std::string_view motion, float time, float duration, bool loop);
  static FigurePose Of(const TrackEntry* entry, std::string_view motion);
};

}  // namespace engine
