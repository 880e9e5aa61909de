/*
 * Builds a small playable run without the game's real scene and offers the helpers to drive it.
 * SetUp prepares the surroundings and the data manager, but the run itself exists only after a
 * test calls BuildRun, so the controller, spawner and character pointers are null until then.
 * Tests then place blocks by hand, queue taps and advance the engine in frames of 1/60 s.
 */
#pragma once

#include <gtest/gtest.h>

#include "common/TestDataFolder.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/BoxCollider2D.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody2D.h"
#include "engine/Transform.h"
#include "run/Block.h"
#include "run/Character.h"
#include "run/GameController.h"
#include "run/Spawner.h"
#include "scenes/RunTuning.h"

// A small run scene: a first-launch record, a controller with a tower of bare blocks, a
// spawner with bare block templates and a capybara without figures.
class RunTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  // The height of one block; the tower, the spawn points and new blocks are all placed by it.
  static constexpr float kStep = run_tuning::kStep;

  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-run");
    engine::Resources::SetRoot(CAPY_ASSET_DIR);
    engine::Resources::AddRoot(CAPY_BINARY_DIR "/generated/assets");
    engine::Audio::OpenSilent();
    // A fixed seed makes the random choices repeat from one test run to the next.
    engine::Random::Seed(7);
    engine_ = std::make_unique<engine::Engine>();
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
  }

  void TearDown() override {
    // The engine goes first, taking its scene objects with it while audio and the data folder are
    // still open.
    engine_.reset();
    engine::Input::Reset();
    engine::Audio::Close();
    CloseTestDataFolder(folder_);
  }

  static void BuildBareBlock(engine::GameObject& root, bool gravity) {
    root.AddComponent<Block>();
    root.AddComponent<engine::BoxCollider2D>()->SetSize({1.6f, kStep});
    // A kinematic body is not pulled down by gravity, so a gravity block stays where it is put.
    if (gravity) root.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    for (const char* side : {"StickLeft", "StickRight"}) {
      engine::GameObject* stick = engine::GameObject::Create(side, &root);
      stick->SetActive(false);
      // The side's name decides which of the block's two fields receives the stick.
      Block* block = root.GetComponent<Block>();
      (std::string(side) == "StickLeft" ? block->stickLeft : block->stickRight) = stick;
    }
  }

  // startingBlocks bare blocks stand under the capybara, the top one's top at y = 0.
  void BuildRun(int startingBlocks = 3, bool gravityBlocks = false) {
    engine::Engine& engine = engine::Engine::Current();
    engine.BeginBuild();
    controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    engine::GameObject* tower = engine::GameObject::Create("BlockParent");
    controller->blockParent = tower;
    for (int k = 0; k < startingBlocks; ++k) {
      engine::GameObject* object = engine::GameObject::Create("Block", tower);
      BuildBareBlock(*object, gravityBlocks);
      // With three blocks the centres lie at -2.5, -1.5 and -0.5 steps, so the tower is built from
      // the bottom up and the top face of the last block is at 0.
      object->transform().SetPosition({0.0f, -kStep * 0.5f - kStep * static_cast<float>(startingBlocks - 1 - k), 0.0f});
      Block* block = object->GetComponent<Block>();
      block->neutralized = true;
      // Added in building order, which leaves the top block at the end of the list.
      controller->blocks.emplace_back(block);
    }
    engine::GameObject* spawnerObject = engine::GameObject::Create("Spawner");
    spawner = spawnerObject->AddComponent<Spawner>();
    spawner->spawnPoint1 = engine::GameObject::Create("Left");
    // Half a step above 0 is the centre height of a block resting on the tower; both spawn points
    // use it, 3.8 to either side.
    spawner->spawnPoint1->transform().SetPosition({-3.8f, kStep * 0.5f, 0.0f});
    spawner->spawnPoint2 = engine::GameObject::Create("Right");
    spawner->spawnPoint2->transform().SetPosition({3.8f, kStep * 0.5f, 0.0f});
    spawner->goalPoint = engine::GameObject::Create("Goal");
    spawner->coinBagPoint = engine::GameObject::Create("CoinBagPoint");
    spawner->coinBagPoint->transform().SetPosition({0.0f, 3.0f, 0.0f});
    spawner->blockPrefab = Prefab("Block", [](engine::GameObject& root) { BuildBareBlock(root, false); });
    spawner->gravityBlockPrefab = Prefab("GravityBlock", [](engine::GameObject& root) { BuildBareBlock(root, true); });
    spawner->highScoreLine = Prefab("HighScoreLine", [](engine::GameObject&) {});
    spawner->coinBagPrefab = Prefab("CoinBag", [](engine::GameObject&) {});
    controller->spawner = spawner;
    engine::GameObject* capybara = engine::GameObject::Create("Capybara");
    // Without gravity scale the physics engine does not pull the capybara down by itself.
    capybara->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    comboVfx = engine::GameObject::Create("ComboVFX", capybara);
    comboVfx->SetActive(false);
    character = capybara->AddComponent<Character>();
    character->jumpStrength = run_tuning::kJumpStrength;
    character->comboVFX = comboVfx;
    engine.EndBuild();
    StepFrames(1);
  }

  static engine::PrefabPtr Prefab(const std::string& name, std::function<void(engine::GameObject&)> build) {
    return std::make_shared<engine::Prefab>(engine::Prefab{name, std::move(build)});
  }

  // A new block standing still at x, at the height of the next step.
  Block& NewBlockAt(float x) {
    engine::GameObject* object = engine::GameObject::Create("Incoming", controller->blockParent.get());
    BuildBareBlock(*object, false);
    object->transform().SetPosition({x, kStep * 0.5f, 0.0f});
    Block* block = object->GetComponent<Block>();
    // The block joins the end of the controller's list like the starting ones. The scene owns it,
    // so the returned reference is good only while the object lives.
    controller->blocks.emplace_back(block);
    return *block;
  }

  Block& CentredBlock() {
    Block& block = NewBlockAt(0.0f);
    block.isCentered = true;
    return block;
  }

  void StepFrames(int count) {
    for (int index = 0; index < count; ++index) engine_->Step(kFrame);
  }
  // Half a frame is added before the cut to a whole number, so the time is rounded to the nearest
  // frame: 0.95 s becomes 57 frames.
  void StepSeconds(double seconds) { StepFrames(static_cast<int>(seconds / kFrame + 0.5)); }

  void Tap() {
    // Press and release are both queued before the one step, so they arrive in the same frame. A
    // tap therefore also moves the game on by 1/60 s.
    engine::Input::QueuePointerDown({10.0f, 10.0f});
    engine::Input::QueuePointerUp({10.0f, 10.0f});
    StepFrames(1);
  }

  // These objects belong to the engine; the pointers must not be used once TearDown has reset it.
  DataManager* data = nullptr;
  GameController* controller = nullptr;
  Spawner* spawner = nullptr;
  Character* character = nullptr;
  engine::GameObject* comboVfx = nullptr;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};
