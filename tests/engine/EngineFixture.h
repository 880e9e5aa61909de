#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Records error lines logged while it lives.
class ErrorLines {
 public:
  ErrorLines() {
    previous_ = engine::Log::SetObserver([this](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLines() { engine::Log::SetObserver(std::move(previous_)); }
  std::vector<std::string> lines;

 private:
  engine::Log::Observer previous_;
};
