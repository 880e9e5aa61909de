#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace backend {
class Server;
}

namespace platform {

class BackendClient;

// Where the game's online services are, and the client that talks to them. By default the
// backend runs inside the game on a free loopback port, with its database in the data
// folder; given a URL (`--backend URL`) the game uses that server instead. One instance at a
// time, reachable through Current() while it lives.
class OnlineServices {
 public:
  struct Settings {
    std::optional<std::string> backendUrl;  // none: the embedded backend
    // The operator's file used when the data folder has no backend_config.json.
    std::filesystem::path defaultConfigFile;
  };

  static constexpr const char* kCredentialsFileName = "online_account.json";
  static constexpr const char* kDatabaseFileName = "backend.sqlite3";
  static constexpr const char* kConfigFileName = "backend_config.json";
  // One player's requests: a few threads answer them all.
  static constexpr int kEmbeddedWorkerThreads = 4;

  explicit OnlineServices(Settings settings);
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  static OnlineServices* Current();

  // Starts the embedded backend (when no URL was given) and the client. False, with an error
  // line, when the backend cannot start or the URL is unusable; the game then runs offline.
  // A damaged embedded database is kept under a timestamped name and replaced by a new one.
  bool Start();
  // Stops the client (after one last try to deliver analytics), then the embedded backend.
  void Stop();

  // "http://127.0.0.1:PORT" or the given URL without its trailing slash; empty when unusable.
  const std::string& baseUrl() const { return baseUrl_; }
  // The connectivity probe page and the geolocation answer; they follow the backend unless
  // set otherwise.
  std::string probeUrl() const;
  std::string geolocationUrl() const;
  void SetProbeUrl(std::string url) { probeUrl_ = std::move(url); }
  void SetGeolocationUrl(std::string url) { geolocationUrl_ = std::move(url); }

  // Null before Start or when it failed.
  BackendClient* client() { return client_.get(); }
  // Null unless the backend runs inside the game.
  backend::Server* embeddedServer() { return server_.get(); }

  // An http(s) URL without trailing slashes, or nullopt when it is not one.
  static std::optional<std::string> NormalisedUrl(const std::string& url);

 private:
  bool StartEmbedded();
  std::filesystem::path ConfigFile() const;
  void StartClient(const std::string& backendName);

  Settings settings_;
  std::string baseUrl_;
  std::optional<std::string> probeUrl_;
  std::optional<std::string> geolocationUrl_;
  std::unique_ptr<backend::Server> server_;
  std::unique_ptr<BackendClient> client_;
};

}  // namespace platform
