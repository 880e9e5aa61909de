#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Inspector.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

// The driver's test subject: counts frames and taps, and becomes ready half a second of
// game time after it starts (or after Reset).
class DemoCounter : public engine::Component {
  ENGINE_COMPONENT(DemoCounter, engine::Component)

 public:
  static constexpr float kReadyDelay = 0.5f;

  std::string label = "driver test";
  int count = 0;
  bool ready = false;
  int taps = 0;
  engine::Vec2 lastTap;
  float speed = 1.5f;
  engine::Ref<engine::Component> button;
  engine::Ref<engine::GameObject> hidden;
  engine::InspectValue stats;

  void Start() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;
  void Reset();

 private:
  engine::Routine GetReady();

  engine::CoroutineId readyRoutine_ = 0;
};
