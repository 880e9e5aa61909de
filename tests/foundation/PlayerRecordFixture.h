#pragma once

#include <gtest/gtest.h>

#include "common/TestDataFolder.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Resources.h"

// A fresh engine with the data manager of a first launch: an empty store in a temporary
// folder, the authored catalogues and the generated sound clips, silent audio output.
class PlayerRecordTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-foundation");
    engine::Resources::SetRoot(CAPY_ASSET_DIR);
    engine::Resources::AddRoot(CAPY_BINARY_DIR "/generated/assets");
    engine::Audio::OpenSilent();
    engine_ = std::make_unique<engine::Engine>();
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    ASSERT_FALSE(data->audioClips.empty()) << "the generated sound clips are missing: build generated_sounds";
  }

  void TearDown() override {
    engine_.reset();
    engine::Audio::Close();
    CloseTestDataFolder(folder_);
  }

  void StepFrames(int count) {
    for (int index = 0; index < count; ++index) engine_->Step(kFrame);
  }

  PlayerData& record() { return data->playerData; }

  DataManager* data = nullptr;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};
