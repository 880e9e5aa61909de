/*
 * Talks HTTP to a backend from one worker thread, so that the calls asking for something return
 * without waiting for the network. Public methods put jobs or events into State under its mutex;
 * Run takes them out, jobs before analytics, and sends them through Perform and Transfer on a
 * single curl handle. Completions run on the worker with the mutex released, or on the caller's
 * thread once stopping has begun. The account comes from the credentials file or a sign-in and is
 * replaced after a 401. Stop cancels queued jobs, allows one last batch of events and joins the
 * worker.
 */
#include "platform/BackendClient.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/AsyncWork.h"
#include "platform/CurlLibrary.h"
#include "platform/Network.h"
#include "platform/OnlineCredentials.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// 4 times 1,048,576, so 4,194,304 bytes; an answer of exactly this size is still accepted.
constexpr std::size_t kMaxAnswerBytes = 4u << 20;
// Stop waits for the worker, so the last batch gets a short limit of its own to keep shutdown from
// hanging on a slow backend.
constexpr long kLastFlushTimeoutSeconds = 2;
// A longer wait asked by the backend is taken as this: the player's session is shorter.
constexpr double kMaxRetryAfterSeconds = 3600.0;

// Requests of one kind share the wait a backend asks for with "Retry-After".
enum class RequestKind { SignIn, Config, Document, Analytics, Count };

// The status stays 0 when no response arrived. A status outside 200 to 299 also fills the error,
// which is why ok() need not look at the status.
struct HttpAnswer {
  long status = 0;
  std::string body;
  std::string error;
  bool cancelled = false;
  std::optional<double> retryAfterSeconds;  // what the backend asked, capped
  bool ok() const { return error.empty() && !cancelled; }
};

// The JSON is built when the event is queued, so sending only copies it. The name is kept beside
// it for the log line written when a full queue drops the event.
struct QueuedEvent {
  std::uint64_t sequence = 0;
  std::string name;
  nlohmann::ordered_json json;
};

const CurlLibrary& Curl() { return CurlLibrary::Get(); }

struct AnswerBody {
  std::string text;
  bool tooLarge = false;
};

// "Retry-After: 120" or "Retry-After: Wed, 21 Oct 2015 07:28:00 GMT", in seconds from now.
std::optional<double> ReadRetryAfter(std::string value) {
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.pop_back();
  while (!value.empty() && value.front() == ' ') value.erase(value.begin());
  if (value.empty()) return std::nullopt;
  double seconds = 0.0;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // More than nine digits is far above the cap, so such a value is not converted at all. "120"
    // gives 120 seconds, while "7200" is cut to 3600 below.
    seconds = value.size() > 9 ? kMaxRetryAfterSeconds : std::stod(value);
  } else {
    const time_t when = Curl().getdate(value.c_str(), nullptr);
    if (when < 0) return std::nullopt;
    // A date already past gives a negative difference, which the clamp turns into 0, meaning no
    // wait.
    seconds = std::difftime(when, std::time(nullptr));
  }
  return std::clamp(seconds, 0.0, kMaxRetryAfterSeconds);
}

// Called by curl with one header line at a time, not ended by a zero byte, hence the explicit
// length. Header names ignore case, so the line's letters are lowered before they are compared
// with the lower-case name.
size_t CollectRetryAfter(char* data, size_t size, size_t count, void* user) {
  const size_t bytes = size * count;
  constexpr std::string_view kName = "retry-after:";
  std::string_view line(data, bytes);
  if (line.size() > kName.size() && std::equal(kName.begin(), kName.end(), line.begin(), [](char a, char b) {
        return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
      })) {
    *static_cast<std::optional<double>*>(user) = ReadRetryAfter(std::string(line.substr(kName.size())));
  }
  // Any other count would make curl abort the transfer, so lines of no interest are reported as
  // consumed too.
  return bytes;
}

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<AnswerBody*>(user);
  const size_t bytes = size * count;
  // Checked before appending, so the text never grows past the limit. Returning 0 makes curl stop
  // with a general write error; the flag lets Transfer name the real cause.
  if (body->text.size() + bytes > kMaxAnswerBytes) {
    body->tooLarge = true;
    return 0;
  }
  body->text.append(data, bytes);
  return bytes;
}

