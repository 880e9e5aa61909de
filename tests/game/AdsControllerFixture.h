#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "OnlineGameFixture.h"
#include "engine/GameObject.h"
#include "engine/Presentation.h"
#include "engine/RectLayout.h"
#include "engine/Time.h"
#include "platform/AdNetwork.h"
#include "platform/AdSimulationSettings.h"
#include "platform/Attribution.h"
#include "platform/NativeAdPlugin.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"
#include "services/NoAdsCheck.h"

// The ads controller on a headless 540 x 960 screen with the simulated ad network and
// native-ad plug-in, the remote values given as the in-app defaults, and (when asked) the
// embedded backend for analytics. Frame() runs a frame as the app does: only the ad's while
// a full-screen ad covers the game.
class AdsControllerTest : public OnlineGameTest {
 protected:
  void SetUp() override {
    OnlineGameTest::SetUp();
    platform::AdSimulationSettings::Reset();
    platform::Attribution::Reset();
    engine::RectLayout::SetScaler({});
    presentation = engine::Presentation::CreateHeadless(540, 960);
  }

  void TearDown() override {
    presentation.reset();
    platform::AdSimulationSettings::Reset();
    platform::Attribution::Reset();
    OnlineGameTest::TearDown();
  }

  template <typename Change>
  void Settings(Change change) {
    platform::AdSimulationSettings::Values values = platform::AdSimulationSettings::Get();
    change(values);
    platform::AdSimulationSettings::Set(values);
  }

  // Makes the remote values and the controller; waits for the ads to be set up unless the
  // device is a test device (which waits for the overlay's button).
  AdsController* StartAds(const std::string& policy, const std::string& testDevices = "[]", bool waitReady = true) {
    firebase = engine::GameObject::Create("FirebaseController")->AddComponent<FirebaseController>();
    firebase->defaultParams = {{"AdConfigParam", policy}, {"TestDevices", testDevices}};
    ads = EnsureAdsController();
    if (waitReady) {
      EXPECT_TRUE(Until([this] { return ads->isInitialized; }, 10.0));
    }
    return ads;
  }

  void Frame() {
    if (platform::AdNetwork::IsCoveringGame()) {
      platform::AdNetwork::AdvanceCovered(kFrame);
    } else {
      engine.Step(kFrame);
    }
    if (services) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  void Frames(int count) {
    for (int index = 0; index < count; ++index) Frame();
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  bool Until(const std::function<bool()>& condition, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }

  platform::AdNetwork& network() { return platform::AdNetwork::Instance(); }
  platform::NativeAdPlugin* plugin() { return ads->native.nativeAdPlugin.get(); }

  // Waits for the full-screen ad to be closable, closes it and lets its hidden event through.
  void CloseAdAfter(double seconds) {
    ASSERT_TRUE(platform::AdNetwork::IsCoveringGame());
    Seconds(seconds);
    network().CloseFullScreenAd();
    ASSERT_FALSE(platform::AdNetwork::IsCoveringGame());
    Frames(2);
  }

  std::unique_ptr<engine::Presentation> presentation;
  FirebaseController* firebase = nullptr;
  AdsController* ads = nullptr;
};

// The attribution reports written so far, one JSON object a line.
inline std::vector<nlohmann::json> AttributionLines(const std::filesystem::path& folder) {
  std::vector<nlohmann::json> lines;
  std::ifstream file(folder / platform::Attribution::kFileName);
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return lines;
}
