/*
 * Fetches text over HTTP on one thread per request and delivers the outcome through a shared
 * WebTask. GetText creates the task and gives it to the pool; the worker runs Run, which calls
 * Perform and then Finish, and Finish wakes waiting callers. Failures on the way also end in
 * Finish, as an error text. Shutdown raises a flag that the latency wait and curl's progress
 * callback both watch, then joins the workers.
 */
#include "platform/WebRequest.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/AsyncWork.h"
#include "platform/CurlLibrary.h"
#include "platform/Network.h"

namespace platform {
namespace {

constexpr long kFirstFailedStatus = 299;

// The pool keeps the task beside its thread to see, through IsDone, which threads can be joined.
struct Worker {
  std::thread thread;
  std::shared_ptr<const WebTask> task;
};

// The workers in flight. Joined on Shutdown and at exit, so no worker outlives the data it
// writes to.
class WorkerPool {
 public:
  ~WorkerPool() { StopAll(); }

  void Start(std::shared_ptr<WebTask> task, std::string url);
  void StopAll();
  // Includes finished workers that have not been joined yet; that happens at the next Start or
  // StopAll.
  int size() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(workers_.size());
  }

  bool stopping() const { return stopping_.load(); }
  // False when shutdown cut the wait short.
  bool SleepUnlessStopped(double seconds) {
    std::unique_lock lock(stopMutex_);
    // wait_for returns the predicate's value, true once stopping, so the negation gives true after
    // a full sleep.
    return !stopSignal_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
  }

 private:
  void JoinFinished();

  std::mutex mutex_;
  std::vector<Worker> workers_;
  std::atomic<bool> stopping_{false};
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
};

WorkerPool& Pool() {
  static WorkerPool pool;
  return pool;
}

const CurlLibrary& Curl() { return CurlLibrary::Get(); }

struct Body {
  std::string text;
  bool tooLarge = false;
};

// The limit is tested before appending, so text never grows past kMaxBodyBytes. The flag lets
// Perform name the real cause instead of curl's write error.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t bytes = size * count;
  if (body->text.size() + bytes > WebRequest::kMaxBodyBytes) {
    body->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  body->text.append(data, bytes);
  return bytes;
}

// A result other than zero makes curl abort the transfer.
int AbortOnShutdown(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return Pool().stopping() ? 1 : 0; }

struct Outcome {
  long status = 0;
  std::string body;
  std::string error;
};

Outcome Perform(const std::string& url) {
  Outcome outcome;
  // Must succeed before the library's functions are used through Curl().
  if (!CurlLibrary::Open()) {
    outcome.error = "no web requests without libcurl";
    return outcome;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(Curl().easyInit(), Curl().easyCleanup);
  if (!curl) {
    outcome.error = "could not create a request";
    return outcome;
  }
  Body body;
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* handle = curl.get();
  Curl().easySetopt(handle, CURLOPT_URL, url.c_str());
  Curl().easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed; a 302 ends as the error "status 302".
  Curl().easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for timeouts, which does not suit a process with several
  // threads.
  Curl().easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
  Curl().easySetopt(handle, CURLOPT_CONNECTTIMEOUT, WebRequest::kConnectTimeoutSeconds);
  Curl().easySetopt(handle, CURLOPT_TIMEOUT, WebRequest::kTotalTimeoutSeconds);
  Curl().easySetopt(handle, CURLOPT_ACCEPT_ENCODING, "");
  Curl().easySetopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
  Curl().easySetopt(handle, CURLOPT_WRITEDATA, &body);
  // curl calls the progress function only with this switched off; without it a shutdown could not
  // interrupt a transfer.
  Curl().easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
  Curl().easySetopt(handle, CURLOPT_XFERINFOFUNCTION, &AbortOnShutdown);
  Curl().easySetopt(handle, CURLOPT_ERRORBUFFER, errorText);

  CURLcode code = Curl().easyPerform(handle);
  // Read even after a failure, so a status can come together with an error, for example when the
  // body was too large. It stays 0 when no response arrived.
  Curl().easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &outcome.status);
  if (code != CURLE_OK) {
    outcome.error =
        body.tooLarge ? "answer larger than the limit" : (errorText[0] != '\0' ? errorText : Curl().easyStrerror(code));
  } else if (outcome.status < 200 || outcome.status >= kFirstFailedStatus) {
    outcome.error = "status " + std::to_string(outcome.status);
  } else {
    outcome.body = std::move(body.text);
  }
  return outcome;
}

// Catches everything, because an exception leaving a thread would end the process and would skip
// AsyncWork::End in the caller.
void Run(const std::shared_ptr<WebTask>& task, const std::string& url) {
  try {
    double latency = Network::latencySeconds();
    if (latency > 0.0 && !Pool().SleepUnlessStopped(latency)) {
      task->Finish(0, {}, "shut down");
      return;
    }
    // Checked again after the wait, since the connection may have gone since GetText looked.
    if (!Network::IsOnline()) {
      task->Finish(0, {}, "offline");
      return;
    }
    Outcome outcome = Perform(url);
    task->Finish(outcome.status, std::move(outcome.body), std::move(outcome.error));
  } catch (const std::exception& failure) {
    task->Finish(0, {}, failure.what());
  } catch (...) {
    task->Finish(0, {}, "request failed");
  }
}

void WorkerPool::Start(std::shared_ptr<WebTask> task, std::string url) {
  std::lock_guard lock(mutex_);
  JoinFinished();
  // Copied before the lambda takes task by move.
  std::shared_ptr<const WebTask> watched = task;
  // Counted before the thread exists, so its End cannot come first. If the thread cannot be
  // created, the handler below balances the count and GetText reports the reason.
  AsyncWork::Begin();
  try {
    std::thread thread([task = std::move(task), url = std::move(url)] {
      Run(task, url);
      AsyncWork::End();
    });
    workers_.push_back(Worker{std::move(thread), std::move(watched)});
  } catch (...) {
    AsyncWork::End();
    throw;
  }
}

// Called with mutex_ held. A finished task's worker is only returning, so joining is brief.
void WorkerPool::JoinFinished() {
  std::erase_if(workers_, [](Worker& worker) {
    if (!worker.task->IsDone()) return false;
    worker.thread.join();
    return true;
  });
}

void WorkerPool::StopAll() {
  {
    // Setting the flag under stopMutex_ keeps a worker from missing the signal between testing the
    // flag and going to sleep.
    std::lock_guard stopLock(stopMutex_);
    stopping_.store(true);
  }
  stopSignal_.notify_all();
  std::vector<Worker> stopped;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but joined after it, so size() is not blocked while transfers wind
    // down.
    stopped.swap(workers_);
  }
  for (Worker& worker : stopped) worker.thread.join();
  // Lowered again so the pool accepts new requests after a Shutdown.
  stopping_.store(false);
}

}  // namespace

