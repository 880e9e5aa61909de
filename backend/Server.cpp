/*
 * Runs the backend: opens the store, binds the port and joins cpp-httplib's accepting and routing
 * to the reactor that holds the connections. The listening thread passes each accepted socket to
 * the reactor, which calls HttpServer::Serve with a request it has read whole; Serve parses,
 * routes and writes the answer. Start builds everything in a Running object and keeps it only on
 * success; Stop ends listening, then the reactor, then destroys the rest. `running` has no lock,
 * so Start and Stop must not overlap each other or the accessors.
 */
#include "backend/Server.h"

#include "backend/ConnectionReactor.h"
#include "backend/Log.h"
#include "backend/RequestHandlers.h"
#include "backend/RequestStream.h"
#include "backend/ServerConfig.h"
#include "backend/Storage.h"
#include "backend/TrustedProxies.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

namespace backend {
namespace {

constexpr int kListenBacklog = 1024;

// Only SO_REUSEADDR (quick restarts): without SO_REUSEPORT a second server on the same
// port fails to bind instead of silently taking a share of the connections.
void SetSocketOptions(socket_t socket) {
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
}

// cpp-httplib's listening loop accepts; each accepted socket goes straight to the reactor,
// which reads requests whole before a worker hands them to cpp-httplib's own parsing and
// routing. cpp-httplib alone would give each connection a worker thread for as long as
// the client takes, and caps neither the time to send a request nor its headers.
class InlineTasks : public httplib::TaskQueue {
 public:
  // Runs on the listening thread, so a task must be short: here it only hands the socket to the
  // reactor. With nothing queued, shutdown has nothing to wait for.
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override {}
};

// Derives from httplib::Server to reach its protected socket and request processing. UseReactor
// has to come before the listening loop starts, because process_and_close_socket uses the pointer
// without a test; the reactor is not owned.
class HttpServer : public httplib::Server {
 public:
  // cpp-httplib listens with a backlog of 5; listening again on the bound socket raises it.
  void RaiseBacklog() { ::listen(svr_sock_, kListenBacklog); }

  void UseReactor(ConnectionReactor* given, double writeSeconds) {
    reactor = given;
    answerSeconds = writeSeconds;
  }

  // Parses, routes and answers one request read whole by the reactor.
  bool Serve(int socket, const std::string& request, bool lastRequest) {
    // Counted from here, so the time a handler spends is part of it: with 5.0 seconds, a handler
    // that takes 2 leaves 3 for sending.
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(answerSeconds));
    RequestStream stream(socket, request, deadline);
    bool clientCloses = false;
    const bool answered = process_request(stream, lastRequest, clientCloses, {});
    // True means the connection may serve another request; a failed answer or a client that asked
    // to close makes it false.
    return answered && !clientCloses;
  }

 private:
  bool process_and_close_socket(socket_t socket) override {
    // The socket is not closed here, despite the method's name: from now on it is the reactor's.
    reactor->Adopt(socket);
    return true;
  }

  ConnectionReactor* reactor = nullptr;
  double answerSeconds = 5.0;
};

void Configure(HttpServer& http, const ConnectionLimits& limits) {
  http.new_task_queue = [] { return new InlineTasks(); };
  http.set_tcp_nodelay(true);
  http.set_socket_options(SetSocketOptions);
  // Only what cpp-httplib writes into its "Keep-Alive" answer header: the reactor keeps
  // the connections.
  http.set_keep_alive_max_count(limits.maxRequestsPerConnection);
  http.set_keep_alive_timeout(static_cast<time_t>(limits.keepAliveSeconds));
  http.set_payload_max_length(limits.framing.maxBodyBytes);
  http.set_error_handler(
      [](const httplib::Request&, httplib::Response& response) { RequestHandlers::DescribeError(response); });
  http.set_exception_handler(
      [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
        // Rethrowing is how the type of a stored exception is found. StoreUnavailable gets 503
        // with Retry-After, as trying again may help; the rest become 500, with the reason kept to
        // the log and out of the answer.
        try {
          std::rethrow_exception(error);
        } catch (const StoreUnavailable& e) {
          Log()->debug("{} {} answered 503: {}", request.method, request.path, e.what());
          response.status = 503;
          response.set_header("Retry-After", "1");
          response.set_content(R"({"error": "the database is unavailable, try again later"})", "application/json");
          return;
        } catch (const std::exception& e) {
          Log()->error("{} {} failed: {}", request.method, request.path, e.what());
        } catch (...) {
          Log()->error("{} {} failed", request.method, request.path);
        }
        response.status = 500;
        response.set_content(R"({"error": "internal error"})", "application/json");
      });
}

// "backend.sqlite3.damaged-20250520-101500" beside the file, with a number added when
// that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32] = {};
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  std::filesystem::path aside = file;
  aside += std::string(".damaged-") + stamp;
  std::error_code ignored;
  // Two moves within one second would share a stamp: the second gets "-2" at its end, the next
  // "-3". If exists() fails it returns false, which ends the loop.
  for (int n = 2; std::filesystem::exists(aside, ignored); ++n) {
    aside = file;
    aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
  }
  return aside;
}

// Moves the database and its journal files aside; the aside name, or nullopt with why.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& why) {
  const std::filesystem::path aside = AsideName(file);
  std::error_code failure;
  std::filesystem::rename(file, aside, failure);
  if (failure) {
    why = failure.message();
    return std::nullopt;
  }
  // SQLite finds these files by the database's name, so one left behind could be taken for the new
  // database's. The suffix goes after the aside name, which keeps the damaged set together.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path companion = file;
    companion += suffix;
    std::filesystem::path companionAside = aside;
    companionAside += suffix;
    if (std::filesystem::exists(companion, failure)) {
      std::filesystem::rename(companion, companionAside, failure);
    }
  }
  return aside;
}

}  // namespace

