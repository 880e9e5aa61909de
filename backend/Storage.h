#pragma once

#include "backend/Document.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

// One analytics event as sent by the game: a name and scalar parameters (text, integer,
// floating point or bool), kept with their JSON types.
struct AnalyticsEvent {
  std::string name;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();  // in the order sent
};

struct StoredEvent {
  std::string uid;
  std::int64_t timeMs = 0;  // Unix time in milliseconds when it was received
  AnalyticsEvent event;
};

struct StorageOptions {
  bool durableWrites = true;    // synchronous=FULL rather than NORMAL
  bool checkIntegrity = false;  // run a quick integrity check when opening
};

// The file is not an SQLite database, or a damaged one.
class DamagedDatabase : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The backend's SQLite database: users (with only a hash of their token), documents of
// collection "data" and analytics events. Two connections, each serialised by a mutex: one
// writes, one reads (the write-ahead log lets reads go on during a commit); every
// statement is prepared once and bound, never assembled from input. Failures throw
// std::runtime_error.
//
// Writes from many threads (users, documents, events) are committed in groups: a writer
// that finds no commit in progress writes everything queued in one transaction, each write
// in a savepoint of its own so that one failure undoes only that write, while the others
// wait for theirs. Each call returns only once its write is committed, so with durable
// writes one disk flush serves a whole group.
class Storage {
 public:
  // Throws DamagedDatabase when the file is not a database or is corrupt, and
  // std::runtime_error for other failures.
  explicit Storage(const std::string& path, StorageOptions options = {});
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  void AddUser(const std::string& uid, const std::string& tokenHash);
  std::optional<std::string> UidForTokenHash(const std::string& tokenHash);

  void PutDocument(const Document& document);
  // Writes many documents in one transaction.
  void PutDocuments(const std::vector<Document>& documents);
  std::optional<Document> GetDocument(const std::string& uid);
  // The documents with the highest scores, highest first; equal scores by uid.
  std::vector<Document> TopDocuments(int limit);

  // Stores a batch of events in one transaction, all or none.
  void AddEvents(const std::string& uid, std::int64_t timeMs, const std::vector<AnalyticsEvent>& events);
  std::vector<StoredEvent> EventsOf(const std::string& uid);

  // Whether every commit is flushed to the disk (synchronous=FULL or stronger), as
  // SQLite itself reports it.
  bool SyncsEveryCommit();

 private:
  struct Connection;

  struct PendingWrite;

  void WriteDocumentLocked(const Document& document);
  void AddEventsLocked(const std::string& uid, std::int64_t timeMs, const std::vector<AnalyticsEvent>& events);
  // Runs `write` (statements on the connection) in the next group commit.
  void CommitInGroup(const std::function<void()>& write);
  void CommitGroup(const std::vector<PendingWrite*>& group);

  std::mutex writeMutex;  // the writing connection
  std::mutex readMutex;   // the reading connection

  std::mutex queueMutex;  // the fields below
  std::condition_variable groupCommitted;
  std::vector<PendingWrite*> queuedWrites;
  bool committing = false;
  std::unique_ptr<Connection> writer;
  std::unique_ptr<Connection> reader;
};

}  // namespace backend
