// The run, headless: how fast the perfect bot's run simulates, what one frame (simulation
// and drawing) costs with a short and a tall tower, and what saving a well-filled player
// record costs.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/BotMode.h"
#include "app/RunBot.h"
#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SpriteLibrary.h"
#include "run/Character.h"
#include "run/Effects.h"
#include "run/GameController.h"
#include "ui/HomeScreenPanel.h"

#include "HeadlessGame.h"

namespace {

constexpr double kFrame = HeadlessGame::kFrame;

// The game with the bot on; the run starts the way a script starts it.
class HeadlessRun {
 public:
  explicit HeadlessRun(bool classic, bool drawn = false) : game_("run", drawn, AddBot) {
    controller_ = GameController::Instance.get();
    if (!classic) controller_->classicMode = false;
    // As the start button does: the home screen goes, the run starts.
    HomeScreenPanel* home = game_.engine().FindObjectOfType<HomeScreenPanel>();
    if (home && home->startBtn) {
      home->startBtn->Click();
    } else {
      controller_->OnStartGame();
    }
    app::BotMode::Set(app::BotMode::Mode::Perfect);
  }

  ~HeadlessRun() { app::BotMode::Set(app::BotMode::Mode::Off); }

  void Frame() { game_.Frame(); }

  // Plays on until the tower holds this many blocks; false when the run ended first.
  bool PlayUntilBlocks(std::size_t count) {
    while (controller_->blocks.size() < count) {
      if (!controller_->started) return false;
      game_.engine().Step(kFrame);
    }
    return true;
  }

  // Puts the run in the state a short tower is measured in, so that towers of every height
  // are measured with the same effects: the combo chain broken, as a landing off the mark
  // breaks it (a long chain tints the backgrounds and sparkles around the capybara), the
  // backgrounds back in the first score tier's colours, the colour tween that follows played
  // out, and no shield bubble around the capybara.
  void SettleLikeAShortTower() {
    controller_->comboBlocks.clear();
    controller_->curBGColor = controller_->bg1;
    controller_->curBackColor = controller_->back1;
    controller_->ClearComboFX();
    if (Character* character = controller_->character.get()) {
      effects::Hide(character->comboVFX.get());
      if (character->shieldFX) effects::Hide(character->shieldFX->gameObject());
    }
    constexpr int kSettleFrames = 120;
    for (int frame = 0; frame < kSettleFrames; ++frame) game_.Frame();
  }

  bool running() const { return controller_ && controller_->started; }
  double stepSeconds() const { return game_.stepSeconds(); }
  double drawSeconds() const { return game_.drawSeconds(); }
  double drawCpuSeconds() const { return game_.drawCpuSeconds(); }
  GameController& controller() { return *controller_; }
  engine::Engine& engine() { return game_.engine(); }

 private:
  static void AddBot() {
    engine::GameObject* bot = engine::GameObject::Create("RunBot");
    bot->AddComponent<app::RunBot>();
    engine::DontDestroyOnLoad(bot);
  }