// "status 403: a user may write only its own document", from the backend's refusal body.
std::string RefusalText(long status, const std::string& body) {
  std::string text = "status " + std::to_string(status);
  // A body that is not JSON, such as a proxy's HTML page, parses to a discarded value and leaves
  // just the status in the text.
  nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (answer.is_object()) {
    auto reason = answer.find("error");
    if (reason != answer.end() && reason->is_string()) text += ": " + reason->get<std::string>();
  }
  return text;
}

// Text that is not valid UTF-8 is sent with replacement characters instead of failing.
template <typename Json>
std::string ToText(const Json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The document names its owner in "uid"; written for a renewed account, it names the new one.
nlohmann::ordered_json OwnedBy(nlohmann::ordered_json document, const std::string& formerUid, const std::string& uid) {
  // Only a "uid" equal to the former user's is replaced; a document without one, or naming
  // somebody else, passes unchanged. The document is taken by value, so the caller's copy keeps
  // the old owner.
  auto owner = document.find("uid");
  if (owner != document.end() && owner->is_string() && owner->get_ref<const std::string&>() == formerUid) *owner = uid;
  return document;
}

nlohmann::ordered_json EventJson(const AnalyticsEvent& event) {
  // Starts as an object so that an event without parameters is sent with {} and not null. When two
  // parameters share a name, the later value wins.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& parameter : event.parameters) {
    std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
  }
  return {{"name", event.name}, {"params", std::move(params)}};
}

// The backend refuses control characters in every text it stores.
bool HasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    // In UTF-8 the controls above ASCII are two bytes starting with 0xc2: U+0085 is c2 85 and is
    // caught, while U+00A9 is c2 a9 and passes.
    if (byte == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return true;  // U+0080 to U+009F
    }
  }
  return false;
}

// Gives the reason an event cannot be sent, or nothing when it can. Checking each event before it
// is queued matters because a 400 makes SendEvents drop the whole batch, good events included.
std::optional<std::string> EventProblem(const AnalyticsEvent& event) {
  if (event.name.empty()) return "it has no name";
  if (HasControlCharacter(event.name)) return "its name holds a control character";
  for (const AnalyticsParameter& parameter : event.parameters) {
    if (parameter.name.empty()) return "a parameter has no name";
    const std::string* text = std::get_if<std::string>(&parameter.value);
    if (HasControlCharacter(parameter.name) || (text && HasControlCharacter(*text))) {
      return "parameter '" + parameter.name + "' holds a control character";
    }
    const double* number = std::get_if<double>(&parameter.value);
    // The JSON library would write NaN or infinity as null, so the value would be lost without
    // notice.
    if (number && !std::isfinite(*number)) return "parameter '" + parameter.name + "' is not a finite number";
  }
  return std::nullopt;
}

}  // namespace

// Everything the caller's threads and the worker share, together with the worker's own code.
// Methods ending in Locked expect the mutex to be held; those that send requests take it
// themselves and must be entered without it, since std::mutex cannot be locked twice by one
// thread.
struct BackendClient::State {
  explicit State(Settings given) : settings(std::move(given)) {}

  using Job = std::function<void(bool cancelled)>;

  // Constant after construction, so both sides read it without the mutex.
  const Settings settings;

  mutable std::mutex mutex;  // everything below but the worker's own fields
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::deque<QueuedEvent> events;
  // Numbers grow from the front of the queue to the back; SendEvents relies on this to recognise
  // the events it has sent.
  std::uint64_t nextSequence = 1;
  std::size_t delivered = 0;
  // Counts events pushed out of a full queue; those in a batch the backend refused are in neither
  // counter.
  std::size_t dropped = 0;
  // Starts at the clock's epoch, so the first batch is due as soon as it can be sent.
  Clock::time_point nextEventAttempt{};
  std::optional<OnlineCredentials> account;
  // The backend no longer knew the account's token: a new one is made before the next
  // request that needs it.
  bool needsSignIn = false;
  // One earliest time per request kind, so a pause asked for analytics does not hold up documents.
  // Count serves only as the array's size.
  std::array<Clock::time_point, static_cast<std::size_t>(RequestKind::Count)> notBefore{};
  bool stopping = false;
  bool stopped = false;