bool WebTask::IsDone() const {
  std::lock_guard lock(mutex_);
  return done_;
}

std::string WebTask::Result() const {
  std::lock_guard lock(mutex_);
  // Empty until the task is done, and also after a failure; error() tells the two apart.
  return done_ ? result_ : std::string();
}

long WebTask::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::string WebTask::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

// Returns at once when the task is already done, and false when the timeout passes first.
bool WebTask::Wait(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return finished_.wait_for(lock, timeout, [this] { return done_; });
}

// The first call wins and later ones are ignored. All fields change under one lock, so a reader
// that sees done_ also finds the final status, body and error.
void WebTask::Finish(long status, std::string body, std::string error) {
  {
    std::lock_guard lock(mutex_);
    if (done_) return;
    status_ = status;
    result_ = std::move(body);
    error_ = std::move(error);
    done_ = true;
  }
  finished_.notify_all();
}

// Offline and start failures come back as a finished task, so callers handle them like any other
// failed request.
WebTaskPtr WebRequest::GetText(const std::string& url) {
  auto task = std::make_shared<WebTask>();
  try {
    if (!Network::IsOnline()) {
      task->Finish(0, {}, "offline");
      return task;
    }
    Pool().Start(task, url);
  } catch (const std::exception& failure) {
    task->Finish(0, {}, failure.what());
  } catch (...) {
    task->Finish(0, {}, "request could not start");
  }
  return task;
}

void WebRequest::Shutdown() { Pool().StopAll(); }

int WebRequest::workerCount() { return Pool().size(); }

}  // namespace platform
