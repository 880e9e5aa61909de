/*
 * Answers the backend's HTTP routes: finds out who is calling, applies the rate limits, checks the
 * body, then reads or writes the store and sends the result, as JSON everywhere but in the probe
 * page. Register binds the routes to methods through `this`, so the object must outlive the
 * server's use of them. A sign-in hands out a token and stores only its hash; document writes and
 * analytics present that token, and Authenticate hashes it again to find the uid. The handlers
 * share the configuration, the store, the proxy list and the two limiters.
 */
#include "backend/RequestHandlers.h"

#include "backend/AnalyticsBatch.h"
#include "backend/ClientAddress.h"
#include "backend/Document.h"
#include "backend/Log.h"
#include "backend/RemoteValues.h"
#include "backend/Secrets.h"
#include "backend/ServerConfig.h"
#include "backend/Storage.h"
#include "backend/TrustedProxies.h"

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace backend {
namespace {

constexpr std::size_t kUidBytes = 16;
constexpr std::size_t kTokenBytes = 32;
constexpr const char* kJson = "application/json";

void SendJson(httplib::Response& response, const nlohmann::json& body) {
  // Strings may hold bytes that are not valid UTF-8, for which dump() throws by default; the
  // replace handler writes U+FFFD instead, so an answer can still be sent.
  response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJson);
}

void Refuse(httplib::Response& response, int status, const std::string& message) {
  response.status = status;
  SendJson(response, {{"error", message}});
}

void RefuseForNow(httplib::Response& response, int retryAfterSeconds, const std::string& message) {
  response.set_header("Retry-After", std::to_string(retryAfterSeconds));
  Refuse(response, 429, message);
}

bool IsLowerHex(const std::string& text) {
  // True for empty text too, so Authenticate checks the length as well. Upper-case digits fail:
  // RandomHex writes tokens in lower case, and another spelling would hash differently.
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

// The token of "Bearer TOKEN" (scheme in any case), or empty text.
std::string BearerToken(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view scheme = "bearer ";
  // A header that is only the scheme holds no token; this test also keeps header[i] in the loop
  // below within the text.
  if (header.size() <= scheme.size()) {
    return {};
  }
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i]) {
      return {};
    }
  }
  return header.substr(scheme.size());
}

// Every value of a header that may come more than once, as one comma-separated list.
std::string JoinedHeader(const httplib::Request& request, const char* name) {
  std::string joined;
  const auto [first, last] = request.headers.equal_range(name);
  for (auto header = first; header != last; ++header) {
    // The comma goes in only once something has been joined: "a" and "b" give "a,b", and a single
    // value stays as it is.
    joined += joined.empty() ? header->second : "," + header->second;
  }
  return joined;
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Words for refusals that no handler described. Statuses not listed fall into two groups: 502
// gives "internal error", 418 gives "request refused".
const char* StatusText(int status) {
  switch (status) {
    case 400:
      return "bad request";
    case 401:
      return "no or unknown token";
    case 403:
      return "forbidden";
    case 404:
      return "not found";
    case 405:
      return "method not allowed";
    case 413:
      return "body over 64 KiB";
    case 414:
      return "request line too long";
    case 429:
      return "too many requests";
    default:
      return status >= 500 ? "internal error" : "request refused";
  }
}

}  // namespace

RequestHandlers::RequestHandlers(const ServerConfig& config, Storage& storage, const TrustedProxies& proxies)
    : config(config),
      storage(storage),
      proxies(proxies),
      signIns(config.limits.signInsPerAddress),
      analyticsEvents(config.limits.analyticsEventsPerUser) {}

void RequestHandlers::Register(httplib::Server& server) {
  using Request = const httplib::Request&;
  using Response = httplib::Response&;
  server.Get("/probe", [this](Request q, Response r) { Probe(q, r); });
  server.Get("/json.gp", [this](Request q, Response r) { Geolocation(q, r); });
  server.Post("/v1/auth/anonymous", [this](Request q, Response r) { SignIn(q, r); });
  server.Get("/v1/config", [this](Request q, Response r) { Config(q, r); });
  // The group captures the uid as matches[1]. A uid from SignIn is 32 hex characters and fits; an
  // id with other characters or over 128 long does not match this route.
  server.Put(R"(/v1/documents/data/([A-Za-z0-9_-]{1,128}))", [this](Request q, Response r) { PutDocument(q, r); });
  server.Get(R"(/v1/documents/data/([A-Za-z0-9_-]{1,128}))", [this](Request q, Response r) { GetDocument(q, r); });
  server.Post("/v1/analytics/events", [this](Request q, Response r) { Analytics(q, r); });
  server.set_logger([this](Request q, const httplib::Response& r) { LogRequest(q, r); });
}

// With --verbose: each request with the player's address, and the balancer's when it came
// through one.
void RequestHandlers::LogRequest(const httplib::Request& request, const httplib::Response& response) const {
  if (!Log()->should_log(spdlog::level::debug)) {
    return;
  }
  const std::string player = PlayerAddress(request);
  if (player == request.remote_addr) {
    Log()->debug("{} {} {} from {}", request.method, request.path, response.status, player);
  } else {
    Log()->debug("{} {} {} from {} via {}", request.method, request.path, response.status, player, request.remote_addr);
  }
}

