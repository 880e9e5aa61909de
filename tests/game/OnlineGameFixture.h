#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/DataFolder.h"
#include "engine/EngineFixture.h"
#include "platform/MainThreadQueue.h"
#include "platform/Network.h"
#include "platform/OnlineServices.h"
#include "platform/OnlineTestSupport.h"

// An engine with the online services of a first launch: the embedded backend in a fresh data
// folder (with the given operator values), or a server given by URL.
class OnlineGameTest : public EngineTest {
 protected:
  void SetUp() override { engine::DataFolder::Set(folder.path()); }

  void TearDown() override {
    services.reset();
    platform::MainThreadQueue::Clear();
    platform::Network::SetOnline(true);
    engine::DataFolder::Reset();
  }

  void StartServices(const std::string& values = R"({"values": {}})",
                     std::optional<std::string> backendUrl = std::nullopt) {
    std::ofstream(folder.path() / "config.json") << values;
    platform::OnlineServices::Settings settings;
    settings.backendUrl = std::move(backendUrl);
    settings.defaultConfigFile = folder.path() / "config.json";
    services = std::make_unique<platform::OnlineServices>(std::move(settings));
    services->Start();
  }

  // Steps frames, giving the services' threads real time between them, until the condition
  // holds; false when it did not within the frame limit.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 1200) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (condition()) return true;
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }

  online_test::TempFolder folder;
  std::unique_ptr<platform::OnlineServices> services;
};
