/*
 * Counts frames and presses of mouse button 0, and sets ready from a coroutine whose id is kept so
 * that Reset can stop it.
 */
#include "scenes/DemoCounter.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Inspector.h"

void DemoCounter::Start() { readyRoutine_ = StartCoroutine(GetReady()); }

void DemoCounter::Update() {
  ++count;
  if (engine::Input::GetMouseButtonDown(0)) {
    ++taps;
    lastTap = engine::Input::mousePosition();
  }
}

void DemoCounter::Reset() {
  // The old wait must end first: after a reset at 0.3 s it would still set ready at 0.5 s, not 0.8
  // s. Taps survive a reset.
  StopCoroutine(readyRoutine_);
  count = 0;
  ready = false;
  readyRoutine_ = StartCoroutine(GetReady());
}

engine::Routine DemoCounter::GetReady() {
  co_await engine::WaitForSeconds{kReadyDelay};
  ready = true;
}

void DemoCounter::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("label", label);
  inspector.Field("count", count);
  inspector.Field("ready", ready);
  inspector.Field("taps", taps);
  inspector.Field("lastTap", lastTap);
  inspector.Field("speed", speed);
  inspector.Field("button", button.get());
  inspector.Field("hidden", hidden.get());
  inspector.Field("stats", stats);
  inspector.Operation("Reset", [this] { Reset(); });
}