// What one run needs, kept on the heap so that references into it stay valid when Start moves the
// pointer. Members are destroyed from the last up, so the handlers go before the config, proxies
// and storage they refer to. The thread must be joined before that, or its destructor ends the
// process.
struct Server::Running {
  ServerConfig config;
  TrustedProxies proxies;
  std::unique_ptr<Storage> storage;
  std::unique_ptr<RequestHandlers> handlers;
  HttpServer http;
  std::unique_ptr<ConnectionReactor> reactor;
  std::thread thread;
  std::atomic<bool> listenEnded = false;
  int port = 0;
};

namespace {

std::unique_ptr<Storage> OpenStorage(const ServerOptions& options) {
  const StorageOptions storageOptions{options.durableWrites, options.moveDamagedDatabaseAside, options.databasePool,
                                      options.databasePasswordFile};
  try {
    return Storage::Open(options.databasePath, storageOptions);
  } catch (const NewerSchema& newer) {
    // Not treated as damage: the file is left in place even when damaged ones may be moved aside.
    Log()->error("backend not started: {}", newer.what());
    return nullptr;
  } catch (const DamagedDatabase& damage) {
    if (!options.moveDamagedDatabaseAside) {
      Log()->error("backend not started: the database {} is damaged ({}); it is left as it is", options.databasePath,
                   damage.what());
      return nullptr;
    }
    std::string why;
    const std::optional<std::filesystem::path> aside = MoveAside(options.databasePath, why);
    if (!aside) {
      Log()->error("backend not started: the database {} is damaged ({}) and cannot be moved aside: {}",
                   options.databasePath, damage.what(), why);
      return nullptr;
    }
    try {
      // Tried once, with the old path now free. Should it fail, the damaged file stays under its
      // aside name.
      auto fresh = Storage::Open(options.databasePath, storageOptions);
      Log()->error("the database {} was damaged ({}); kept as {}, starting with a new one", options.databasePath,
                   damage.what(), aside->string());
      return fresh;
    } catch (const std::exception& e) {
      Log()->error(
          "backend not started: the database {} was damaged and moved to {}, but a new one "
          "cannot be made: {}",
          options.databasePath, aside->string(), e.what());
      return nullptr;
    }
  } catch (const std::exception& e) {
    Log()->error("backend not started: {}", e.what());
    return nullptr;
  }
}

}  // namespace

Server::Server(ServerOptions options) : options(std::move(options)) {}

Server::~Server() { Stop(); }

bool Server::Start() {
  // A restart must release the old port and store before taking them again.
  Stop();
  auto next = std::make_unique<Running>();
  for (const std::string& proxy : options.trustedProxies) {
    if (!next->proxies.Add(proxy)) {
      Log()->error("backend not started: trusted proxy \"{}\" is neither an address nor a CIDR range", proxy);
      return false;
    }
  }
  next->config = ServerConfig::Load(options.configPath);
  next->storage = OpenStorage(options);
  if (!next->storage) {
    return false;
  }
  next->handlers = std::make_unique<RequestHandlers>(next->config, *next->storage, next->proxies);
  const ConnectionLimits& limits = next->config.limits.connections;
  Configure(next->http, limits);
  next->handlers->Register(next->http);

  // Port 0 asks the system for a free one, and bind_to_any_port returns it, or a negative value on
  // failure.
  const bool bound = options.port == 0 ? (next->port = next->http.bind_to_any_port(options.address)) > 0
                                       : next->http.bind_to_port(options.address, options.port);
  if (!bound) {
    Log()->error("backend not started: cannot listen on {}:{} (address in use or invalid)", options.address,
                 options.port);
    return false;
  }
  if (options.port != 0) {
    next->port = options.port;
  }
  next->http.RaiseBacklog();
  HttpServer& http = next->http;
  next->reactor = std::make_unique<ConnectionReactor>(
      limits, std::max(options.workerThreads, 1),
      [&http](int socket, const std::string& request, bool lastRequest) {
        return http.Serve(socket, request, lastRequest);
      },
      next->proxies);
  http.UseReactor(next->reactor.get(), limits.writeSeconds);
  // Tells the wait below that listening ended before is_running() was seen true; otherwise Start
  // could wait for ever.
  std::atomic<bool>& ended = next->listenEnded;
  next->thread = std::thread([&http, &ended] {
    http.listen_after_bind();
    ended = true;
  });
  // stop() only takes effect once the listening loop runs, so wait for it.
  while (!http.is_running() && !ended) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Log()->info("backend listening on {}:{}", options.address, next->port);
  running = std::move(next);
  return true;
}

void Server::Stop() {
  if (!running) {
    return;
  }
  // The order matters: once the listening thread is joined, no new socket can reach the reactor;
  // once the reactor has stopped, no worker should still use the handlers or the store that
  // reset() destroys.
  running->http.stop();
  if (running->thread.joinable()) {
    running->thread.join();
  }
  running->reactor->Stop();
  Log()->info("backend on port {} stopped", running->port);
  running.reset();
}

bool Server::IsRunning() const { return running != nullptr; }

int Server::Port() const { return running ? running->port : 0; }

Storage& Server::GetStorage() {
  if (!running) {
    throw std::logic_error("backend not started");
  }
  // Good only until the next Stop or Start, which destroys the store.
  return *running->storage;
}

}  // namespace backend