  // Atomic because curl's progress callback reads it during a transfer, without the mutex.
  std::atomic<bool> abortRequests{false};
  std::thread worker;
  CURL* curl = nullptr;  // the worker's; kept between requests for its open connection

  void Run();
  void RunJobs(std::unique_lock<std::mutex>& lock);
  // Events wait in the queue until there is an account or one is due to be renewed; before the
  // first sign-in nothing is sent.
  bool CanSendEventsLocked() const { return !events.empty() && (account || needsSignIn); }
  bool EventsDueLocked(Clock::time_point now) const { return CanSendEventsLocked() && now >= nextEventAttempt; }
  void WaitForWork(std::unique_lock<std::mutex>& lock);
  void CancelQueuedJobs(std::unique_lock<std::mutex>& lock);
  void SendEvents(long timeoutSeconds);
  void Enqueue(Job job);

  bool SleepForLatency();
  HttpAnswer Perform(RequestKind kind, const char* method, const std::string& path, const std::string& body,
                     const std::string& token, long timeoutSeconds);
  std::optional<double> WaitLeft(RequestKind kind) const;
  void RememberWait(RequestKind kind, const HttpAnswer& answer);
  HttpAnswer Transfer(const char* method, const std::string& url, const std::string& body, const std::string& token,
                      long timeoutSeconds);
  static int AbortCheck(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

  std::optional<OnlineCredentials> Account() const {
    std::lock_guard lock(mutex);
    return account;
  }
  SignInResult SignInNow();
  void SignIn(const std::function<void(const SignInResult&)>& done);
  // After a 401 for `rejectedToken`: forgets that account and signs in anew. True when a new
  // account is there to use.
  bool RenewAccount(const std::string& rejectedToken);
  bool EnsureAccount();
  void FetchConfig(const std::function<void(const ConfigResult&)>& done);
  void PutDocument(const nlohmann::ordered_json& document, const std::function<void(const BackendResult&)>& done);
};

// ---------------------------------------------------------------- worker

void BackendClient::State::Run() {
  // Without a handle the worker still runs: Perform answers each request with an error, so
  // completions are called all the same.
  curl = CurlLibrary::Open() ? Curl().easyInit() : nullptr;
  std::unique_lock lock(mutex);
  while (!stopping) {
    WaitForWork(lock);
    if (stopping) break;
    // Each turn does one job or one batch and then checks for stopping again. Jobs go first, so
    // events wait while requests are queued.
    if (!jobs.empty()) {
      RunJobs(lock);
    } else if (EventsDueLocked(Clock::now())) {
      lock.unlock();
      SendEvents(settings.requestTimeoutSeconds);
      lock.lock();
    }
  }
  CancelQueuedJobs(lock);
  // Decided after the cancelled completions have run, since they may still have tracked events.
  // Without an account at this point the flush is skipped rather than preceded by a sign-in.
  bool lastFlush = !events.empty() && account;
  lock.unlock();
  // Stop raised this flag to break off the running request; left set, it would cancel the last
  // flush too.
  abortRequests.store(false);
  // Sends one batch at most, so with more than maxEventsPerBatch events queued the rest are
  // reported as undelivered below.
  if (lastFlush && Network::IsOnline()) SendEvents(kLastFlushTimeoutSeconds);
  lock.lock();
  if (!events.empty()) {
    engine::Log::Errorf("{} analytics events could not be delivered before shutting down", events.size());
  }
  lock.unlock();
  if (curl) Curl().easyCleanup(curl);
  curl = nullptr;
}

void BackendClient::State::WaitForWork(std::unique_lock<std::mutex>& lock) {
  auto ready = [this] { return stopping || !jobs.empty() || EventsDueLocked(Clock::now()); };
  // The timed wait is used only when events could really be sent. Before a sign-in the deadline
  // may already have passed, and waiting for it would make the loop spin.
  if (CanSendEventsLocked()) {
    wake.wait_until(lock, nextEventAttempt, ready);
  } else {
    wake.wait(lock, ready);
  }
}

// Expects the lock held and returns with it held. The job leaves the queue before the unlock, so
// other threads may add jobs while it runs, and its completion may call the client again.
void BackendClient::State::RunJobs(std::unique_lock<std::mutex>& lock) {
  Job job = std::move(jobs.front());
  jobs.pop_front();
  lock.unlock();
  try {
    job(false);
  } catch (const std::exception& failure) {
    engine::Log::Errorf("An online request's completion failed: {}", failure.what());
  }
  // Pairs with Begin in Enqueue and comes after the completion, so AsyncWork::WaitIdle does not
  // return while a completion is still running.
  AsyncWork::End();
  lock.lock();
}

void BackendClient::State::CancelQueuedJobs(std::unique_lock<std::mutex>& lock) {
  std::deque<Job> cancelled;
  // The jobs move to a local queue so they can run unlocked. A completion that asks for more gets
  // its new request cancelled at once, because Enqueue sees the stopping flag.
  cancelled.swap(jobs);
  lock.unlock();
  for (Job& job : cancelled) {
    try {
      job(true);
    } catch (const std::exception& failure) {
      engine::Log::Errorf("An online request's completion failed: {}", failure.what());
    }
    AsyncWork::End();
  }
  lock.lock();
}

void BackendClient::State::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex);
    if (!stopping) {
      // Counted while the mutex is held, so the worker cannot finish the job and call End before
      // Begin.
      AsyncWork::Begin();
      jobs.push_back(std::move(job));
      wake.notify_all();
      return;
    }
  }
  // The worker may already have emptied its queue, so the job is cancelled here on the caller's
  // thread, with the mutex released and without touching the AsyncWork count.
  job(true);
}

