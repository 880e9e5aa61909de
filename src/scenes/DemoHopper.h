#pragma once

#include "engine/Component.h"

// A tofu block of the demo: drifts sideways and hops at a steady beat.
class DemoHopper : public engine::Component {
  ENGINE_COMPONENT(DemoHopper, engine::Component)

 public:
  static constexpr float kHangTime = 0.2f;

  float hopInterval = 0.5f;  // seconds between hops
  float hopHeight = 0.7f;    // world units, one tower step
  float drift = 0.4f;        // world units a second
  int hops = 0;

  void Start() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine HopForever();
  engine::Routine Hop();
};
