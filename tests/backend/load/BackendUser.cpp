/*
 * Speaks to one backend address over one HTTP connection and turns what comes back into an Answer,
 * a JSON document or nothing. SignIn or SignInAs has to come before PutDocument, PostEvents and
 * DocumentWithScore, which build on the uid and token left in the object. PutRaw and GetDocument
 * need neither, so they also serve for requests under foreign or absent credentials.
 */
#include "BackendUser.h"

namespace backend_load {
namespace {

constexpr const char* kJson = "application/json";
// Longer than the balancer waits for an instance (60 s): the client never gives up on a
// write that an instance may still store.
constexpr int kReadSeconds = 75;
constexpr int kConnectSeconds = 2;

}  // namespace

Answer ToAnswer(const httplib::Result& result) {
  if (!result) {
    // The default Answer has status 0, which no HTTP reply carries, so callers can tell silence
    // from a refusal.
    return {};
  }
  return {result->status, result->body};
}

BackendUser::BackendUser(const std::string& url) : url(url), client(std::make_unique<httplib::Client>(url)) {
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  client->set_connection_timeout(kConnectSeconds, 0);
  client->set_read_timeout(kReadSeconds, 0);
  client->set_write_timeout(kReadSeconds, 0);
}

bool BackendUser::SignIn() {
  const Answer answer = ToAnswer(client->Post("/v1/auth/anonymous", "", kJson));
  if (answer.status != 200) {
    return false;
  }
  // With exceptions off, a malformed body parses to a discarded value, which is_object() then
  // rejects.
  const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
  if (!body.is_object() || !body.contains("uid") || !body.contains("token") || !body["uid"].is_string() ||
      !body["token"].is_string()) {
    return false;
  }
  uid = body["uid"].get<std::string>();
  token = body["token"].get<std::string>();
  return true;
}

void BackendUser::SignInAs(const BackendUser& other) {
  // Only the identity is copied; the url and connection stay this object's own.
  uid = other.uid;
  token = other.token;
}

Answer BackendUser::PutDocument(const nlohmann::json& document) { return PutRaw(uid, document.dump(), Bearer()); }

Answer BackendUser::PutRaw(const std::string& documentUid, const std::string& body, const httplib::Headers& headers) {
  return ToAnswer(client->Put("/v1/documents/data/" + documentUid, headers, body, kJson));
}

std::optional<nlohmann::json> BackendUser::GetDocument(const std::string& documentUid) {
  const Answer answer = ToAnswer(client->Get("/v1/documents/data/" + documentUid));
  if (answer.status != 200) {
    return std::nullopt;
  }
  nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
  if (body.is_discarded()) {
    return std::nullopt;
  }
  return body;
}

Answer BackendUser::PostEvents(const nlohmann::json& batch) {
  return ToAnswer(client->Post("/v1/analytics/events", Bearer(), batch.dump(), kJson));
}

nlohmann::json BackendUser::DocumentWithScore(int score) const {
  // Depends on uid and score alone, so a checker can rebuild the expected document instead of
  // keeping it.
  return {{"uid", uid},     {"displayName", "Load " + uid.substr(0, 6)},
          {"avatarId", 3},  {"accId", 300},
          {"toolId", 1000}, {"score", score},
          {"country", "vn"}};
}

httplib::Headers BackendUser::Bearer() const { return {{"Authorization", "Bearer " + token}}; }

}  // namespace backend_load
