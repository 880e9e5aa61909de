// The engine's own cost per frame: objects with updating components, running tweens and
// waiting timed sequences, with no drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"

namespace {

// Each update moves the object by a growing step, so its transform is written every time: the
// first call sets phase to 0.016 and shifts x by 0.000016.
class Drifter : public engine::Component {
  ENGINE_COMPONENT(Drifter, engine::Component)
 public:
  float phase = 0.0f;
  void Update() override {
    phase += 0.016f;
    engine::Vec3 position = transform().localPosition();
    position.x += phase * 0.001f;
    transform().SetLocalPosition(position);
  }
  // Never finishes: at 1/60 second a step, one wait spans about 60,000 frames, so the sequence
  // stays waiting.
  engine::Routine Idle() {
    while (true) co_await engine::WaitForSeconds{1000.0f};
  }
};

// Tweens and sequences go to the first active objects, not to objects of their own: by default 0
// to 49 carry both and 50 to 199 a tween only.
struct Load {
  int activeObjects = 1000;
  int tweens = 200;
  int sequences = 50;
  int idleObjects = 0;
};

std::unique_ptr<engine::Engine> BuildScene(const Load& load) {
  auto engine = std::make_unique<engine::Engine>();
  for (int index = 0; index < load.activeObjects; ++index) {
    auto* object = engine::GameObject::Create("Active");
    auto* drifter = object->AddComponent<Drifter>();
    if (index < load.sequences) drifter->StartCoroutine(drifter->Idle());
    if (index < load.tweens) {
      // Looping keeps the tween running however many frames are measured.
      engine::tween::Scale(object, 2.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
  }
  for (int index = 0; index < load.idleObjects; ++index) {
    auto* object = engine::GameObject::Create("Idle");
    object->AddComponent<Drifter>();
    object->SetActive(false);
  }
  return engine;
}

void RunFrames(benchmark::State& state, const Load& load) {
  engine::Log::SetDebugEnabled(false);
  auto engine = BuildScene(load);
  // The step is fixed, so the simulated time per frame does not depend on the machine's speed; the
  // scene is built before the loop and is not timed.
  for (auto _ : state) engine->Step(1.0 / 60.0);
  state.counters["activeComponents"] = static_cast<double>(engine->activeComponentCount());
}

void BM_EngineFrame(benchmark::State& state) { RunFrames(state, Load{}); }

// The same load beside many inactive objects: the frame must cost the same.
void BM_EngineFrameWithIdleObjects(benchmark::State& state) {
  Load load;
  load.idleObjects = static_cast<int>(state.range(0));
  RunFrames(state, load);
}

}  // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameWithIdleObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
