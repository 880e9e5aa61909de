/*
 * Decides which backend the game talks to and owns both ends of that link. Start either takes the
 * configured URL or launches a server inside the process, and in both cases baseUrl_ must be set
 * before StartClient copies it into the client's settings. Stop takes things down in the reverse
 * order. The probe and geolocation addresses are derived from baseUrl_ on each call.
 */
#include "platform/OnlineServices.h"

#include <system_error>

#include "backend/Server.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "platform/BackendClient.h"

namespace platform {
namespace {

constexpr const char* kEmbeddedAddress = "127.0.0.1";

// Does not own the instance; the constructor sets it and the destructor clears it.
OnlineServices* current = nullptr;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Refuses spaces, control characters and bytes outside ASCII, whether char is signed or not.
bool IsUrlCharacter(char c) { return c > ' ' && c < 0x7f; }

}  // namespace

OnlineServices::OnlineServices(Settings settings) : settings_(std::move(settings)) {
  if (current) engine::Log::Error("A second set of online services replaces the first");
  current = this;
}

OnlineServices::~OnlineServices() {
  Stop();
  // Only the registered instance clears the pointer: if B was made after A, destroying A leaves
  // Current() at B.
  if (current == this) current = nullptr;
}

OnlineServices* OnlineServices::Current() { return current; }

std::optional<std::string> OnlineServices::NormalisedUrl(const std::string& url) {
  if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) return std::nullopt;
  for (char c : url) {
    if (!IsUrlCharacter(c)) return std::nullopt;
  }
  std::string trimmed = url;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  if (trimmed.find("://") + 3 >= trimmed.size()) return std::nullopt;
  return trimmed;
}

bool OnlineServices::Start() {
  // The client is created last, so its presence marks a finished start and a second call changes
  // nothing.
  if (client_) return true;
  if (settings_.backendUrl) {
    std::optional<std::string> url = NormalisedUrl(*settings_.backendUrl);
    if (!url) {
      engine::Log::Errorf("The backend address '{}' is not an http or https URL; playing offline",
                          *settings_.backendUrl);
      return false;
    }
    baseUrl_ = *url;
    StartClient(baseUrl_);
    engine::Log::Debugf("Online services at {}", baseUrl_);
    return true;
  }
  if (!StartEmbedded()) return false;
  // A fixed name instead of the address, because the embedded server's port can differ from one
  // start to the next.
  StartClient("embedded");
  return true;
}

bool OnlineServices::StartEmbedded() {
  std::optional<std::filesystem::path> database = engine::DataFolder::FileNamed(kDatabaseFileName);
  if (!database) return false;
  backend::ServerOptions options;
  options.address = kEmbeddedAddress;
  options.port = 0;
  options.databasePath = database->string();
  options.configPath = ConfigFile().string();
  options.workerThreads = kEmbeddedWorkerThreads;
  // The game's own file: a damaged one is kept aside and the game goes on with a new one
  // (its account then signs in anew) rather than stay offline for good.
  options.moveDamagedDatabaseAside = true;
  auto server = std::make_unique<backend::Server>(options);
  if (!server->Start()) {
    engine::Log::Error("The embedded backend did not start; playing offline");
    return false;
  }
  // Kept only after a successful start, so embeddedServer() does not return a server that failed.
  server_ = std::move(server);
  baseUrl_ = std::string("http://") + kEmbeddedAddress + ":" + std::to_string(server_->Port());
  engine::Log::Debugf("Embedded backend at {}", baseUrl_);
  return true;
}

// The player's own file wins over the default. If its existence cannot be checked, the default is
// used.
std::filesystem::path OnlineServices::ConfigFile() const {
  std::optional<std::filesystem::path> own = engine::DataFolder::FileNamed(kConfigFileName);
  std::error_code failure;
  if (own && std::filesystem::exists(*own, failure)) return *own;
  return settings_.defaultConfigFile;
}

void OnlineServices::StartClient(const std::string& backendName) {
  BackendClient::Settings settings;
  settings.baseUrl = baseUrl_;
  settings.credentialsFile = engine::DataFolder::FileNamed(kCredentialsFileName);
  settings.backendName = backendName;
  client_ = std::make_unique<BackendClient>(std::move(settings));
}

void OnlineServices::Stop() {
  // The client goes first because its last delivery still needs the server. The null checks allow
  // repeated calls, including the one from the destructor.
  if (client_) client_->Stop();
  client_.reset();
  if (server_) server_->Stop();
  server_.reset();
}

// A set address wins even before Start; without one the result is empty until baseUrl_ is known.
std::string OnlineServices::probeUrl() const {
  if (probeUrl_) return *probeUrl_;
  return baseUrl_.empty() ? std::string() : baseUrl_ + "/probe";
}

std::string OnlineServices::geolocationUrl() const {
  if (geolocationUrl_) return *geolocationUrl_;
  return baseUrl_.empty() ? std::string() : baseUrl_ + "/json.gp";
}

}  // namespace platform