// ---------------------------------------------------------------- analytics

void BackendClient::State::SendEvents(long timeoutSeconds) {
  // Sends the oldest events as one batch. The events stay in the queue during the request and are
  // removed only once the backend has accepted or refused them, so a failed try loses nothing.
  nlohmann::ordered_json batch = nlohmann::ordered_json::array();
  std::uint64_t lastSequence = 0;
  std::string token;
  if (!EnsureAccount()) {
    std::lock_guard lock(mutex);
    // Without this delay the events would still be due, and Run would try to sign in again without
    // pause.
    nextEventAttempt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(settings.retrySeconds));
    return;
  }
  {
    std::lock_guard lock(mutex);
    if (!account) return;
    token = account->token;
    for (const QueuedEvent& event : events) {
      if (batch.size() >= settings.maxEventsPerBatch) break;
      batch.push_back(event.json);
      lastSequence = event.sequence;
    }
  }
  if (batch.empty()) return;
  nlohmann::ordered_json body = {{"events", std::move(batch)}};
  HttpAnswer answer =
      Perform(RequestKind::Analytics, "POST", "/v1/analytics/events", ToText(body), token, timeoutSeconds);
  // A refused batch would be refused again for ever: give it up rather than block the queue.
  bool refused = answer.status == 400;
  // After a successful renewal the attempt time is left alone, so Run sends the same events again
  // at once with the new token.
  bool renewed = answer.status == 401 && RenewAccount(token);
  std::size_t removed = 0;
  {
    std::lock_guard lock(mutex);
    if (answer.ok() || refused) {
      // TrackEvent may have dropped events from the front during the request, so removal goes by
      // sequence and not by count. If 1 to 3 were sent and 1 was dropped meanwhile, 2 and 3 are
      // removed and a newer 4 stays.
      while (!events.empty() && events.front().sequence <= lastSequence) {
        events.pop_front();
        ++removed;
      }
      if (answer.ok()) delivered += removed;
    } else if (!renewed) {
      // The longer wait wins: with retrySeconds at 30, a Retry-After of 120 gives 120 seconds, and
      // one of 10 gives 30.
      const double wait = std::max(settings.retrySeconds, answer.retryAfterSeconds.value_or(0.0));
      nextEventAttempt =
          Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    }
  }
  if (refused) {
    engine::Log::Errorf("The backend refused {} analytics events ({}); they are dropped", removed, answer.error);
  } else if (!answer.ok()) {
    engine::Log::Debugf("Analytics not sent ({}); kept for a later try", answer.cancelled ? "cancelled" : answer.error);
  }
}

