#pragma once

#include "backend/Storage.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace backend {

// The backend's SQLite database, the embedded default. Two connections, each serialised by
// a mutex: one writes, one reads (the write-ahead log lets reads go on during a commit);
// every statement is prepared once and bound, never assembled from input. The schema's
// version is kept in table schema_version; a newer one than this backend knows is refused
// before anything is written.
//
// Writes from many threads (users, documents, events) are committed in groups: a writer
// that finds no commit in progress writes everything queued in one transaction, each write
// in a savepoint of its own so that one failure undoes only that write, while the others
// wait for theirs. Each call returns only once its write is committed, so with durable
// writes one disk flush serves a whole group.
class SqliteStorage final : public Storage {
 public:
  // Throws DamagedDatabase when the file is not a database or is corrupt, NewerSchema when
  // a newer backend made it, and std::runtime_error for other failures.
  explicit SqliteStorage(const std::string& path, StorageOptions options = {});
  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  void AddUser(const std::string& uid, const std::string& tokenHash) override;
  std::optional<std::string> UidForTokenHash(const std::string& tokenHash) override;

  void PutDocument(const Document& document) override;
  void PutDocuments(const std::vector<Document>& documents) override;
  std::optional<Document> GetDocument(const std::string& uid) override;
  std::vector<Document> TopDocuments(int limit) override;

  void AddEvents(const std::string& uid, std::int64_t timeMs, const std::vector<AnalyticsEvent>& events) override;
  std::vector<StoredEvent> EventsOf(const std::string& uid) override;

  // synchronous=FULL or stronger, as SQLite itself reports it.
  bool SyncsEveryCommit() override;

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
