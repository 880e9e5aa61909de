#pragma once

#include "backend/RateLimiter.h"

#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace backend {

class Storage;
class TrustedProxies;
struct ServerConfig;

// The backend's HTTP interface. Answers are JSON; refusals are {"error": "..."} with the
// status. Tokens never reach a log line.
class RequestHandlers {
 public:
  RequestHandlers(const ServerConfig& config, Storage& storage, const TrustedProxies& proxies);

  void Register(httplib::Server& server);

  // Fills an empty refusal body with {"error": "..."}; used as the server's error handler.
  static void DescribeError(httplib::Response& response);

 private:
  void Probe(const httplib::Request& request, httplib::Response& response);
  void Geolocation(const httplib::Request& request, httplib::Response& response);
  void SignIn(const httplib::Request& request, httplib::Response& response);
  void Config(const httplib::Request& request, httplib::Response& response);
  void PutDocument(const httplib::Request& request, httplib::Response& response);
  void GetDocument(const httplib::Request& request, httplib::Response& response);
  void Analytics(const httplib::Request& request, httplib::Response& response);

  // The uid whose token the request carries as "Authorization: Bearer TOKEN".
  std::optional<std::string> Authenticate(const httplib::Request& request);
  // The player's address: the peer's, or the one a trusted balancer names.
  std::string PlayerAddress(const httplib::Request& request) const;
  void LogRequest(const httplib::Request& request, const httplib::Response& response) const;

  const ServerConfig& config;
  Storage& storage;
  const TrustedProxies& proxies;
  RateLimiter signIns;          // by client address
  RateLimiter analyticsEvents;  // by user
};

}  // namespace backend