// ---------------------------------------------------------------- HTTP

bool BackendClient::State::SleepForLatency() {
  double latency = Network::latencySeconds();
  if (latency <= 0.0) return true;
  std::unique_lock lock(mutex);
  // The condition is also notified for new jobs and events, but the predicate looks only at the
  // abort flag, so those do not shorten the delay. False means the request was cancelled while
  // waiting.
  return !wake.wait_for(lock, std::chrono::duration<double>(latency), [this] { return abortRequests.load(); });
}

int BackendClient::State::AbortCheck(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A value other than 0 makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which
  // Transfer reports as cancelled.
  return static_cast<State*>(user)->abortRequests.load() ? 1 : 0;
}

std::optional<double> BackendClient::State::WaitLeft(RequestKind kind) const {
  std::lock_guard lock(mutex);
  // A kind that was never paused holds the clock's epoch, which gives a negative rest and so no
  // wait.
  const Clock::duration left = notBefore[static_cast<std::size_t>(kind)] - Clock::now();
  if (left <= Clock::duration::zero()) return std::nullopt;
  return std::chrono::duration<double>(left).count();
}

void BackendClient::State::RememberWait(RequestKind kind, const HttpAnswer& answer) {
  // Only 429 and 503 start a pause, and only with a readable Retry-After; other answers leave an
  // earlier pause as it is.
  if ((answer.status != 429 && answer.status != 503) || !answer.retryAfterSeconds) return;
  std::lock_guard lock(mutex);
  notBefore[static_cast<std::size_t>(kind)] =
      Clock::now() +
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*answer.retryAfterSeconds));
}

// Runs one request of the given kind, turning failures into the answer's error so that callers
// need only check ok(). It blocks the worker and must be called with the mutex free.
HttpAnswer BackendClient::State::Perform(RequestKind kind, const char* method, const std::string& path,
                                         const std::string& body, const std::string& token, long timeoutSeconds) {
  HttpAnswer answer;
  if (std::optional<double> wait = WaitLeft(kind)) {
    // The backend asked for a pause: the request fails at once rather than add to its load.
    answer.status = 429;
    answer.retryAfterSeconds = *wait;
    // Rounded up so that a rest of 0.4 seconds reads as 1 and not 0.
    answer.error = "the backend asked to wait " + std::to_string(static_cast<long>(std::ceil(*wait))) + " more seconds";
    return answer;
  }
  try {
    // The simulated delay comes before the online check, so an offline failure takes as long to
    // arrive as an answer would, and a connection lost during the delay counts.
    if (!SleepForLatency()) {
      answer.cancelled = true;
      answer.error = "cancelled";
    } else if (!Network::IsOnline()) {
      answer.error = "offline";
    } else if (!curl) {
      answer.error = "could not create a request";
    } else {
      answer = Transfer(method, settings.baseUrl + path, body, token, timeoutSeconds);
    }
  } catch (const std::exception& failure) {
    answer.error = failure.what();
  }
  RememberWait(kind, answer);
  return answer;
}