void RequestHandlers::DescribeError(httplib::Response& response) {
  // cpp-httplib also calls the error handler for refusals the handlers wrote themselves; testing
  // for an empty body keeps their more exact message.
  if (response.body.empty()) {
    SendJson(response, {{"error", StatusText(response.status)}});
  }
}

void RequestHandlers::Probe(const httplib::Request&, httplib::Response& response) {
  response.set_content(
      "<!doctype html><html><head><title>Capybara backend</title></head>"
      "<body><p>online</p></body></html>",
      "text/html");
}

void RequestHandlers::Geolocation(const httplib::Request& request, httplib::Response& response) {
  SendJson(response, config.geo.Lookup(PlayerAddress(request)));
}

void RequestHandlers::SignIn(const httplib::Request& request, httplib::Response& response) {
  const std::string address = ClientAddressKey(PlayerAddress(request));
  // Take gives the seconds to wait when the address is over its limit, and nothing when it may go
  // on. Asking before the uid is made means a refused sign-in adds no user.
  if (const std::optional<int> wait = signIns.Take(address, 1.0)) {
    Log()->debug("sign-in from {} refused: too many", address);
    return RefuseForNow(response, *wait, "too many sign-ins from this address, try again later");
  }
  const std::string uid = RandomHex(kUidBytes);
  const std::string token = RandomHex(kTokenBytes);
  // The uid is 32 hex characters and the token 64. Only the hash is stored, so the answer below is
  // the one time the token can be given out.
  storage.AddUser(uid, Sha256Hex(token));
  Log()->info("signed in new anonymous user {}", uid);
  SendJson(response, {{"uid", uid}, {"token", token}});
}

void RequestHandlers::Config(const httplib::Request&, httplib::Response& response) {
  SendJson(response, {{"values", RemoteValues(config, storage)}});
}

std::string RequestHandlers::PlayerAddress(const httplib::Request& request) const {
  if (proxies.Empty()) {
    return request.remote_addr;
  }
  return proxies.PlayerAddress(request.remote_addr, JoinedHeader(request, "X-Forwarded-For"),
                               request.get_header_value("X-Real-IP"));
}

std::optional<std::string> RequestHandlers::Authenticate(const httplib::Request& request) {
  const std::string token = BearerToken(request);
  // 32 bytes make 64 hex characters; anything else cannot be a token from SignIn and is turned
  // away without a store lookup.
  if (token.size() != kTokenBytes * 2 || !IsLowerHex(token)) {
    return std::nullopt;
  }
  return storage.UidForTokenHash(Sha256Hex(token));
}

void RequestHandlers::PutDocument(const httplib::Request& request, httplib::Response& response) {
  const std::string pathUid = request.matches[1];
  const std::optional<std::string> caller = Authenticate(request);
  if (!caller) {
    return Refuse(response, 401, "no or unknown token");
  }
  // Ownership is settled before the body is looked at, so a write to another user's document gets
  // 403 whatever it contains.
  if (*caller != pathUid) {
    Log()->warn("user {} tried to write the document of {}", *caller, pathUid);
    return Refuse(response, 403, "a user may write only its own document");
  }
  DocumentCheck check = ValidateDocument(request.body, pathUid);
  if (!check.document) {
    return Refuse(response, 400, check.error);
  }
  storage.PutDocument(*check.document);
  SendJson(response, check.document->ToJson());
}

void RequestHandlers::GetDocument(const httplib::Request& request, httplib::Response& response) {
  const std::optional<Document> document = storage.GetDocument(request.matches[1]);
  if (!document) {
    return Refuse(response, 404, "no such document");
  }
  SendJson(response, document->ToJson());
}

void RequestHandlers::Analytics(const httplib::Request& request, httplib::Response& response) {
  const std::optional<std::string> caller = Authenticate(request);
  if (!caller) {
    return Refuse(response, 401, "no or unknown token");
  }
  AnalyticsBatch batch = ParseAnalyticsBatch(request.body);
  if (!batch.events) {
    return Refuse(response, 400, batch.error);
  }
  // An empty batch still costs 1, so sending many of them is limited too; 40 events cost 40.
  const double cost = std::max<double>(1.0, static_cast<double>(batch.events->size()));
  // A batch larger than the burst could not be paid for however long the client waited, so it gets
  // a final 400 instead of a 429 that invites a retry. With a burst of 100, a batch of 101 events
  // ends here.
  if (cost > analyticsEvents.Burst()) {
    return Refuse(
        response, 400,
        "more than " + std::to_string(static_cast<long long>(analyticsEvents.Burst())) + " events in one batch");
  }
  if (const std::optional<int> wait = analyticsEvents.Take(*caller, cost)) {
    return RefuseForNow(response, *wait, "too many analytics events, try again later");
  }
  storage.AddEvents(*caller, NowMs(), *batch.events);
  SendJson(response, {{"stored", batch.events->size()}});
}

}  // namespace backend
