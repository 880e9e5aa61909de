#pragma once

#include "engine/Component.h"

// Counts the gold the current run has paid (perfect landings, coin bags): the player's gold
// now against the gold when the run started. Nothing spends gold during a run, so the
// difference is what the run earned.
class RunGoldCounter : public engine::Component {
  ENGINE_COMPONENT(RunGoldCounter, engine::Component)

 public:
  // 0 until a run has started.
  int Earned() const;

  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  bool runStarted_ = false;
  int goldAtStart_ = 0;
};
