#pragma once

// The game's services in a scratch data folder and the "Gameplay" scene loaded through its
// registered builder, headless at 540 × 960, for the benchmarks that time whole frames.

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteLibrary.h"
#include "engine/WallClock.h"
#include "foundation/FigureDrawings.h"
#include "platform/AdSimulationSettings.h"
#include "platform/OnlineServices.h"
#include "scenes/Scenes.h"

class HeadlessGame {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kViewWidth = 540;
  static constexpr int kViewHeight = 960;

  // drawn: frames are drawn as well as simulated. beforeScene runs once the store is open,
  // just before the scene loads (to put a record in place, or objects that outlive scenes).
  HeadlessGame(const std::string& name, bool drawn, const std::function<void()>& beforeScene = {}) {
    engine::Log::SetDebugEnabled(false);
    folder_ = std::filesystem::temp_directory_path() / ("capy-" + name + "-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::DataFolder::Set(folder_);
    engine::KeyValueStore::Open(folder_ / engine::KeyValueStore::kFileName);
    engine::Resources::SetRoot(CAPY_ASSET_DIR);
    engine::Resources::AddRoot(CAPY_GENERATED_ASSET_DIR);
    engine::SpriteLibrary::SetRoot(CAPY_GENERATED_ASSET_DIR);
    engine::Audio::OpenSilent();
    engine::WallClock::Pin(engine::WallClock::Now());
    engine::Random::Seed(11);
    // No ad loads: the game is measured, not an interstitial that would stop it.
    platform::AdSimulationSettings::SetFillPercent(0.0);
    // The game's own backend, as a player's game has it: without it the no-internet notice
    // would cover the game and be measured with it.
    platform::OnlineServices::Settings settings;
    settings.defaultConfigFile = std::filesystem::path(CAPY_ASSET_DIR) / "backend" / "config.json";
    online_ = std::make_unique<platform::OnlineServices>(std::move(settings));
    online_->Start();
    engine_ = std::make_unique<engine::Engine>();
    presentation_ = engine::Presentation::CreateHeadless(kViewWidth, kViewHeight);
    if (drawn) presentation_->EnsureRenderer();
    RegisterFigureDrawings();
    RegisterScenes();
    if (beforeScene) beforeScene();
    engine_->LoadSceneNow("Gameplay");
    engine_->Step(kFrame);
  }

  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  ~HeadlessGame() {
    engine_.reset();
    presentation_.reset();
    online_->Stop();
    online_.reset();
    engine::Audio::Close();
    engine::KeyValueStore::Close();
    engine::DataFolder::Reset();
    engine::WallClock::Unpin();
    std::filesystem::remove_all(folder_);
  }

  // One frame as a window shows it: the simulation, then the picture when drawn.
  void Frame() {
    auto start = std::chrono::steady_clock::now();
    engine_->Step(kFrame);
    auto stepped = std::chrono::steady_clock::now();
    double cpuBefore = ThreadCpuSeconds();
    if (presentation_->renderer()) presentation_->DrawFrame();
    drawCpuSeconds_ += ThreadCpuSeconds() - cpuBefore;
    stepSeconds_ += std::chrono::duration<double>(stepped - start).count();
    drawSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepped).count();
  }

  double stepSeconds() const { return stepSeconds_; }
  double drawSeconds() const { return drawSeconds_; }
  // The drawing's CPU time on this thread (the software renderer draws on it alone): on
  // shared cores it leaves out the time the thread waited for another process.
  double drawCpuSeconds() const { return drawCpuSeconds_; }
  engine::Engine& engine() { return *engine_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<platform::OnlineServices> online_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Presentation> presentation_;
  double stepSeconds_ = 0.0;
  double drawSeconds_ = 0.0;
  double drawCpuSeconds_ = 0.0;

  static double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }
};
