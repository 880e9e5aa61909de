#include "backend/PostgresPool.h"

#include "backend/Log.h"
#include "backend/Storage.h"

#include <libpq-fe.h>
#include <poll.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

namespace backend {
namespace {

// How long a request waits for a connection when every one is leased.
constexpr auto kLeaseWait = std::chrono::seconds(5);
// After a failed connection attempt, leases fail at once for this long.
constexpr auto kRetryGap = std::chrono::milliseconds(250);
// Data waiting on an idle connection is the server's farewell (an error, then the end of
// the stream); reading it a few times is enough to see the end.
constexpr int kFarewellReads = 4;

// libpq writes notices to stderr by default; they belong in the backend's log, if anywhere.
void LogNotice(void*, const char* message) { Log()->debug("database: {}", message); }

// Whether an idle connection is still open at the server's end, without a round trip: the
// server closes idle connections when it shuts down or restarts.
bool StillOpen(PGconn* connection) {
  for (int read = 0; read < kFarewellReads; ++read) {
    if (PQstatus(connection) != CONNECTION_OK) {
      return false;
    }
    pollfd waiting{PQsocket(connection), POLLIN, 0};
    if (::poll(&waiting, 1, 0) <= 0) {
      return true;
    }
    if (!PQconsumeInput(connection)) {
      return false;
    }
  }
  return PQstatus(connection) == CONNECTION_OK;
}

}  // namespace

PGconn* PostgresPool::Connect(const ConnectionSettings& settings, const DatabaseUrl& url) {
  std::vector<const char*> keywords;
  std::vector<const char*> values;
  for (const auto& [keyword, value] : settings) {
    keywords.push_back(keyword.c_str());
    values.push_back(value.c_str());
  }
  keywords.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* connection = PQconnectdbParams(keywords.data(), values.data(), 1);
  if (!connection) {
    throw std::runtime_error("database: out of memory connecting to " + url.Masked());
  }
  if (PQstatus(connection) != CONNECTION_OK) {
    const std::string reason = url.Scrub(PQerrorMessage(connection));
    PQfinish(connection);
    throw std::runtime_error("database: cannot connect to " + url.Masked() + ": " + reason);
  }
  PQsetNoticeProcessor(connection, LogNotice, nullptr);
  return connection;
}

PostgresPool::PostgresPool(ConnectionSettings settings, DatabaseUrl url, int size, SetUp setUp, PGconn* first)
    : settings(std::move(settings)), url(std::move(url)), size(size), setUp(std::move(setUp)) {
  idle.push_back(first);
  open = 1;
}

PostgresPool::~PostgresPool() {
  for (PGconn* connection : idle) {
    PQfinish(connection);
  }
}

PostgresPool::Lease::~Lease() {
  if (connection) {
    pool->GiveBack(connection, broken);
  }
}

void PostgresPool::Lease::MarkBroken(const std::string& reason) {
  broken = true;
  pool->NoteLost(reason);
}

PostgresPool::Lease PostgresPool::Acquire() {
  std::unique_lock lock(mutex);
  const auto deadline = std::chrono::steady_clock::now() + kLeaseWait;
  for (;;) {
    if (!idle.empty()) {
      PGconn* connection = idle.back();
      idle.pop_back();
      lock.unlock();
      if (StillOpen(connection)) {
        return Lease(*this, connection);
      }
      // Closed at the server's end (a restart, say): a new one is opened in its place.
      PQfinish(connection);
      Log()->debug("database: an idle connection was closed by the server");
      lock.lock();
      --open;
      continue;
    }
    if (open < size) {
      return OpenAnother(lock);
    }
    if (returned.wait_until(lock, deadline) == std::cv_status::timeout && idle.empty() && open >= size) {
      throw StoreUnavailable("every database connection is busy");
    }
  }
}

PostgresPool::Lease PostgresPool::OpenAnother(std::unique_lock<std::mutex>& lock) {
  // During an outage one attempt at a time is enough: a server that does not answer at all
  // would otherwise hold a thread for each attempt until its connect timeout.
  if (std::chrono::steady_clock::now() < nextAttempt || (lost && connecting > 0)) {
    throw StoreUnavailable("the database cannot be reached");
  }
  ++open;
  ++connecting;
  lock.unlock();
  try {
    PGconn* connection = Connect(settings, url);
    try {
      setUp(connection);
    } catch (...) {
      PQfinish(connection);
      throw;
    }
    lock.lock();
    --connecting;
    lock.unlock();
    NoteBack();
    return Lease(*this, connection);
  } catch (const std::exception& e) {
    lock.lock();
    --connecting;
    --open;
    nextAttempt = std::chrono::steady_clock::now() + kRetryGap;
    lock.unlock();
    NoteLost(e.what());
    returned.notify_one();
    throw StoreUnavailable("the database cannot be reached");
  }
}

void PostgresPool::GiveBack(PGconn* connection, bool broken) {
  if (broken) {
    PQfinish(connection);
  }
  {
    std::lock_guard lock(mutex);
    if (broken) {
      --open;
    } else {
      idle.push_back(connection);
    }
  }
  returned.notify_one();
}

void PostgresPool::NoteLost(const std::string& reason) {
  std::lock_guard lock(mutex);
  if (!lost) {
    lost = true;
    Log()->error("database connection lost ({}); requests that need it are answered 503 until it is back", reason);
  }
}

void PostgresPool::NoteBack() {
  std::lock_guard lock(mutex);
  if (lost) {
    lost = false;
    Log()->info("database connection is back");
  }
}

}  // namespace backend
