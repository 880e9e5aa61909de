/*
 * Plays the authored challenge levels with a bot and checks that each can be won and that the
 * modes are not won for free. Play builds a new engine and a bare world for each attempt, starts
 * the level, and steps fixed frames until the character has conquered it, the run stops or the
 * time is up. The world is wired by hand: BuildWorld makes the data, the controller and the tower,
 * then BuildSpawner and BuildCapybara attach their parts to that controller. Fixed seeds and a
 * fixed frame length keep the attempts repeatable.
 */
#include <gtest/gtest.h>

#include "common/TestDataFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/BotMode.h"
#include "app/RunBot.h"
#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody2D.h"
#include "engine/Transform.h"
#include "run/Block.h"
#include "run/ChallengeRules.h"
#include "run/Character.h"
#include "run/GameController.h"
#include "run/Spawner.h"
#include "scenes/RunTuning.h"

namespace {

using namespace run_tuning;
using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;
// Challenge types count from 1, so type 1 is "space" at index 0 and the lookups use type - 1.
const char* const kModeNames[] = {"space", "crow", "ghost", "spike", "ocean"};

engine::PrefabPtr Template(const std::string& name, std::function<void(GameObject&)> build) {
  return std::make_shared<engine::Prefab>(engine::Prefab{name, std::move(build)});
}

// Holds just what the rules and the physics touch. Both sticks have to exist, though hidden,
// because the block switches one of them on according to its side.
void BareBlock(GameObject& root) {
  auto* block = root.AddComponent<Block>();
  root.AddComponent<engine::BoxCollider2D>()->SetSize({kBlockWidth, kStep});
  // Goes through the addresses of the two fields, so that assigning to *stick fills in the block's
  // own pointers.
  for (auto* stick : {&block->stickLeft, &block->stickRight}) {
    *stick = GameObject::Create("Stick", &root);
    (*stick)->SetActive(false);
  }
}

void BareCreature(GameObject& root) {
  GameObject::Create("SeaCreature", &root)->SetActive(false);
  GameObject::Create("Crow", &root);
  auto* area = root.AddComponent<engine::BoxCollider2D>();
  area->SetSize({0.8f, 0.4f});
  // A trigger reports an overlap without pushing the capybara away.
  area->SetIsTrigger(true);
  root.AddComponent<Block>();
}

// Every authored level played start to finish by the bot on the run's own shapes, tuning
// and physics, without the menus or any drawing: the tower, the spawner with every piece
// template and the capybara with its feet and hit area, as the "Gameplay" scene builds them.
class ChallengeCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-catalogue");
    engine::Resources::SetRoot(CAPY_ASSET_DIR);
    engine::Audio::OpenSilent();
  }

  void TearDown() override {
    // The engine goes first, while the input, the audio and the data folder its objects may use
    // are still there.
    engine_.reset();
    app::BotMode::Set(app::BotMode::Mode::Off);
    engine::Input::Reset();
    engine::Audio::Close();
    CloseTestDataFolder(folder_);
  }

  // True when the bot reached the finish line.
  bool Play(app::BotMode::Mode bot, int type, int id, std::uint64_t seed) {
    // Destroyed before the next one is made. Assigning the new engine straight away would build it
    // while the old one still existed.
    engine_.reset();
    engine::Input::Reset();
    // Seeded before the world is built, so that random draws made during the building repeat as
    // well.
    engine::Random::Seed(seed);
    engine_ = std::make_unique<engine::Engine>();
    BuildWorld();
    app::BotMode::Set(bot);
    if (!controller_->InitChallenge(type, id)) return false;
    const ChallengeData& level = *controller_->challengeData;
    // The limit is the start delay, the authored times and ten seconds to spare. With a delay of 1
    // and two pieces of start time 1 and slide time 2, that is 1 + 10 + 3 + 3 = 17 seconds.
    float length = controller_->delayStart + 10.0f;
    // Indexes both lists by the length of startTime, so slideTime has to be at least as long.
    for (std::size_t i = 0; i < level.startTime.size(); ++i) length += level.startTime[i] + level.slideTime[i];
    for (double t = 0.0; t < length; t += kFrame) {
      engine_->Step(kFrame);
      // Tested before started, so that a step which both wins and ends the run counts as a win.
      if (character_->conquered) return true;
      if (!controller_->started) return false;
    }
    return false;
  }

 private:
  void BuildWorld() {
    engine::Engine& engine = engine::Engine::Current();
    engine.physics().SetGravity(kWorldGravity);
    // The references between the objects are set before EndBuild and the first step, so no frame
    // runs on a half-wired world.
    engine.BeginBuild();
    GameObject::Create("DataManager")->AddComponent<DataManager>();
    controller_ = GameObject::Create("GameController")->AddComponent<GameController>();
    controller_->delayStart = kDelayStart;
    controller_->moveDownRange = kStep;
    GameObject* tower = GameObject::Create("BlockParent");
    controller_->blockParent = tower;
    for (int k = 0; k < kStartingBlocks; ++k) {
      GameObject* object = GameObject::Create("Block", tower);
      BareBlock(*object);
      // Stacks from the bottom up. With three blocks, k = 0 is centred 2.5 steps below kTowerTop
      // and k = 2 half a step below, so the top block's upper edge lies exactly at kTowerTop.
      object->transform().SetPosition(
          {0.0f, kTowerTop - kStep * 0.5f - kStep * static_cast<float>(kStartingBlocks - 1 - k), 0.0f});
      Block* block = object->GetComponent<Block>();
      block->neutralized = true;
      block->isCentered = true;
      controller_->blocks.emplace_back(block);
    }
    BuildSpawner();
    BuildCapybara();
    GameObject::Create("Bot")->AddComponent<app::RunBot>();
    engine.EndBuild();
    engine_->Step(kFrame);
  }

  void BuildSpawner() {
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
    spawner->transform().SetPosition({0.0f, kTowerTop + kContinueHeight, 0.0f});
    // Half a step above the tower's top is the centre of the next block, whose lower edge then
    // rests on the tower.
    float y = kTowerTop + kStep * 0.5f;
    spawner->spawnPoint1 = GameObject::Create("SpawnPoint1");
    spawner->spawnPoint1->transform().SetPosition({-kSpawnX, y, 0.0f});
    spawner->spawnPoint2 = GameObject::Create("SpawnPoint2");
    spawner->spawnPoint2->transform().SetPosition({kSpawnX, y, 0.0f});
    spawner->goalPoint = GameObject::Create("GoalPoint");
    spawner->goalPoint->transform().SetPosition({0.0f, y, 0.0f});
    spawner->coinBagPoint = GameObject::Create("CoinBagPoint");
    spawner->coinBagPoint->transform().SetPosition({0.0f, kCoinBagHeight, 0.0f});
    // The line and the coin bag have no part in winning, so empty templates are enough for the
    // spawner to create them.
    spawner->highScoreLine = Template("HighScoreLine", [](GameObject&) {});
    spawner->coinBagPrefab = Template("CoinBag", [](GameObject&) {});
    spawner->blockPrefab = Template("Block", BareBlock);
    // The special blocks share the plain block's shape; what sets the modes apart has to come from
    // the level's data and the rules.
    spawner->ghostBlockPrefab = spawner->spikeBlock1 = spawner->spikeBlock2 = spawner->spikeBlock3 =
        spawner->blockPrefab;
    spawner->crowPrefab = Template("Crow", BareCreature);
    controller_->spawner = spawner;
  }

  void BuildCapybara() {
    GameObject* root = GameObject::Create("Capybara");
    root->transform().SetPosition({0.0f, kTowerTop, 0.0f});
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(kGravityScale);
    body->SetFreezeRotation(true);
    auto* feet = root->AddComponent<engine::BoxCollider2D>();
    feet->SetSize(kFeetSize);
    // Raised by half their height so that the feet's lower edge is at the root's position, which
    // stands on the tower's top.
    feet->SetOffset({0.0f, kFeetSize.y * 0.5f});
    auto* hit = GameObject::Create("HitArea", root)->AddComponent<engine::BoxCollider2D>();
    hit->SetSize(kHitAreaSize);
    hit->SetOffset({0.0f, kHitAreaBottom + kHitAreaSize.y * 0.5f});
    hit->SetIsTrigger(true);
    character_ = root->AddComponent<Character>();
    character_->jumpStrength = kJumpStrength;
    controller_->character = character_;
  }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
  // Both pointers belong to the current engine's objects and go stale when Play or TearDown resets
  // it.
  GameController* controller_ = nullptr;
  Character* character_ = nullptr;
};

