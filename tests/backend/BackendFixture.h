#pragma once

#include "backend/Log.h"
#include "backend/Server.h"
#include "common/TempFolder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace backend_test {

// For tests that sign in more users from one address than the defaults let through.
constexpr const char* kManySignInsConfig = R"({"values": {}, "limits": {"signInBurst": 100000}})";

struct Credentials {
  std::string uid;
  std::string token;
};

inline httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

inline nlohmann::json DocumentFor(const std::string& uid, int score = 10, const std::string& name = "Capybara") {
  return {{"uid", uid},     {"displayName", name}, {"avatarId", 3},  {"accId", 300},
          {"toolId", 1000}, {"score", score},      {"country", "vn"}};
}

using capy_test::TempFolder;

// Collects what the backend logs while it lives.
class CapturedLog {
 public:
  CapturedLog() { backend::Log()->sinks().push_back(sink); }
  ~CapturedLog() {
    auto& sinks = backend::Log()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
  }
  bool Contains(const std::string& text) const { return Count(text) > 0; }
  std::size_t Count(const std::string& text) const {
    const auto lines = sink->last_formatted();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
  std::size_t ErrorLines() const { return Count("[error]"); }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
};

// A bare TCP connection to the backend, for requests no ordinary client would send. It may
// come from another loopback address (127.0.0.2, ...) to count as another client.
class RawConnection {
 public:
  explicit RawConnection(int port, const char* fromAddress = "127.0.0.1") {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, fromAddress, &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    timeval sendLimit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
    connected = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof(source)) == 0 &&
                ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target)) == 0;
  }
  ~RawConnection() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // Sends all of `bytes`; false once the server has closed the connection.
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) {
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  // Reads one answer (head and a Content-Length body), or what came before the server
  // closed the connection or the limit passed.
  std::string ReadAnswer(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (const std::size_t length = AnswerLength(); length > 0 && unread.size() >= length) {
        std::string answer = unread.substr(0, length);
        unread.erase(0, length);
        return answer;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd waiting{fd, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
        break;
      }
      char chunk[4096];
      const ssize_t count = ::recv(fd, chunk, sizeof(chunk), 0);
      if (count <= 0) {
        closedByServer = true;
        break;
      }
      unread.append(chunk, static_cast<std::size_t>(count));
    }
    std::string partial;
    partial.swap(unread);
    return partial;
  }

  // Whether the server closes the connection within `limit`.
  bool ClosedWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!closedByServer && std::chrono::steady_clock::now() < deadline) {
      ReadAnswer(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    }
    return closedByServer;
  }

  int fd = -1;
  bool connected = false;
  bool closedByServer = false;

 private:
  // The length of the first whole answer in `unread`, 0 while it is not whole.
  std::size_t AnswerLength() const {
    const std::size_t headEnd = unread.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
      return 0;
    }
    std::size_t bodyLength = 0;
    std::string head = unread.substr(0, headEnd);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    if (const std::size_t field = head.find("\r\ncontent-length:"); field != std::string::npos) {
      bodyLength = std::strtoul(head.c_str() + field + 17, nullptr, 10);
    }
    return headEnd + 4 + bodyLength;
  }

  std::string unread;
};

// The status of an answer's first line ("HTTP/1.1 431 ..."), -1 when there is none.
inline int StatusOf(const std::string& answer) {
  if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) {
    return -1;
  }
  return std::atoi(answer.c_str() + 9);
}

// The value of one header of an answer, empty when it has none.
inline std::string HeaderOf(const std::string& answer, const std::string& name) {
  const std::size_t headEnd = answer.find("\r\n\r\n");
  std::size_t line = answer.find("\r\n");
  while (line != std::string::npos && line < headEnd) {
    const std::size_t next = answer.find("\r\n", line + 2);
    const std::string text = answer.substr(line + 2, next - line - 2);
    if (text.size() > name.size() && text[name.size()] == ':' &&
        std::equal(name.begin(), name.end(), text.begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      const std::size_t value = text.find_first_not_of(' ', name.size() + 1);
      return value == std::string::npos ? std::string() : text.substr(value);
    }
    line = next;
  }
  return {};
}

// A real backend on a loopback port picked by the system, with its own database.
class BackendTest : public ::testing::Test {
 protected:
  // Tests that need a configuration file write it with this before StartServer.
  void WriteConfig(const std::string& text) {
    std::ofstream(ConfigPath()) << text;
    hasConfig = true;
  }

  void StartServer() {
    backend::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.databasePath = databaseLocation.empty() ? (folder.path / "backend.db").string() : databaseLocation;
    options.configPath = hasConfig ? ConfigPath() : std::string();
    options.trustedProxies = trustedProxies;
    server = std::make_unique<backend::Server>(options);
    ASSERT_TRUE(server->Start());
    client = MakeClient();
  }

  void TearDown() override {
    client.reset();
    if (server) {
      server->Stop();
    }
  }

  std::unique_ptr<httplib::Client> MakeClient() const {
    auto made = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    made->set_tcp_nodelay(true);
    made->set_connection_timeout(5);
    made->set_read_timeout(10);
    return made;
  }

  Credentials SignIn() {
    auto result = client->Post("/v1/auth/anonymous", "", "application/json");
    EXPECT_TRUE(result);
    if (!result) {
      return {};
    }
    EXPECT_EQ(result->status, 200);
    const auto body = nlohmann::json::parse(result->body);
    return {body.at("uid").get<std::string>(), body.at("token").get<std::string>()};
  }

  // The status of a PUT of `body` to `uid`'s document, -1 when no answer came.
  int Put(const std::string& uid, const std::string& body, const httplib::Headers& headers) {
    auto result = client->Put(("/v1/documents/data/" + uid).c_str(), headers, body, "application/json");
    return result ? result->status : -1;
  }

  // The stored document of `uid`, or null when the backend answers 404.
  nlohmann::json Get(const std::string& uid) {
    auto result = client->Get(("/v1/documents/data/" + uid).c_str());
    if (!result || result->status == 404) {
      return nullptr;
    }
    return nlohmann::json::parse(result->body);
  }

  nlohmann::json RemoteValues() {
    auto result = client->Get("/v1/config");
    EXPECT_TRUE(result);
    if (!result) {
      return nullptr;
    }
    EXPECT_EQ(result->status, 200);
    return nlohmann::json::parse(result->body).at("values");
  }

  std::string ConfigPath() const { return (folder.path / "config.json").string(); }

  TempFolder folder;
  std::string databaseLocation;  // empty: an SQLite file in `folder`
  bool hasConfig = false;
  std::vector<std::string> trustedProxies;
  std::unique_ptr<backend::Server> server;
  std::unique_ptr<httplib::Client> client;
};

}  // namespace backend_test
