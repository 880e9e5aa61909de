#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LogLines.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

// A fresh engine per test, stepped at a fixed 60 frames a second.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void StepFrames(int count) {
    for (int index = 0; index < count; ++index) engine.Step(kFrame);
  }
  void StepSeconds(double seconds) { StepFrames(static_cast<int>(seconds / kFrame + 0.5)); }

  engine::Engine engine;
};