TEST_F(ChallengeCatalogueTest, ThePerfectBotWinsEveryLevelAndTheSloppyOneLosesOneOfEachMode) {
  for (int type = 1; type <= 5; ++type) {
    // The control case: if the level were won with no taps, the perfect bot's win would show
    // nothing. It also builds the world whose DataManager the next line reads, so it has to come
    // first.
    EXPECT_FALSE(Play(app::BotMode::Mode::Off, type, 1, 1)) << "nobody taps and " << kModeNames[type - 1] << " is won";
    int levels = static_cast<int>(challenge_rules::LevelsOf(*DataManager::Instance(), type).size());
    EXPECT_GE(levels, 12) << kModeNames[type - 1];
    for (int id = 1; id <= levels; ++id) {
      EXPECT_TRUE(Play(app::BotMode::Mode::Perfect, type, id, 11)) << kModeNames[type - 1] << " level " << id;
    }
    bool lostOne = false;
    // Stops at the first loss, since one is enough to show that careless play can fail in this
    // mode.
    for (int id = 1; id <= levels && !lostOne; ++id) lostOne = !Play(app::BotMode::Mode::Sloppy, type, id, 12);
    EXPECT_TRUE(lostOne) << "the sloppy bot won every " << kModeNames[type - 1] << " level";
  }
}

}  // namespace
