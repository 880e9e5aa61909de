#pragma once

namespace engine {

// Frame timing as game code reads it. The engine's frame loop is the only writer.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float fixedDeltaTime();
  static float timeScale();
  static long frameCount();
  static int targetFrameRate();
  static int idleFrameRate();

  static void SetTimeScale(float scale);
  static void SetFixedDeltaTime(float seconds);
  // -1 means "as fast as the display allows" (the default).
  static void SetTargetFrameRate(int framesPerSecond);
  // The rate a window may drop to once no input has come for a few seconds, for a screen
  // whose motion is only decoration; 0 (the default) keeps the target rate.
  static void SetIdleFrameRate(int framesPerSecond);

  // Engine side.
  static void Reset();
  static void BeginFrame(double unscaledSeconds);
  static void SetInFixedStep(bool inFixedStep);
};

}  // namespace engine