HttpAnswer BackendClient::State::Transfer(const char* method, const std::string& url, const std::string& body,
                                          const std::string& token, long timeoutSeconds) {
  HttpAnswer answer;
  AnswerBody received;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = Curl().slistAppend(nullptr, "Content-Type: application/json");
  std::string authorization;
  if (!token.empty()) {
    authorization = "Authorization: Bearer " + token;
    headers = Curl().slistAppend(headers, authorization.c_str());
  }
  // Clears the options of the previous request, such as its body and method, but keeps the open
  // connection for reuse.
  Curl().easyReset(curl);
  Curl().easySetopt(curl, CURLOPT_URL, url.c_str());
  Curl().easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed: a 3xx status ends up as an error below.
  Curl().easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for its timeouts, which does not suit a process with several
  // threads.
  Curl().easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  Curl().easySetopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
  Curl().easySetopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
  Curl().easySetopt(curl, CURLOPT_CUSTOMREQUEST, method);
  Curl().easySetopt(curl, CURLOPT_HTTPHEADER, headers);
  if (std::string_view(method) != "GET") {
    // Curl keeps only the pointer, so the body must live until easyPerform returns. The size is
    // given separately so that curl need not look for a terminating zero.
    Curl().easySetopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    Curl().easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  Curl().easySetopt(curl, CURLOPT_WRITEFUNCTION, &CollectBody);
  Curl().easySetopt(curl, CURLOPT_WRITEDATA, &received);
  Curl().easySetopt(curl, CURLOPT_HEADERFUNCTION, &CollectRetryAfter);
  Curl().easySetopt(curl, CURLOPT_HEADERDATA, &answer.retryAfterSeconds);
  // Progress reporting is off by default, and with it the callback that lets Stop break off a
  // transfer.
  Curl().easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  Curl().easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &State::AbortCheck);
  Curl().easySetopt(curl, CURLOPT_XFERINFODATA, this);
  Curl().easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);

  CURLcode code = Curl().easyPerform(curl);
  // Curl does not copy the header list, so it can be freed only after the transfer.
  Curl().slistFreeAll(headers);
  Curl().easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  if (code == CURLE_ABORTED_BY_CALLBACK) {
    answer.cancelled = true;
    answer.error = "cancelled";
  } else if (code != CURLE_OK) {
    // The size limit is named first, as curl would report only a failed write. Next comes curl's
    // detailed text, and its general one if the buffer stayed empty.
    answer.error = received.tooLarge ? "answer larger than the limit"
                                     : (errorText[0] != '\0' ? errorText : Curl().easyStrerror(code));
  } else if (answer.status < 200 || answer.status > 299) {
    answer.error = RefusalText(answer.status, received.text);
  } else {
    answer.body = std::move(received.text);
  }
  return answer;
}

// ---------------------------------------------------------------- requests

SignInResult BackendClient::State::SignInNow() {
  // Asks for a new account even when one exists; EnsureAccount is the variant that checks first.
  // On failure the current account and needsSignIn stay unchanged.
  SignInResult result;
  HttpAnswer answer =
      Perform(RequestKind::SignIn, "POST", "/v1/auth/anonymous", "{}", {}, settings.requestTimeoutSeconds);
  result.status = answer.status;
  result.cancelled = answer.cancelled;
  result.error = answer.error;
  if (answer.ok()) {
    std::string reason;
    std::optional<OnlineCredentials> account = ParseSignInAnswer(answer.body, settings.backendName, &reason);
    if (!account) result.error = "unexpected sign-in answer: " + reason;
    if (account) {
      // Saved before the lock is taken, so threads reading uid() do not wait for the disk.
      if (settings.credentialsFile) account->Save(*settings.credentialsFile);
      std::lock_guard lock(mutex);
      this->account = account;
      needsSignIn = false;
      result.ok = true;
      result.uid = account->uid;
    }
  }
  return result;
}

void BackendClient::State::SignIn(const std::function<void(const SignInResult&)>& done) {
  SignInResult result = SignInNow();
  // Calling an empty std::function would throw, so the completion is optional throughout.
  if (done) done(result);
}

bool BackendClient::State::RenewAccount(const std::string& rejectedToken) {
  {
    std::lock_guard lock(mutex);
    // The token is compared so that only the rejected account is forgotten; if another has
    // replaced it already, EnsureAccount finds that one and no sign-in is made.
    if (account && account->token == rejectedToken) {
      engine::Log::Debugf("The backend does not know the account of user {}; signing in anew", account->uid);
      account.reset();
      needsSignIn = true;
    }
  }
  return EnsureAccount();
}

bool BackendClient::State::EnsureAccount() {
  {
    std::lock_guard lock(mutex);
    if (account) return true;
    // Nobody has signed in yet, and the first sign-in is left to SignInAnonymously; only a
    // rejected account is replaced from here.
    if (!needsSignIn) return false;
  }
  SignInResult result = SignInNow();
  if (!result.ok) engine::Log::Debugf("Signing in anew failed ({}); tried again later", result.error);
  return result.ok;
}

