#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// Work that finishes on a service's own thread but must continue on the game's main thread.
// Any thread may Post; the main thread runs what was posted once per frame with Drain.
class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  // Runs everything posted before the call, in posting order. Work posted while draining
  // waits for the next Drain. Main thread only.
  static void Drain();
  // Drops what is queued without running it (tests, shutdown).
  static void Clear();
  static std::size_t size();
};

}  // namespace platform
