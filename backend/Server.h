#pragma once

#include <memory>
#include <string>

namespace backend {

class Storage;

struct ServerOptions {
    std::string address = "127.0.0.1";
    int port = 0;             // 0: any free port, see Server::Port
    std::string databasePath; // SQLite file, created when missing
    std::string configPath;   // operator's JSON configuration; empty: none
};

// The game's backend: one HTTP server over SQLite, serving from a pool of threads in the
// background. The game embeds it on a loopback port; capybara-backend runs it alone.
class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens the database, reads the configuration and starts listening. False, with a log
    // line, when the database cannot be opened or the address cannot be bound (a port in
    // use by another server fails here rather than being shared).
    bool Start();
    // Stops listening and waits for the requests in progress. Safe to call twice.
    void Stop();

    bool IsRunning() const;
    // The port listened on (the chosen one when asked for port 0); 0 before Start.
    int Port() const;
    // The database, for the embedding game and for tests. Valid after a successful Start.
    Storage& GetStorage();

private:
    struct Running;

    ServerOptions options;
    std::unique_ptr<Running> running;
};

} // namespace backend