void BackendClient::State::FetchConfig(const std::function<void(const ConfigResult&)>& done) {
  ConfigResult result;
  // No token is sent, so the configuration can be fetched before anyone has signed in.
  HttpAnswer answer = Perform(RequestKind::Config, "GET", "/v1/config", {}, {}, settings.requestTimeoutSeconds);
  result.status = answer.status;
  result.cancelled = answer.cancelled;
  result.error = answer.error;
  if (answer.ok()) {
    // The request succeeded, so the error is still empty here; a parsing failure writes its reason
    // there and ok stays false.
    std::optional<std::map<std::string, std::string>> values = ParseConfigValues(answer.body, &result.error);
    if (values) {
      result.ok = true;
      result.values = std::move(*values);
    }
  }
  if (done) done(result);
}

void BackendClient::State::PutDocument(const nlohmann::ordered_json& document,
                                       const std::function<void(const BackendResult&)>& done) {
  BackendResult result;
  // The result can be ignored, as the lookup below shows whether there is an account.
  EnsureAccount();
  std::optional<OnlineCredentials> user = Account();
  if (!user) {
    result.error = "nobody is signed in";
    if (done) done(result);
    return;
  }
  auto put = [this](const OnlineCredentials& owner, const nlohmann::ordered_json& content) {
    return Perform(RequestKind::Document, "PUT", "/v1/documents/data/" + owner.uid, ToText(content), owner.token,
                   settings.requestTimeoutSeconds);
  };
  HttpAnswer answer = put(*user, document);
  // Tried once more at most: a second 401 goes to the caller, as does the first if renewal fails.
  // The retry changes both places that name the user, the path and the document's "uid".
  if (answer.status == 401 && RenewAccount(user->token)) {
    if (std::optional<OnlineCredentials> renewed = Account())
      answer = put(*renewed, OwnedBy(document, user->uid, renewed->uid));
  }
  result.status = answer.status;
  result.cancelled = answer.cancelled;
  result.error = answer.error;
  result.ok = answer.ok();
  if (done) done(result);
}

// ---------------------------------------------------------------- public side

BackendClient::BackendClient(Settings settings) : state_(std::make_unique<State>(std::move(settings))) {
  if (state_->settings.credentialsFile) {
    std::optional<OnlineCredentials> stored = OnlineCredentials::Load(*state_->settings.credentialsFile);
    // An account works only with the backend that issued it. The file of another backend's account
    // stays until a new sign-in overwrites it.
    if (stored && stored->backend == state_->settings.backendName) {
      state_->account = std::move(stored);
    } else if (stored) {
      engine::Log::Debug("The stored online account belongs to another backend; a new one will be made");
    }
  }
  // Started last, because the worker reads the account as soon as it runs. It holds a plain
  // pointer to State, which stays valid because the destructor joins the thread first.
  state_->worker = std::thread([state = state_.get()] { state->Run(); });
}

BackendClient::~BackendClient() { Stop(); }

const std::string& BackendClient::baseUrl() const { return state_->settings.baseUrl; }

std::string BackendClient::uid() const {
  std::lock_guard lock(state_->mutex);
  return state_->account ? state_->account->uid : std::string();
}

// False also while a rejected account awaits its replacement, since RenewAccount clears it before
// signing in.
bool BackendClient::HasUser() const { return !uid().empty(); }

// The completion is called exactly once for the job: with the backend's result, or marked
// cancelled if the client stops first. It normally runs on the worker, so it must guard what it
// shares with other threads.
void BackendClient::SignInAnonymously(std::function<void(const SignInResult&)> done) {
  state_->Enqueue([state = state_.get(), done = std::move(done)](bool cancelled) {
    if (!cancelled) return state->SignIn(done);
    SignInResult result;
    result.cancelled = true;
    result.error = "cancelled";
    if (done) done(result);
  });
}

void BackendClient::FetchConfig(std::function<void(const ConfigResult&)> done) {
  state_->Enqueue([state = state_.get(), done = std::move(done)](bool cancelled) {
    if (!cancelled) return state->FetchConfig(done);
    ConfigResult result;
    result.cancelled = true;
    result.error = "cancelled";
    if (done) done(result);
  });
}

