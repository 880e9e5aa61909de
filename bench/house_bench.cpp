// One frame (simulation and drawing) of the capybara house with every floor bought, full of
// residents and furniture, against one frame of the home screen, headless at 540 × 960.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "house/CapyHouseController.h"
#include "house/CapyHouseData.h"
#include "ui/UIController.h"

#include "HeadlessGame.h"

namespace {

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

// The home screen, or the full house over it.
class HeadlessHouse {
 public:
  explicit HeadlessHouse(bool houseShown) : game_("house", true, StoreFullHouse) {
    if (houseShown) {
      UIController* ui = UIController::Instance();
      ui->capyHouseCanvas->SetActive(true);
      if (ui->house.setShowingHouse) ui->house.setShowingHouse(true);
    }
    // Past the screens' pop-ins, with the residents up and about.
    for (int frame = 0; frame < 120; ++frame) game_.engine().Step(HeadlessGame::kFrame);
  }

  void Frame() { game_.Frame(); }
  double stepSeconds() const { return game_.stepSeconds(); }
  double drawSeconds() const { return game_.drawSeconds(); }

 private:
  static void StoreFullHouse() {
    engine::KeyValueStore::SetString(CapyHouseController::kCapyHouseDataKey, FullHouse());
  }

  HeadlessGame game_;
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