  HeadlessGame game_;
  GameController* controller_ = nullptr;
};

// Simulated run time per second of wall time while the perfect bot plays a classic run.
void BM_RunSimulationSpeed(benchmark::State& state) {
  bool classic = state.range(0) == 1;
  double simulated = 0.0;
  double wall = 0.0;
  int landingsAtEnd = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<HeadlessRun>(classic);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    int frames = 0;
    constexpr int kRunFrames = 60 * 600;  // ten simulated minutes
    for (; frames < kRunFrames && run->running(); ++frames) run->engine().Step(kFrame);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += frames * kFrame;
    landingsAtEnd = run->controller().score;
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["realTimeFactor"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["score"] = landingsAtEnd;
}
BENCHMARK(BM_RunSimulationSpeed)->ArgName("classic")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A fixed piece of work of the kind a software-drawn frame is made of: pictures the size of
// the view blended over each other in plain memory. Timed between the game's frames, it
// tells how fast the machine blends pixels at that moment; on shared cores that speed
// drifts from second to second by more than towers of different heights differ, and a
// frame measured against it cancels the drift.
class ReferenceBlend {
 public:
  ReferenceBlend() : target_(kPixels, 0xff203040u), layer_(kPixels) {
    for (std::size_t index = 0; index < kPixels; ++index) {
      auto alpha = static_cast<std::uint32_t>(index % 251);
      layer_[index] = (alpha << 24) | static_cast<std::uint32_t>(index * 2654435761u & 0xffffffu);
    }
  }

  // CPU seconds of one go.
  double Run() {
    double before = ThreadCpuSeconds();
    for (int layer = 0; layer < kLayers; ++layer) {
      for (std::size_t index = 0; index < kPixels; ++index) target_[index] = Blend(layer_[index], target_[index]);
      benchmark::DoNotOptimize(target_.data());
    }
    return ThreadCpuSeconds() - before;
  }

 private:
  static constexpr std::size_t kPixels = 540 * 960;
  static constexpr int kLayers = 2;

  static std::uint32_t Blend(std::uint32_t source, std::uint32_t target) {
    std::uint32_t alpha = source >> 24;
    std::uint32_t result = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      std::uint32_t over = (source >> shift) & 0xffu;
      std::uint32_t under = (target >> shift) & 0xffu;
      result |= ((over * alpha + under * (255u - alpha)) / 255u) << shift;
    }
    return result;
  }

  std::vector<std::uint32_t> target_;
  std::vector<std::uint32_t> layer_;
};

// One drawn frame of a running run once the tower holds this many blocks, with the same
// effects showing at every height. Blocks far below the screen must add next to nothing.
// drawPerReference is the drawing's CPU time against the reference blend timed after each
// frame (outside the benchmark's own time): the figure to compare towers by when they are
// measured in different runs.
void BM_RunFrameWithTower(benchmark::State& state) {
  bool classic = state.range(1) == 1;
  auto run = std::make_unique<HeadlessRun>(classic, true);
  if (!run->PlayUntilBlocks(static_cast<std::size_t>(state.range(0)))) {
    state.SkipWithError("the run ended before the tower was built");
    return;
  }
  run->SettleLikeAShortTower();
  ReferenceBlend reference;
  double stepBefore = run->stepSeconds();
  double drawBefore = run->drawSeconds();
  double drawCpuBefore = run->drawCpuSeconds();
  double referenceSeconds = 0.0;
  for (auto _ : state) {
    run->Frame();
    state.PauseTiming();
    referenceSeconds += reference.Run();
    state.ResumeTiming();
  }
  double frames = static_cast<double>(state.iterations());
  double drawCpuSeconds = run->drawCpuSeconds() - drawCpuBefore;
  state.counters["blocks"] = static_cast<double>(run->controller().blocks.size());
  state.counters["stepUs"] = (run->stepSeconds() - stepBefore) / frames * 1e6;
  state.counters["drawUs"] = (run->drawSeconds() - drawBefore) / frames * 1e6;
  state.counters["drawCpuUs"] = drawCpuSeconds / frames * 1e6;
  state.counters["referenceCpuUs"] = referenceSeconds / frames * 1e6;
  state.counters["drawPerReference"] = referenceSeconds > 0.0 ? drawCpuSeconds / referenceSeconds : 0.0;
  if (!run->running()) state.SkipWithError("the run ended while measuring");
}
BENCHMARK(BM_RunFrameWithTower)
    ->ArgNames({"blocks", "classic"})
    ->Args({10, 1})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Args({10, 0})
    ->Args({200, 0})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// The slowest drawn frame of a run's first 40 blocks after its first, in which the perfect bot's combo
// passes the long-combo mark and the tower theme takes the long-combo colour: the frame
// that makes the theme's tinted copy must not stall the run.
void BM_RunWorstFrameUpToLongCombo(benchmark::State& state) {
  constexpr std::size_t kBlocks = 40;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<HeadlessRun>(true, true);
    run->Frame();  // the scene's first frame, which draws every picture for the first time
    double worst = 0.0;
    double drawn = 0.0;
    int frames = 0;
    while (run->running() && run->controller().blocks.size() < kBlocks) {
      double before = run->drawSeconds();
      run->Frame();
      worst = std::max(worst, run->drawSeconds() - before);
      drawn += run->drawSeconds() - before;
      ++frames;
    }
    state.counters["worstDrawMs"] = worst * 1e3;
    state.counters["meanDrawUs"] = frames > 0 ? drawn / frames * 1e6 : 0.0;
    if (!run->running()) state.SkipWithError("the run ended before the tower was built");
    run.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RunWorstFrameUpToLongCombo)->Iterations(1)->Unit(benchmark::kMillisecond);

SaveDataItem CollectionEntry(int index) {
  SaveDataItem item;
  item.id = index;
  item.name = "item_" + std::to_string(index);
  item.displayName = "Item " + std::to_string(index);
  item.status = SaveDataItem::ItemStatus::HasUnlocked;
  item.type = ItemType::PlayerSkin;
  item.unlockType = ItemUnlockType::Collect;
  return item;
}

// Save of a record with 500 collection entries, the store's transaction included.
void BM_SaveRecordWith500Entries(benchmark::State& state) {
  engine::Log::SetDebugEnabled(false);
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("capy-save-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  engine::DataFolder::Set(folder);
  engine::KeyValueStore::Open(folder / engine::KeyValueStore::kFileName);
  engine::Resources::SetRoot(CAPY_ASSET_DIR);
  engine::Resources::AddRoot(CAPY_GENERATED_ASSET_DIR);
  engine::SpriteLibrary::SetRoot(CAPY_GENERATED_ASSET_DIR);
  {
    engine::Engine engine;
    auto* manager = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    for (int index = 0; index < 500; ++index) manager->playerData.collections.push_back(CollectionEntry(index));
    int gold = 0;
    for (auto _ : state) {
      manager->playerData.gold = ++gold;  // every save writes a changed record
      manager->Save();
    }
    state.counters["bytes"] = static_cast<double>(engine::KeyValueStore::GetString(DataManager::kPlayerDataKey).size());
  }
  engine::KeyValueStore::Close();
  engine::DataFolder::Reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveRecordWith500Entries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
