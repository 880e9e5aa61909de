#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/OnlineCredentials.h"

namespace platform {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;  // sent in this order
};

struct BackendResult {
  bool ok = false;
  bool cancelled = false;  // the client stopped before the request could finish
  long status = 0;         // 0 when no answer arrived
  std::string error;       // why it failed; never holds the token
};

struct SignInResult : BackendResult {
  std::string uid;
};

struct ConfigResult : BackendResult {
  std::map<std::string, std::string> values;
};

// The game's client of its backend's HTTP interface. Every request runs on one worker
// thread in the order asked; completions are called on that worker, so callers that need
// the main thread hand them to MainThreadQueue. Requests honour the network seam: offline
// fails at once, latency delays each request.
//
// Analytics events are queued and sent in batches in the background once a user is
// signed in; a failed send keeps them queued and is retried later, so nothing is lost while
// the network is away. The queue is capped; beyond it the oldest events are dropped with an
// error line.
//
// A 401 for the stored account's token means the backend no longer knows it (its database
// was started anew): the client then signs in as a new user, keeps that account, and sends
// the refused request again once. A 429 or 503 with "Retry-After" is honoured: requests of
// that kind fail at once (status 429) until the wait is over, and queued analytics wait for
// it.
class BackendClient {
 public:
  struct Settings {
    std::string baseUrl;  // e.g. "http://127.0.0.1:8080", no trailing slash
    // Where the account is kept between launches; none keeps it in memory only.
    std::optional<std::filesystem::path> credentialsFile;
    // Names the backend an account belongs to; a stored account of another one is not used.
    std::string backendName;
    std::size_t maxQueuedEvents = 1000;
    std::size_t maxEventsPerBatch = 100;
    double retrySeconds = 5.0;
    long connectTimeoutSeconds = 5;
    long requestTimeoutSeconds = 15;
  };

  explicit BackendClient(Settings settings);
  ~BackendClient();
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  const std::string& baseUrl() const;

  // The signed-in user's id, empty while there is none. The stored account counts from the
  // start. Safe from any thread.
  std::string uid() const;
  bool HasUser() const;

  // A new anonymous user, which replaces the current one and is written to the account file.
  void SignInAnonymously(std::function<void(const SignInResult&)> done);
  // Every remote value as text.
  void FetchConfig(std::function<void(const ConfigResult&)> done);
  // Replaces the signed-in user's document in collection "data".
  void PutDocument(nlohmann::ordered_json document, std::function<void(const BackendResult&)> done);

  // Queues an event; events without a name or with a non-finite number are refused with an
  // error line. Safe from any thread.
  void TrackEvent(AnalyticsEvent event);
  std::size_t queuedEventCount() const;
  std::size_t deliveredEventCount() const;
  std::size_t droppedEventCount() const;

  // Cancels the requests not yet started (their completions get cancelled = true), makes one
  // short last attempt to deliver queued events, and joins the worker. Safe to call twice.
  void Stop();

  // Reads the answer of GET /v1/config, {"values": {"KEY": "TEXT"}}. A value that is not
  // text is kept as its compact JSON text. nullopt, with the reason in error, when the answer
  // is not of that shape. Never throws.
  static std::optional<std::map<std::string, std::string>> ParseConfigValues(std::string_view body,
                                                                             std::string* error = nullptr);
  // Reads the answer of POST /v1/auth/anonymous, {"uid": "...", "token": "..."}, as an
  // account of the backend named backendName. nullopt, with the reason in error, when it is
  // not one. Never throws.
  static std::optional<OnlineCredentials> ParseSignInAnswer(std::string_view body, const std::string& backendName,
                                                            std::string* error = nullptr);
  // "status 403: a user may write only its own document": the status and the reason that a
  // refusal's body {"error": "..."} gives, when it gives one.
  static std::string DescribeRefusal(long status, std::string_view body);
  // The seconds a "Retry-After" value (seconds or an HTTP date) asks to wait, capped;
  // nullopt when it is neither.
  static std::optional<double> ParseRetryAfter(std::string_view value);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
