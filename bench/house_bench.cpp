// One frame (simulation and drawing) of the capybara house with every floor bought, full of
// residents and furniture, against one frame of the home screen, headless at 540 × 960.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteLibrary.h"
#include "engine/WallClock.h"
#include "house/CapyHouseController.h"
#include "house/CapyHouseData.h"
#include "platform/AdSimulationSettings.h"
#include "platform/OnlineServices.h"
#include "scenes/Scenes.h"
#include "ui/UIController.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Every floor bought, as many residents as it holds, every piece of furniture.
std::string FullHouse() {
  std::vector<FurnitureData> catalogue = CapyHouseController::LoadFurnitureCatalogue();
  CapyHouseData house = NewCapyHouseData(static_cast<int>(catalogue.size()), house_time::Now());
  for (std::size_t floor = 0; floor < catalogue.size(); ++floor) {
    FloorData& stored = house.floorsData[floor];
    stored.unlocked = true;
    for (int capy = 0; capy < catalogue[floor].capy; ++capy) {
      IndoorCapyData resident;
      resident.id = capy;
      resident.skinName = "cat_" + std::to_string(2 + capy);
      stored.unlockedCapybaras.push_back(resident);
    }
    stored.unlockedFurnitures = catalogue[floor].furnitureIds();
  }
  return WriteCapyHouseData(house);
}

class HeadlessHouse {
 public:
  explicit HeadlessHouse(bool houseShown) {
    engine::Log::SetDebugEnabled(false);
    folder_ = std::filesystem::temp_directory_path() / ("capy-house-bench-" + std::to_string(::getpid()));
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
    platform::AdSimulationSettings::SetFillPercent(0.0);
    engine::KeyValueStore::SetString(CapyHouseController::kCapyHouseDataKey, FullHouse());
    platform::OnlineServices::Settings settings;
    settings.defaultConfigFile = std::filesystem::path(CAPY_ASSET_DIR) / "backend" / "config.json";
    online_ = std::make_unique<platform::OnlineServices>(std::move(settings));
    online_->Start();
    engine_ = std::make_unique<engine::Engine>();
    presentation_ = engine::Presentation::CreateHeadless(540, 960);
    presentation_->EnsureRenderer();
    RegisterScenes();
    engine_->LoadSceneNow("Gameplay");
    engine_->Step(kFrame);
    if (houseShown) {
      UIController* ui = UIController::Instance();
      ui->capyHouseCanvas->SetActive(true);
      if (ui->house.setShowingHouse) ui->house.setShowingHouse(true);
    }
    // Past the screens' pop-ins, with the residents up and about.
    for (int frame = 0; frame < 120; ++frame) engine_->Step(kFrame);
  }

  ~HeadlessHouse() {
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

  void Frame() {
    auto start = std::chrono::steady_clock::now();
    engine_->Step(kFrame);
    auto stepped = std::chrono::steady_clock::now();
    presentation_->DrawFrame();
    stepSeconds_ += std::chrono::duration<double>(stepped - start).count();
    drawSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepped).count();
  }

  double stepSeconds() const { return stepSeconds_; }
  double drawSeconds() const { return drawSeconds_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<platform::OnlineServices> online_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Presentation> presentation_;
  double stepSeconds_ = 0.0;
  double drawSeconds_ = 0.0;
};

// house 0: the home screen; house 1: the full house over it.
void BM_HouseFrame(benchmark::State& state) {
  HeadlessHouse house(state.range(0) == 1);
  for (auto _ : state) house.Frame();
  double frames = static_cast<double>(state.iterations());
  state.counters["stepUs"] = house.stepSeconds() / frames * 1e6;
  state.counters["drawUs"] = house.drawSeconds() / frames * 1e6;
}
BENCHMARK(BM_HouseFrame)->ArgName("house")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
