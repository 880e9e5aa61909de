#pragma once

#include <functional>

// What the screens ask of the run. The run sits above the screens, so the scene builder
// connects these to the run controller and the capybara; a scene without a run leaves them
// empty and the screens do without.
struct RunHooks {
  // True once a run has started.
  std::function<bool()> isRunning;
  // The start button was pressed.
  std::function<void()> startRun;
  // The player switched between the classic and the gravity run.
  std::function<void(bool classic)> setClassicMode;
  // A watched ad earned the coming run a shield, or a rocket start.
  std::function<void()> givePreShield;
  std::function<void()> givePreRocket;
};
