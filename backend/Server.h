#pragma once

#include <memory>
#include <string>
#include <vector>

namespace backend {

class Storage;

struct ServerOptions {
  std::string address = "127.0.0.1";
  int port = 0;              // 0: any free port, see Server::Port
  std::string databasePath;  // SQLite file, created when missing, or a postgresql:// URL
  std::string configPath;    // operator's JSON configuration; empty: none
  // SQLite synchronous=FULL: an answered write survives a power loss. NORMAL (false) is
  // faster but may lose the last writes already answered.
  bool durableWrites = true;
  // PostgreSQL: connections to the database kept open at most, and a file whose first line
  // is the password (empty: the URL's, or libpq's PGPASSFILE).
  int databasePool = 16;
  std::string databasePasswordFile;
  // A database file that is not a database, or is corrupt, is kept under a timestamped
  // name and a new one started (the game's own database). Otherwise the server refuses
  // to start and leaves the file alone (an operator's).
  bool moveDamagedDatabaseAside = false;
  // Threads that answer requests read whole; the connections themselves wait on one more.
  // A standalone server serves many players; the game's own needs only a few.
  int workerThreads = 64;
  // Balancers (addresses or CIDR ranges) whose X-Forwarded-For or X-Real-IP names the
  // player's address; from any other peer those headers are ignored.
  std::vector<std::string> trustedProxies;
};

// The game's backend: one HTTP server over its store (SQLite or PostgreSQL), serving from a
// pool of threads in the background. The game embeds it on a loopback port;
// capybara-backend runs it alone, or several of them over one PostgreSQL database.
class Server {
 public:
  explicit Server(ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the database, reads the configuration and starts listening. False, with one
  // error line, when the database cannot be opened (or is damaged and may not be moved
  // aside) or the address cannot be bound (a port in use by another server fails here
  // rather than being shared).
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

}  // namespace backend
