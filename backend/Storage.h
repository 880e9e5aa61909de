#pragma once

#include "backend/Document.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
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

constexpr int kDefaultPoolSize = 16;
constexpr int kLargestPoolSize = 500;

struct StorageOptions {
  bool durableWrites = true;        // SQLite synchronous=FULL, PostgreSQL synchronous_commit=on
  bool checkIntegrity = false;      // SQLite: run a quick integrity check when opening
  int poolSize = kDefaultPoolSize;  // PostgreSQL: connections kept open at most
  // PostgreSQL: a file whose first line is the password. Empty: the URL's password, or
  // libpq's own PGPASSFILE (~/.pgpass).
  std::string passwordFile;
};

// The file is not an SQLite database, or a damaged one.
class DamagedDatabase : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The database was made by a newer backend: it is refused and left as it is.
class NewerSchema : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The database server cannot be reached just now (connection lost, server restarting);
// the request may be sent again later. The store reconnects by itself.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The backend's store: users (with only a hash of their token), documents of collection
// "data" and analytics events. Every call is safe from many threads and returns only once
// its write is committed. Failures throw std::runtime_error (StoreUnavailable when the
// database server is away).
class Storage {
 public:
  virtual ~Storage() = default;

  // Opens the store `location` names: a "postgresql://" or "postgres://" URL means
  // PostgreSQL, anything else an SQLite file. Creates or migrates the schema; throws
  // DamagedDatabase, NewerSchema or std::runtime_error (with no password in it). A URL is
  // refused by a program that has not called EnablePostgresStore (PostgresStorage.h).
  static std::unique_ptr<Storage> Open(const std::string& location, const StorageOptions& options);

  // How EnablePostgresStore hands over the PostgreSQL store. The game's embedded server
  // keeps its data in an SQLite file, and this keeps PostgreSQL's client library, with the
  // TLS, Kerberos and LDAP libraries under it, out of the game's start.
  using PostgresOpener = std::unique_ptr<Storage> (*)(const std::string& url, const StorageOptions& options);
  static void SetPostgresOpener(PostgresOpener opener);

  virtual void AddUser(const std::string& uid, const std::string& tokenHash) = 0;
  virtual std::optional<std::string> UidForTokenHash(const std::string& tokenHash) = 0;

  virtual void PutDocument(const Document& document) = 0;
  // Writes many documents in one transaction.
  virtual void PutDocuments(const std::vector<Document>& documents) = 0;
  virtual std::optional<Document> GetDocument(const std::string& uid) = 0;
  // The documents with the highest scores, highest first; equal scores by uid.
  virtual std::vector<Document> TopDocuments(int limit) = 0;

  // Stores a batch of events in one transaction, all or none.
  virtual void AddEvents(const std::string& uid, std::int64_t timeMs, const std::vector<AnalyticsEvent>& events) = 0;
  virtual std::vector<StoredEvent> EventsOf(const std::string& uid) = 0;

  // Whether every commit is flushed to the disk before it is answered, as the database
  // itself reports it.
  virtual bool SyncsEveryCommit() = 0;
};

}  // namespace backend
