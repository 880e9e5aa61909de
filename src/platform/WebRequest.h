#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// One text download, in flight or finished. The request runs on a worker thread; the main
// thread polls IsDone() and then reads Result(). Every getter is safe from any thread.
class WebTask {
 public:
  bool IsDone() const;
  // The body when the answer's status was 200 to 298; empty before the task is done and
  // after any failure (other status, redirect, timeout, no network, unreadable body).
  std::string Result() const;
  // Status code of the answer; 0 when none arrived.
  long status() const;
  // Why the result is empty; empty on success. For the callers' log lines.
  std::string error() const;
  // Blocks until done or the timeout; true when done. For tests and shutdown: the game polls.
  bool Wait(std::chrono::milliseconds timeout) const;

  // Worker side: called once with the outcome.
  void Finish(long status, std::string body, std::string error);

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable finished_;
  bool done_ = false;
  long status_ = 0;
  std::string result_;
  std::string error_;
};

using WebTaskPtr = std::shared_ptr<const WebTask>;

// Web requests by URL over libcurl. Redirects are not followed. A game must not hang on a
// dead network for minutes, so connecting may take 10 s and the whole request 30 s.
class WebRequest {
 public:
  static constexpr long kConnectTimeoutSeconds = 10;
  static constexpr long kTotalTimeoutSeconds = 30;
  // A larger answer is dropped: no page the game reads comes near it.
  static constexpr std::size_t kMaxBodyBytes = 8u << 20;

  // Starts a GET of url and returns at once; the task never throws and never fails, a
  // problem only leaves its result empty. Honours the network seam: offline gives a
  // finished empty task, latency delays the request on its worker.
  static WebTaskPtr GetText(const std::string& url);

  // Aborts the requests in flight and joins their workers. Requests made later run normally.
  // Also runs at exit.
  static void Shutdown();
  // Workers not yet joined.
  static int workerCount();
};

}  // namespace platform
