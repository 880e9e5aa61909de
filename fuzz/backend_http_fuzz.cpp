// Feeds arbitrary bytes, as received on one connection, to the backend's request handling:
// the framer that cuts requests out of the bytes, the HTTP library's parsing and routing,
// and the backend's own handlers over a real database. Every request must end in an
// answer, and every refusal must say why as {"error": "..."}. The words UID and TOKEN in
// the input stand for a user signed in beforehand (32 and 64 characters: a seed's
// Content-Length counts them so), so the fuzzer reaches the requests that need one.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "backend/Log.h"
#include "backend/RequestFramer.h"
#include "backend/RequestHandlers.h"
#include "backend/ServerConfig.h"
#include "backend/SqliteStorage.h"
#include "backend/TrustedProxies.h"

namespace {

constexpr std::size_t kMostRequestsPerInput = 4;

constexpr const char* kConfig = R"({
  "values": {"AdConfigParam": {"blockCount": 7}, "TestDevices": [], "GlobalRanking": [{"country": "vn", "point": 5}]},
  "geo": {"ranges": [{"from": "127.0.0.0", "to": "127.255.255.255", "geoplugin_countryCode": "VN"}]}
})";

// One request already read whole; the answer is collected instead of sent.
class MemoryStream : public httplib::Stream {
 public:
  explicit MemoryStream(std::string_view request) : unread_(request) {}

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* buffer, size_t size) override {
    std::size_t count = std::min(size, unread_.size());
    std::copy_n(unread_.data(), count, buffer);
    unread_.remove_prefix(count);
    return static_cast<ssize_t>(count);
  }
  using httplib::Stream::write;
  ssize_t write(const char* bytes, size_t size) override {
    answer.append(bytes, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 40000;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 8080;
  }
  socket_t socket() const override { return INVALID_SOCKET; }

  std::string answer;

 private:
  std::string_view unread_;
};

// The backend's handlers behind the HTTP library's own parsing and routing, set up as the
// backend's server sets them up.
class Dispatcher : public httplib::Server {
 public:
  Dispatcher(backend::RequestHandlers& handlers, std::size_t maxBodyBytes) {
    handlers.Register(*this);
    set_payload_max_length(maxBodyBytes);
    set_error_handler([](const httplib::Request&, httplib::Response& response) {
      backend::RequestHandlers::DescribeError(response);
    });
    set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
      response.status = 500;
      response.set_content(R"({"error": "internal error"})", "application/json");
    });
  }

  std::string Answer(std::string_view request) {
    MemoryStream stream(request);
    bool closed = false;
    process_request(stream, true, closed, {});
    return stream.answer;
  }
};

struct Backend {
  std::filesystem::path folder;
  backend::ServerConfig config;
  std::unique_ptr<backend::Storage> storage;
  backend::TrustedProxies noProxies;
  std::unique_ptr<backend::RequestHandlers> handlers;
  std::unique_ptr<Dispatcher> dispatcher;
  std::string uid;
  std::string token;
};

Backend& TheBackend() {
  static Backend* made = [] {
    backend::Log()->set_level(spdlog::level::off);
    auto* made = new Backend();
    made->folder = std::filesystem::temp_directory_path() / ("capy-backend-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(made->folder);
    std::filesystem::create_directories(made->folder);
    made->config = backend::ServerConfig::Parse(kConfig);
    backend::StorageOptions options;
    options.durableWrites = false;
    made->storage = std::make_unique<backend::SqliteStorage>((made->folder / "backend.sqlite3").string(), options);
    made->handlers = std::make_unique<backend::RequestHandlers>(made->config, *made->storage, made->noProxies);
    made->dispatcher =
        std::make_unique<Dispatcher>(*made->handlers, made->config.limits.connections.framing.maxBodyBytes);
    std::string answer = made->dispatcher->Answer(
        "POST /v1/auth/anonymous HTTP/1.1\r\nHost: fuzz\r\nContent-Type: application/json\r\n"
        "Content-Length: 2\r\n\r\n{}");
    nlohmann::json account = nlohmann::json::parse(answer.substr(answer.find("\r\n\r\n") + 4), nullptr, false);
    if (!account.is_object() || !account["uid"].is_string() || !account["token"].is_string()) std::abort();
    made->uid = account["uid"];
    made->token = account["token"];
    std::atexit([] { std::filesystem::remove_all(TheBackend().folder); });
    return made;
  }();
  return *made;
}

void ReplaceAll(std::string& text, std::string_view word, const std::string& value) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size())) {
    text.replace(at, word.size(), value);
  }
}

std::string WithAccount(std::string_view input, const Backend& backend) {
  std::string text(input);
  ReplaceAll(text, "TOKEN", backend.token);
  ReplaceAll(text, "UID", backend.uid);
  return text;
}

// An answer is a status line, headers and, for a refusal, {"error": "..."}.
void CheckAnswer(const std::string& answer) {
  if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) std::abort();
  int status = std::atoi(answer.c_str() + 9);
  if (status < 100 || status > 599) std::abort();
  std::size_t bodyStart = answer.find("\r\n\r\n");
  if (bodyStart == std::string::npos) std::abort();
  std::string_view body(answer.data() + bodyStart + 4, answer.size() - bodyStart - 4);
  if (status < 400 || body.empty()) return;
  nlohmann::json refusal = nlohmann::json::parse(body, nullptr, false);
  if (!refusal.is_object() || !refusal.contains("error") || !refusal["error"].is_string()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Backend& backend = TheBackend();
  std::string received = WithAccount(std::string_view(reinterpret_cast<const char*>(data), size), backend);
  std::string_view rest(received);
  backend::RequestFramer framer(backend.config.limits.connections.framing);
  for (std::size_t served = 0; served < kMostRequestsPerInput && !rest.empty(); ++served) {
    backend::RequestFramer::Progress progress = framer.Scan(rest);
    if (progress == backend::RequestFramer::Progress::Refused) {
      if (framer.RefusalStatus() < 400 || framer.RefusalStatus() > 599 || framer.RefusalReason().empty()) std::abort();
      return 0;
    }
    if (progress == backend::RequestFramer::Progress::NeedMore) return 0;
    CheckAnswer(backend.dispatcher->Answer(framer.RequestText(rest)));
    rest.remove_prefix(framer.RequestLength());
    framer.Reset();
  }
  return 0;
}
