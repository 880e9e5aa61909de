#include "backend/Server.h"

#include "backend/Log.h"
#include "backend/RequestHandlers.h"
#include "backend/ServerConfig.h"
#include "backend/Storage.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace backend {
namespace {

constexpr std::size_t kMaxBodyBytes = 64 * 1024;
constexpr int kWorkerThreads = 64;
constexpr std::size_t kKeepAliveRequests = 100000;
constexpr time_t kKeepAliveSeconds = 2;
constexpr int kListenBacklog = 1024;

// Only SO_REUSEADDR (quick restarts): without SO_REUSEPORT a second server on the same
// port fails to bind instead of silently taking a share of the connections.
void SetSocketOptions(socket_t socket)
{
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
}

// cpp-httplib listens with a backlog of 5; listening again on the bound socket raises it.
class HttpServer : public httplib::Server {
public:
    void RaiseBacklog() { ::listen(svr_sock_, kListenBacklog); }
};

void Configure(HttpServer& http)
{
    http.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    http.set_tcp_nodelay(true);
    http.set_socket_options(SetSocketOptions);
    http.set_keep_alive_max_count(kKeepAliveRequests);
    http.set_keep_alive_timeout(kKeepAliveSeconds);
    http.set_payload_max_length(kMaxBodyBytes);
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        RequestHandlers::DescribeError(response);
    });
    http.set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log()->error("{} {} failed: {}", request.method, request.path, e.what());
            } catch (...) {
                Log()->error("{} {} failed", request.method, request.path);
            }
            response.status = 500;
            response.set_content(R"({"error": "internal error"})", "application/json");
        });
    http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        Log()->debug("{} {} {} from {}", request.method, request.path, response.status,
                     request.remote_addr);
    });
}

} // namespace

struct Server::Running {
    ServerConfig config;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<RequestHandlers> handlers;
    HttpServer http;
    std::thread thread;
    std::atomic<bool> listenEnded = false;
    int port = 0;
};

Server::Server(ServerOptions options)
    : options(std::move(options))
{
}

Server::~Server()
{
    Stop();
}

bool Server::Start()
{
    Stop();
    auto next = std::make_unique<Running>();
    next->config = ServerConfig::Load(options.configPath);
    try {
        next->storage = std::make_unique<Storage>(options.databasePath);
    } catch (const std::exception& e) {
        Log()->error("backend not started: {}", e.what());
        return false;
    }
    next->handlers = std::make_unique<RequestHandlers>(next->config, *next->storage);
    Configure(next->http);
    next->handlers->Register(next->http);

    const bool bound = options.port == 0
                           ? (next->port = next->http.bind_to_any_port(options.address)) > 0
                           : next->http.bind_to_port(options.address, options.port);
    if (!bound) {
        Log()->error("backend not started: cannot listen on {}:{} (address in use or invalid)",
                     options.address, options.port);
        return false;
    }
    if (options.port != 0) {
        next->port = options.port;
    }
    next->http.RaiseBacklog();
    HttpServer& http = next->http;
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

void Server::Stop()
{
    if (!running) {
        return;
    }
    running->http.stop();
    if (running->thread.joinable()) {
        running->thread.join();
    }
    Log()->info("backend on port {} stopped", running->port);
    running.reset();
}

bool Server::IsRunning() const
{
    return running != nullptr;
}

int Server::Port() const
{
    return running ? running->port : 0;
}

Storage& Server::GetStorage()
{
    if (!running) {
        throw std::logic_error("backend not started");
    }
    return *running->storage;
}

} // namespace backend
