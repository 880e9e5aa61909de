#pragma once

#include <chrono>

namespace platform {

// Counts outside requests in flight (web pages, online-service calls). A headless run
// steps its frames far faster than the clock on the wall; it waits here before each frame
// so that a request finishes in the same frame on every run, whatever the machine's speed.
class AsyncWork {
 public:
  static void Begin();
  static void End();
  static int inFlight();
  // True when nothing is in flight, or everything finished within the limit.
  static bool WaitIdle(std::chrono::milliseconds limit);
};

// Marks one request in flight for as long as it lives.
class AsyncWorkScope {
 public:
  AsyncWorkScope() { AsyncWork::Begin(); }
  AsyncWorkScope(const AsyncWorkScope&) = delete;
  AsyncWorkScope& operator=(const AsyncWorkScope&) = delete;
  ~AsyncWorkScope() { AsyncWork::End(); }
};

}  // namespace platform
