#pragma once

#include "backend/DatabaseUrl.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct pg_conn;

namespace backend {

// libpq's connection keywords and values, the URL among them as "dbname".
using ConnectionSettings = std::vector<std::pair<std::string, std::string>>;

// At most `size` open connections to one PostgreSQL database, shared by the threads that
// answer requests. A thread leases one for a call and gives it back; a new connection is
// opened (and set up: session settings, prepared statements) only when none is idle.
//
// Losing the server is no error of the pool's: a leased connection found broken is closed
// on return, an idle one that the server has closed (a restart, a crash) is noticed before
// it is leased, and the next lease connects again. While the server cannot be reached,
// leases fail at once with StoreUnavailable, one connection attempt each short while, and
// the outage and its end are logged once each.
class PostgresPool {
 public:
  using SetUp = std::function<void(pg_conn*)>;

  // Connects with `settings`; throws std::runtime_error with libpq's reason (scrubbed of
  // the passwords of `url`) when it cannot.
  static pg_conn* Connect(const ConnectionSettings& settings, const DatabaseUrl& url);

  // Takes `first`, already connected and set up, as its first idle connection.
  PostgresPool(ConnectionSettings settings, DatabaseUrl url, int size, SetUp setUp, pg_conn* first);
  ~PostgresPool();
  PostgresPool(const PostgresPool&) = delete;
  PostgresPool& operator=(const PostgresPool&) = delete;

  class Lease {
   public:
    Lease(PostgresPool& pool, pg_conn* connection) : pool(&pool), connection(connection) {}
    ~Lease();
    Lease(Lease&& other) noexcept
        : pool(other.pool), connection(std::exchange(other.connection, nullptr)), broken(other.broken) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;

    pg_conn* Get() const { return connection; }
    // The server went away during a call: the connection is closed, not given back.
    void MarkBroken(const std::string& reason);

   private:
    PostgresPool* pool;
    pg_conn* connection;
    bool broken = false;
  };

  // An idle or new connection, waiting while all `size` are leased. Throws
  // StoreUnavailable when the server cannot be reached or no connection comes free in time.
  Lease Acquire();

  // The text of `message` with the URL's passwords masked.
  std::string Scrub(std::string_view message) const { return url.Scrub(message); }

 private:
  void GiveBack(pg_conn* connection, bool broken);
  Lease OpenAnother(std::unique_lock<std::mutex>& lock);
  void NoteLost(const std::string& reason);
  void NoteBack();

  const ConnectionSettings settings;
  const DatabaseUrl url;
  const int size;
  const SetUp setUp;

  std::mutex mutex;  // the fields below
  std::condition_variable returned;
  std::vector<pg_conn*> idle;
  int open = 0;        // leased and idle
  int connecting = 0;  // attempts under way
  std::chrono::steady_clock::time_point nextAttempt{};
  bool lost = false;  // the outage is logged
};

}  // namespace backend
