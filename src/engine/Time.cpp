/*
 * Keeps one file-wide record of frame timing that the static getters read. BeginFrame moves it on
 * once per frame, from real seconds to scaled and unscaled values. Totals are summed in double, so
 * the float getters lose precision only on return.
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  long frameCount = 0;
  int targetFrameRate = -1;
  int idleFrameRate = 0;
  bool inFixedStep = false;
};

TimeState state;

}  // namespace

// During a fixed step this answers with the fixed length, so the same game code works in both
// kinds of update.
float Time::deltaTime() { return state.inFixedStep ? state.fixedDeltaTime : state.deltaTime; }
float Time::unscaledDeltaTime() { return state.unscaledDeltaTime; }
float Time::time() { return static_cast<float>(state.time); }
float Time::unscaledTime() { return static_cast<float>(state.unscaledTime); }
double Time::timeAsDouble() { return state.time; }
double Time::unscaledTimeAsDouble() { return state.unscaledTime; }
float Time::fixedDeltaTime() { return state.fixedDeltaTime; }
float Time::timeScale() { return state.timeScale; }
long Time::frameCount() { return state.frameCount; }
int Time::targetFrameRate() { return state.targetFrameRate; }
int Time::idleFrameRate() { return state.idleFrameRate; }

// A negative scale becomes 0, which stops scaled time while unscaled time and the frame count go
// on.
void Time::SetTimeScale(float scale) { state.timeScale = std::max(0.0f, scale); }
void Time::SetFixedDeltaTime(float seconds) { state.fixedDeltaTime = std::max(0.0001f, seconds); }
void Time::SetTargetFrameRate(int framesPerSecond) { state.targetFrameRate = framesPerSecond; }
void Time::SetIdleFrameRate(int framesPerSecond) { state.idleFrameRate = std::max(0, framesPerSecond); }

void Time::Reset() { state = TimeState{}; }

void Time::BeginFrame(double unscaledSeconds) {
  state.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
  // With timeScale 0.5, a frame of 0.02 s gives a deltaTime of 0.01.
  state.deltaTime = static_cast<float>(unscaledSeconds * state.timeScale);
  state.unscaledTime += unscaledSeconds;
  state.time += unscaledSeconds * state.timeScale;
  state.frameCount += 1;
}

void Time::SetInFixedStep(bool inFixedStep) { state.inFixedStep = inFixedStep; }

}  // namespace engine
