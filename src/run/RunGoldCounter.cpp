/*
 * Takes the player's gold on the first frame that finds the run started, and reports the gain
 * since then, never below 0.
 */
#include "run/RunGoldCounter.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/Inspector.h"
#include "run/GameController.h"

void RunGoldCounter::Update() {
  // The baseline is taken once, so a later change of the started flag does not move it.
  if (runStarted_) return;
  GameController* controller = GameController::Instance.get();
  DataManager* data = DataManager::Instance();
  if (!controller || !data || !controller->started) return;
  runStarted_ = true;
  goldAtStart_ = data->Gold();
}

int RunGoldCounter::Earned() const {
  DataManager* data = DataManager::Instance();
  if (!runStarted_ || !data) return 0;
  return std::max(data->Gold() - goldAtStart_, 0);
}

void RunGoldCounter::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("earned", Earned());
}
