#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace backend_load {

// What one request came back with: the status, or 0 when no answer came (the connection
// could not be made or broke).
struct Answer {
  int status = 0;
  std::string body;
};

// One anonymous player of the backend at one address: its own keep-alive connection, its
// user id and token once signed in.
class BackendUser {
 public:
  explicit BackendUser(const std::string& url);

  // Signs in as a new user; false when the answer was no user.
  bool SignIn();
  // Takes the user of another connection (to ask another instance with the same token).
  void SignInAs(const BackendUser& other);

  Answer PutDocument(const nlohmann::json& document);
  // PUT with the headers and body as given, to any user's document.
  Answer PutRaw(const std::string& uid, const std::string& body, const httplib::Headers& headers);
  // The stored document of `uid`, or none (404, or no answer).
  std::optional<nlohmann::json> GetDocument(const std::string& uid);
  Answer PostEvents(const nlohmann::json& batch);

  // The user's own document with the given score.
  nlohmann::json DocumentWithScore(int score) const;
  httplib::Headers Bearer() const;

  const std::string& Uid() const { return uid; }
  const std::string& Token() const { return token; }
  const std::string& Url() const { return url; }

 private:
  std::string url;
  std::unique_ptr<httplib::Client> client;
  std::string uid;
  std::string token;
};

Answer ToAnswer(const httplib::Result& result);

}  // namespace backend_load
