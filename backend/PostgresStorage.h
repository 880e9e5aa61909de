#pragma once

#include "backend/DatabaseUrl.h"
#include "backend/DocumentWriteGroups.h"
#include "backend/Storage.h"
#include "backend/TokenCache.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace backend {

class PostgresPool;

// Lets Storage::Open take PostgreSQL URLs in this program.
void EnablePostgresStore();

// The backend's store in a PostgreSQL database, shared by any number of backend instances:
// users with their token hashes, documents of collection "data" (ranked by an index on the
// score), and analytics events in a table partitioned by day. Every statement is prepared
// on each connection and bound, never assembled from input; each call is one statement
// (one transaction) unless it says otherwise, and returns once it has committed.
//
// Document writes that arrive together are written in groups, one upsert statement of many
// rows under their rows' locks (DocumentWriteGroups), so concurrent writes of one user, from
// any instance, leave the one that committed last, a write is answered only after its
// commit, and one commit serves many players.
//
// The schema is created or migrated at start, under an advisory lock so that instances
// starting together take turns; its version is kept in table schema_version, and a newer
// one than this backend knows is refused before anything is written.
class PostgresStorage final : public Storage {
 public:
  // Connects (throws std::runtime_error when the URL does not parse, the password file
  // cannot be read, or the server cannot be reached or refuses the login; NewerSchema for
  // a newer schema), then migrates. No message carries the password.
  PostgresStorage(DatabaseUrl url, const StorageOptions& options);
  ~PostgresStorage() override;
  PostgresStorage(const PostgresStorage&) = delete;
  PostgresStorage& operator=(const PostgresStorage&) = delete;

  void AddUser(const std::string& uid, const std::string& tokenHash) override;
  std::optional<std::string> UidForTokenHash(const std::string& tokenHash) override;

  void PutDocument(const Document& document) override;
  void PutDocuments(const std::vector<Document>& documents) override;
  std::optional<Document> GetDocument(const std::string& uid) override;
  std::vector<Document> TopDocuments(int limit) override;

  void AddEvents(const std::string& uid, std::int64_t timeMs, const std::vector<AnalyticsEvent>& events) override;
  std::vector<StoredEvent> EventsOf(const std::string& uid) override;

  // synchronous_commit is not off and the server flushes its log.
  bool SyncsEveryCommit() override;

 private:
  // One transaction for a group of documents of distinct users.
  void WriteDocumentGroup(const std::vector<const Document*>& group);
  // Makes sure the events partition of `day` ("YYYY-MM-DD") exists, once per day.
  void EnsurePartition(const std::string& day);

  std::unique_ptr<PostgresPool> pool;
  // A write then takes one statement instead of two: the token check rarely reaches the store.
  TokenCache knownTokens;
  std::unique_ptr<DocumentWriteGroups> documentGroups;

  std::mutex daysMutex;
  std::set<std::string> partitionedDays;
};

}  // namespace backend
