/*
 * Turns linear progress into eased progress with closed formulas that share no state. ApplyEase
 * picks the formula and passes t on unclamped. The in-out curves run the in shape over the first
 * half and the out shape over the second, meeting at 0.5.
 */
#include "engine/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;

float InPower(float t, int power) { return std::pow(t, static_cast<float>(power)); }
float OutPower(float t, int power) { return 1.0f - std::pow(1.0f - t, static_cast<float>(power)); }
// The leading factor makes the first half end at 0.5: for power 3, 4 * 0.5^3 = 0.5. The halves
// mirror each other, so t 0.25 gives 0.0625 and t 0.75 gives 0.9375.
float InOutPower(float t, int power) {
  if (t < 0.5f) return std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power));
  return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(power)) / 2.0f;
}

float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The power alone gives 1/1024 at t = 0, so the start is pinned to an exact 0; OutExpo pins its
// end for the same reason.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
float InOutExpo(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
}

// Past t = 1 the root's operand turns negative and the result is NaN.
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float OutCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
float InOutCirc(float t) {
  if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f;
  float u = -2.0f * t + 2.0f;
  return (std::sqrt(1.0f - u * u) + 1.0f) / 2.0f;
}

// The curve dips to about -0.1 near t = 0.42 before it climbs to 1.
float InBack(float t) { return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t; }
float OutBack(float t) {
  float u = t - 1.0f;
  return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
}
float InOutBack(float t) {
  constexpr float c = kBackInOutOvershoot;
  if (t < 0.5f) return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
  float u = 2.0f * t - 2.0f;
  return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
}

// A sine whose swing doubles with each tenth of t. At t = 1 the formula itself reaches 1, but at t
// = 0 it leaves about -0.0005, which the guard replaces with 0.
float InElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod);
}
float OutElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElasticPeriod) + 1.0f;
}
float InOutElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  float wave = std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod);
  if (t < 0.5f) return -(std::pow(2.0f, 20.0f * t - 10.0f) * wave) / 2.0f;
  return std::pow(2.0f, -20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return OutExpo(t);
    case Ease::InOutExpo:
      return InOutExpo(t);
    case Ease::InCirc:
      return InCirc(t);
    case Ease::OutCirc:
      return OutCirc(t);
    case Ease::InOutCirc:
      return InOutCirc(t);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return OutBack(t);
    case Ease::InOutBack:
      return InOutBack(t);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBounce:
      // The out bounce run backwards and turned over, so t = 0 gives 1 - OutBounce(1) = 0.
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // At t = 0.25 this uses OutBounce(0.5), about 0.766, and gives about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value that is none of the enumerators, such as one cast from a number;
  // progress then stays linear.
  return t;
}

}  // namespace engine
