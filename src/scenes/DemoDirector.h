#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

// Runs the demo's little show: a late tofu arrives, one leaves, then the show ends.
// Summary() tells what happened, for the headless demo's report.
class DemoDirector : public engine::Component {
  ENGINE_COMPONENT(DemoDirector, engine::Component)

 public:
  static constexpr float kStepDelay = 1.0f;

  int stepsDone = 0;
  bool finished = false;

  void Start() override;
  void Inspect(engine::Inspector& inspector) override;
  std::vector<std::string> Summary() const;

 private:
  engine::Routine RunShow();
};
