/*
 * Plays a timed show in one coroutine and reports on it. The show changes the scene and moves
 * stepsDone and finished forward, while Summary walks the live objects and adds their hop counts,
 * so it can be called before the show is over.
 */
#include "scenes/DemoDirector.h"

#include <spdlog/fmt/fmt.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "scenes/DemoHopper.h"

void DemoDirector::Start() { StartCoroutine(RunShow()); }

// The waits add up, so the steps fall at about 1.0, 2.0 and 2.5 seconds of game time after the
// start.
engine::Routine DemoDirector::RunShow() {
  co_await engine::WaitForSeconds{kStepDelay};
  engine::GameObject* late = engine::GameObject::Create("Tofu 4");
  late->transform().SetPosition({-2.0f, 0.0f, 0.0f});
  late->AddComponent<DemoHopper>()->hopInterval = 0.3f;
  ++stepsDone;
  engine::Log::Debug("Tofu 4 joined the demo");

  co_await engine::WaitForSeconds{kStepDelay};
  // If no object has this name, nothing is switched off, but the step still counts.
  if (engine::GameObject* leaving = engine::Engine::Current().FindObjectByName("Tofu 2")) leaving->SetActive(false);
  ++stepsDone;
  engine::Log::Debug("Tofu 2 left the demo");

  co_await engine::WaitForSeconds{kStepDelay * 0.5f};
  ++stepsDone;
  finished = true;
  engine::Log::Debug("The demo show is over");
}

std::vector<std::string> DemoDirector::Summary() const {
  int objects = 0;
  int active = 0;
  // Show steps and hops share one total: 3 steps and hoppers with 4 and 2 hops give 9.
  int sequences = stepsDone;
  std::vector<std::string> hoppers;
  engine::Engine::Current().ForEachObject([&](engine::GameObject& object) {
    ++objects;
    if (object.activeInHierarchy()) ++active;
    const DemoHopper* hopper = object.GetComponent<DemoHopper>();
    // This leaves only the lambda, after the object has been counted, and the walk goes on.
    if (!hopper) return;
    sequences += hopper->hops;
    hoppers.push_back(fmt::format("  {}: {} hops, now at x = {:.2f}{}", object.name(), hopper->hops,
                                  object.transform().position().x, object.activeInHierarchy() ? "" : " (inactive)"));
  });
  std::vector<std::string> lines;
  lines.push_back(
      fmt::format("Demo ran {} frames ({:.2f} s of game time)", engine::Time::frameCount(), engine::Time::time()));
  lines.push_back(fmt::format("Objects: {} ({} active)", objects, active));
  lines.insert(lines.end(), hoppers.begin(), hoppers.end());
  lines.push_back(
      fmt::format("Timed sequences completed: {} (show {})", sequences, finished ? "finished" : "still running"));
  return lines;
}

void DemoDirector::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("stepsDone", stepsDone);
  inspector.Field("finished", finished);
}
