#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/LogLines.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/RectLayout.h"
#include "platform/AdNetwork.h"
#include "platform/AdSimulationSettings.h"
#include "platform/Attribution.h"

// A fresh engine with a headless 540 x 960 presentation, a data folder of its own and the
// ad settings at their defaults. Frame() runs one frame the way the app does: the game's
// frame, or only the ad's while a full-screen ad covers the game.
class AdTestFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("capy-ads-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    engine::DataFolder::Set(folder);
    platform::AdSimulationSettings::Reset();
    platform::Attribution::Reset();
    engine::RectLayout::SetScaler({});
    presentation = engine::Presentation::CreateHeadless(540, 960);
  }

  void TearDown() override {
    presentation.reset();
    platform::AdSimulationSettings::Reset();
    engine::DataFolder::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void Frame() {
    if (platform::AdNetwork::IsCoveringGame()) {
      platform::AdNetwork::AdvanceCovered(kFrame);
    } else {
      engine.Step(kFrame);
    }
  }
  void Frames(int count) {
    for (int index = 0; index < count; ++index) Frame();
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  template <typename Change>
  void Settings(Change change) {
    platform::AdSimulationSettings::Values values;
    change(values);
    platform::AdSimulationSettings::Set(values);
  }

  engine::Engine engine;
  std::unique_ptr<engine::Presentation> presentation;
  std::filesystem::path folder;
};