void BackendClient::PutDocument(nlohmann::ordered_json document, std::function<void(const BackendResult&)> done) {
  // The job owns its document, so the caller may change or discard its own at once.
  state_->Enqueue([state = state_.get(), document = std::move(document), done = std::move(done)](bool cancelled) {
    if (!cancelled) return state->PutDocument(document, done);
    BackendResult result;
    result.cancelled = true;
    result.error = "cancelled";
    if (done) done(result);
  });
}

void BackendClient::TrackEvent(AnalyticsEvent event) {
  if (std::optional<std::string> problem = EventProblem(event)) {
    engine::Log::Errorf("Analytics event '{}' not sent: {}", event.name, *problem);
    return;
  }
  std::string droppedName;
  {
    std::lock_guard lock(state_->mutex);
    // The check for an empty queue matters when maxQueuedEvents is 0: front() on an empty deque is
    // undefined. With that setting the queue still holds the newest event.
    if (state_->events.size() >= state_->settings.maxQueuedEvents && !state_->events.empty()) {
      droppedName = state_->events.front().name;
      state_->events.pop_front();
      ++state_->dropped;
    }
    state_->events.push_back(QueuedEvent{state_->nextSequence++, event.name, EventJson(event)});
    state_->wake.notify_all();
  }
  // EventProblem has refused nameless events, so an empty name here means that nothing was
  // dropped. The log is written after the mutex is released.
  if (!droppedName.empty()) {
    engine::Log::Errorf("The analytics queue is full ({} events): dropped the oldest, '{}'",
                        state_->settings.maxQueuedEvents, droppedName);
  }
}

std::size_t BackendClient::queuedEventCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->events.size();
}

std::size_t BackendClient::deliveredEventCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->delivered;
}

std::size_t BackendClient::droppedEventCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->dropped;
}

// Later calls return at once. The first waits for the worker, so it must not come from a
// completion running on that thread, which would be joining itself.
void BackendClient::Stop() {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopped) return;
    state_->stopped = true;
    state_->stopping = true;
    state_->abortRequests.store(true);
    // The flags change under the mutex so that a worker about to sleep cannot miss them between
    // testing its predicate and waiting.
    state_->wake.notify_all();
  }
  // Joined with the mutex released, because the worker needs it to finish its shutdown.
  if (state_->worker.joinable()) state_->worker.join();
}

std::optional<OnlineCredentials> BackendClient::ParseSignInAnswer(std::string_view body, const std::string& backendName,
                                                                  std::string* error) {
  nlohmann::json given = nlohmann::json::parse(body, nullptr, false);
  if (!given.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  // Adds the backend's name, replacing one in the answer, so that the constructor can tell on the
  // next start whether the stored account belongs here.
  given["backend"] = backendName;
  return OnlineCredentials::Parse(ToText(given), error);
}

std::string BackendClient::DescribeRefusal(long status, std::string_view body) {
  return RefusalText(status, std::string(body));
}

std::optional<double> BackendClient::ParseRetryAfter(std::string_view value) {
  return ReadRetryAfter(std::string(value));
}

// All or nothing: one unreadable value rejects the whole set, while an empty "values" object
// succeeds with an empty map.
std::optional<std::map<std::string, std::string>> BackendClient::ParseConfigValues(std::string_view body,
                                                                                   std::string* error) {
  auto fail = [error](const char* reason) -> std::optional<std::map<std::string, std::string>> {
    if (error) *error = reason;
    return std::nullopt;
  };
  nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (!answer.is_object()) return fail("the remote values are not a JSON object");
  auto found = answer.find("values");
  if (found == answer.end() || !found->is_object()) return fail("the remote values have no \"values\" object");
  std::map<std::string, std::string> values;
  for (auto& [key, value] : found->items()) {
    // Lone surrogates and the like cannot be written back as text: refuse rather than throw.
    try {
      // Strings are taken without their quotes and other values as their JSON text, so 5 becomes
      // "5" and true becomes "true".
      values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    } catch (const nlohmann::json::exception&) {
      return fail("a remote value cannot be read as text");
    }
  }
  return values;
}

}  // namespace platform
