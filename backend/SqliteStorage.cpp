#include "backend/SqliteStorage.h"

#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace backend {
namespace {

// How long a call waits for a lock held by another connection, perhaps in another process, before
// it fails as busy.
constexpr int kBusyTimeoutMs = 5000;

// Version 1 is the schema as it was before versions were recorded, written so that it
// adopts such a database unchanged.
const char* const kSchemaVersion1 = R"sql(
CREATE TABLE IF NOT EXISTS users (
    uid TEXT PRIMARY KEY,
    token_hash TEXT NOT NULL UNIQUE,
    created_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS documents (
    uid TEXT PRIMARY KEY,
    display_name TEXT NOT NULL,
    avatar_id INTEGER NOT NULL,
    acc_id INTEGER NOT NULL,
    tool_id INTEGER NOT NULL,
    score INTEGER NOT NULL,
    country TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS documents_by_score ON documents (score DESC, uid);
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL,
    time_ms INTEGER NOT NULL,
    name TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS events_by_uid ON events (uid, id);
CREATE TABLE IF NOT EXISTS event_params (
    event_id INTEGER NOT NULL REFERENCES events (id),
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    type TEXT NOT NULL CHECK (type IN ('text', 'int', 'double', 'bool')),
    value,
    PRIMARY KEY (event_id, position)
);
)sql";

// Migration n brings a database from version n - 1 to version n.
const char* const kMigrations[] = {kSchemaVersion1};
// Follows from the length of kMigrations, so appending a migration raises the version. Databases
// record only the number, so existing entries must keep their places.
constexpr std::int64_t kSchemaVersion = std::size(kMigrations);

// Extended result codes carry the primary code in their low byte: 779, a corrupt index, gives 779
// & 0xff = 11, which is SQLITE_CORRUPT.
bool IsDamage(int result) {
  const int primary = result & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void Throw(int result, const std::string& message) {
  if (IsDamage(result)) {
    throw DamagedDatabase(message);
  }
  throw std::runtime_error("database: " + message);
}

// Must come straight after the failed call, because SQLite keeps only the latest error of a
// connection.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  Throw(sqlite3_extended_errcode(db), what + ": " + sqlite3_errmsg(db));
}

// A prepared statement, reset and unbound after every use.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db(db) {
    // The persistent flag tells SQLite that the statement will be kept for long. If this throws,
    // the destructor does not run, and a failed prepare leaves nothing to finalise.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      Fail(db, "prepare");
    }
  }
  ~Statement() { sqlite3_finalize(statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the type name in
    // BindParam may die before the statement runs. The length is passed, so the text need not end
    // at a NUL.
    Check(sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int index, std::int64_t number) {
    Check(sqlite3_bind_int64(statement, index, number));
    return *this;
  }
  Statement& Bind(int index, double number) {
    Check(sqlite3_bind_double(statement, index, number));
    return *this;
  }

  // True while a row is available.
  bool Step() {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
      return true;
    }
    if (result != SQLITE_DONE) {
      Fail(db, "step");
    }
    return false;
  }
  // Steps to the end, because a statement left on a row is still active.
  void Run() {
    while (Step()) {
    }
  }
  void Reset() {
    // The result is ignored: sqlite3_reset repeats the error of the last step, which Step has
    // already thrown. Clearing the bindings keeps one caller's values from reaching the next.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }

  std::string Text(int column) const {
    // The text is fetched before its byte count, since the fetch may convert the value and change
    // its length. SQL NULL reads as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(statement, column); }
  double Real(int column) const { return sqlite3_column_double(statement, column); }

 private:
  void Check(int result) {
    if (result != SQLITE_OK) {
      Fail(db, "bind");
    }
  }

  // Borrowed for error messages; the connection must outlive the statement.
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
};

// Resets a statement when the scope using it ends, however it ends.
class Use {
 public:
  explicit Use(Statement& statement) : statement(statement) {}
  ~Use() { statement.Reset(); }
  Statement* operator->() { return &statement; }
  Statement& operator*() { return statement; }

 private:
  Statement& statement;
};

// Columns hold 64 bits but the document fields 32. 2147483647 is kept, while 2147483648 becomes 0
// instead of wrapping to a negative number.
std::int32_t ToInt32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return 0;
  }
  return static_cast<std::int32_t>(value);
}

// Reads by position, so the column lists of getDocument and topDocuments must both keep this
// order.
Document ReadDocument(const Statement& row) {
  Document document;
  document.uid = row.Text(0);
  document.displayName = row.Text(1);
  document.avatarId = ToInt32(row.Int(2));
  document.accId = ToInt32(row.Int(3));
  document.toolId = ToInt32(row.Int(4));
  document.score = ToInt32(row.Int(5));
  document.country = row.Text(6);
  return document;
}

sqlite3* Open(const std::string& path) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which has to be closed. The message belongs to
    // that handle, so it is copied first; a null handle means that SQLite could not allocate one.
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("database: cannot open " + path + ": " + message);
  }
  return db;
}

// Accepts several statements in one string and stops at the first that fails; those before it stay
// in effect unless a transaction around them is rolled back.
void Execute(sqlite3* db, const char* sql) {
  char* message = nullptr;
  const int result = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (result != SQLITE_OK) {
    // SQLite allocated the message, so it is copied and freed before the throw.
    std::string text = message ? message : sqlite3_errstr(result);
    sqlite3_free(message);
    Throw(result, text);
  }
}

// The first line of PRAGMA quick_check: "ok" for a sound database.
std::string QuickCheck(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
  std::string verdict;
  // Damage can show in two ways: as a row other than "ok", which the caller judges, or as a
  // failing call, which Fail classifies by its code.
  if (result == SQLITE_OK && (result = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    verdict = text ? text : "";
    result = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  if (result != SQLITE_OK) {
    Fail(db, "integrity check");
  }
  return verdict;
}

// The version recorded in the database; 0 for a new one or one from before versions.
std::int64_t StoredSchemaVersion(sqlite3* db) {
  // Asks the catalogue first, because preparing a query on a missing table would fail.
  Statement hasTable(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
  if (!hasTable.Step()) {
    return 0;
  }
  // max over an empty table is NULL, which coalesce turns into version 0.
  Statement version(db, "SELECT coalesce(max(version), 0) FROM schema_version");
  return version.Step() ? version.Int(0) : 0;
}

// Called twice: before the writer changes anything, and again in Migrate under the write lock,
// since another process may have upgraded the file in between.
void RefuseNewerSchema(std::int64_t stored, const std::string& path) {
  if (stored > kSchemaVersion) {
    throw NewerSchema("the database " + path + " has schema version " + std::to_string(stored) +
                      ", newer than this backend knows (" + std::to_string(kSchemaVersion) + "); it is left as it is");
  }
}

// Brings the schema to kSchemaVersion in one transaction.
void Migrate(sqlite3* db, const std::string& path) {
  // Takes the write lock before the version is read. Of two processes starting together, the
  // second waits here, then reads the version the first recorded and has nothing left to migrate.
  Execute(db, "BEGIN IMMEDIATE");
  try {
    Execute(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const std::int64_t stored = StoredSchemaVersion(db);
    RefuseNewerSchema(stored, path);
    if (stored < kSchemaVersion) {
      // Entry n - 1 leads to version n: with version 0 stored and one migration known, next is 1
      // and kMigrations[0] runs.
      for (std::int64_t next = stored + 1; next <= kSchemaVersion; ++next) {
        Execute(db, kMigrations[next - 1]);
      }
      // Clearing the table first leaves exactly one row, the current version.
      Execute(db, "DELETE FROM schema_version");
      Statement record(db, "INSERT INTO schema_version (version) VALUES (?1)");
      record.Bind(1, kSchemaVersion).Run();
    }
    Execute(db, "COMMIT");
  } catch (...) {
    // Calls SQLite directly instead of Execute, so that a failing rollback cannot replace the
    // exception being passed on.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Looks at the file before SQLite does: SQLite would treat journal files beside a file that
// is no database as its own and delete them when closing.
void CheckHeader(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return;  // missing: a new database is made
  }
  // The length is given because the sixteenth byte is a NUL, at which a view made from the bare
  // literal would end.
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  char header[16] = {};
  file.read(header, sizeof(header));
  const std::streamsize read = file.gcount();
  if (read == 0) {
    return;  // empty: SQLite makes a new database in it
  }
  // A file of 1 to 15 bytes is refused too: it is neither empty nor long enough to hold the
  // header.
  if (read < static_cast<std::streamsize>(sizeof(header)) || std::string_view(header, sizeof(header)) != kMagic) {
    throw DamagedDatabase("file is not a database");
  }
}

// The writing connection checks the file and sets it up; the reading one opens it after.
sqlite3* OpenConfigured(const std::string& path, const StorageOptions& options, bool forWriting) {
  if (forWriting) {
    CheckHeader(path);
  }
  sqlite3* db = Open(path);
  try {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!forWriting) {
      // SQLite then refuses any statement on this connection that would change the database.
      // Preparing the insert statements still works; only running them would fail.
      Execute(db, "PRAGMA query_only=ON;");
      return db;
    }
    if (options.checkIntegrity) {
      const std::string verdict = QuickCheck(db);
      if (verdict != "ok") {
        throw DamagedDatabase("integrity check failed: " + verdict);
      }
    }
    // Before anything is written, so that a newer database is left exactly as it is.
    RefuseNewerSchema(StoredSchemaVersion(db), path);
    // WAL mode is recorded in the file and so holds for the reader too. Foreign key enforcement
    // belongs to the connection and cannot be switched inside a transaction, hence its place
    // before Migrate.
    Execute(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;");
    Execute(db, options.durableWrites ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    Migrate(db, path);
  } catch (...) {
    // Nothing owns the handle until it is returned, so it is closed here.
    sqlite3_close(db);
    throw;
  }
  return db;
}

// Keeps a transaction open until Commit; rolls back if the scope is left without it.
class Transaction {
 public:
  // SQLite does not nest BEGIN, so the caller must hold writeMutex and have no other transaction
  // open.
  explicit Transaction(sqlite3* db) : db(db) { Execute(db, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!committed) {
      // Also reached when COMMIT itself fails, since committed is set only after it succeeds. A
      // destructor must not throw, so the result is dropped.
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  void Commit() {
    Execute(db, "COMMIT");
    committed = true;
  }

 private:
  sqlite3* db = nullptr;
  bool committed = false;
};

// Fills parameters 4 and 5 of addParam, the type name and the value. The type is stored because
// SQLite has no bool: true is kept as 1 and would otherwise read back as a number.
void BindParam(Statement& insert, const nlohmann::ordered_json& value) {
  if (value.is_string()) {
    insert.Bind(4, std::string("text")).Bind(5, value.get<std::string>());
  } else if (value.is_boolean()) {
    insert.Bind(4, std::string("bool")).Bind(5, std::int64_t{value.get<bool>() ? 1 : 0});
  } else if (value.is_number_unsigned()) {
    // Unsigned values are tested before is_number_integer, which is true for them as well. SQLite
    // integers are signed, so 9223372036854775807 is accepted and 9223372036854775808 throws.
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw std::invalid_argument("integer parameter out of range");
    }
    insert.Bind(4, std::string("int")).Bind(5, value.get<std::int64_t>());
  } else if (value.is_number_integer()) {
    insert.Bind(4, std::string("int")).Bind(5, value.get<std::int64_t>());
  } else if (value.is_number_float()) {
    insert.Bind(4, std::string("double")).Bind(5, value.get<double>());
  } else {
    // Null, arrays and objects end here. The exception undoes the whole batch of events being
    // added, but not the other writes in the group.
    throw std::invalid_argument("parameters must be text, numbers or bools");
  }
}

// Expects type and value as columns 0 and 1, the order paramsOf selects. The final return serves
// 'int', the one type left that the table's CHECK allows.
nlohmann::ordered_json ReadParam(const Statement& row) {
  const std::string type = row.Text(0);
  if (type == "text") {
    return row.Text(1);
  }
  if (type == "bool") {
    return row.Int(1) != 0;
  }
  if (type == "double") {
    return row.Real(1);
  }
  return row.Int(1);
}

}  // namespace

// Owns one handle and the statements prepared on it. Whoever uses it must hold the matching mutex,
// because bindings and the current row belong to the statement, not to the caller.
struct SqliteStorage::Connection {
  Connection(const std::string& path, const StorageOptions& options, bool forWriting)
      : db(OpenConfigured(path, options, forWriting)) {}
  ~Connection() {
    // Statements must be finalised before the connection closes.
    statements.reset();
    sqlite3_close(db);
  }

  struct Statements {
    explicit Statements(sqlite3* db)
        : addUser(db, "INSERT INTO users (uid, token_hash, created_ms) VALUES (?1, ?2, ?3)"),
          uidForToken(db, "SELECT uid FROM users WHERE token_hash = ?1"),
          putDocument(db,
                      "INSERT INTO documents (uid, display_name, avatar_id, acc_id, tool_id, "
                      "score, country) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
                      "ON CONFLICT (uid) DO UPDATE SET display_name = excluded.display_name, "
                      "avatar_id = excluded.avatar_id, acc_id = excluded.acc_id, "
                      "tool_id = excluded.tool_id, score = excluded.score, "
                      "country = excluded.country"),
          getDocument(db,
                      "SELECT uid, display_name, avatar_id, acc_id, tool_id, score, "
                      "country FROM documents WHERE uid = ?1"),
          topDocuments(db,
                       "SELECT uid, display_name, avatar_id, acc_id, tool_id, score, "
                       "country FROM documents ORDER BY score DESC, uid LIMIT ?1"),
          addEvent(db, "INSERT INTO events (uid, time_ms, name) VALUES (?1, ?2, ?3)"),
          addParam(db,
                   "INSERT INTO event_params (event_id, position, name, type, value) "
                   "VALUES (?1, ?2, ?3, ?4, ?5)"),
          eventsOf(db, "SELECT id, time_ms, name FROM events WHERE uid = ?1 ORDER BY id"),
          paramsOf(db,
                   "SELECT type, value, name FROM event_params WHERE event_id = ?1 "
                   "ORDER BY position") {}
    Statement addUser;
    Statement uidForToken;
    Statement putDocument;
    Statement getDocument;
    Statement topDocuments;
    Statement addEvent;
    Statement addParam;
    Statement eventsOf;
    Statement paramsOf;
  };

  // Declared before statements, whose initialiser already uses it.
  sqlite3* db = nullptr;
  std::unique_ptr<Statements> statements = MakeStatements();

 private:
  std::unique_ptr<Statements> MakeStatements() {
    try {
      return std::make_unique<Statements>(db);
    } catch (...) {
      // A constructor that throws does not run ~Connection, so the handle is closed here. The
      // statements prepared so far have been finalised by then.
      sqlite3_close(db);
      throw;
    }
  }
};

SqliteStorage::SqliteStorage(const std::string& path, StorageOptions options)
    : writer(std::make_unique<Connection>(path, options, true)),
      reader(std::make_unique<Connection>(path, options, false)) {}

SqliteStorage::~SqliteStorage() = default;

void SqliteStorage::AddUser(const std::string& uid, const std::string& tokenHash) {
  // Taken before queueing, so it is the time of the call, not of the commit.
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // Capturing by reference is sound because CommitInGroup returns only after the closure has run
  // or its group has failed. A uid or token hash already present breaks a uniqueness rule, and
  // only this caller gets the error.
  CommitInGroup([&] {
    Use insert(writer->statements->addUser);
    insert->Bind(1, uid).Bind(2, tokenHash).Bind(3, std::int64_t{now}).Run();
  });
}

std::optional<std::string> SqliteStorage::UidForTokenHash(const std::string& tokenHash) {
  std::lock_guard lock(readMutex);
  // Declared after the lock, so the statement is reset before the mutex is released; the returned
  // text has been copied by then.
  Use query(reader->statements->uidForToken);
  query->Bind(1, tokenHash);
  if (!query->Step()) {
    return std::nullopt;
  }
  return query->Text(0);
}

// Inserts the document or, if the uid exists, overwrites its other columns.
void SqliteStorage::WriteDocumentLocked(const Document& document) {
  Use upsert(writer->statements->putDocument);
  upsert->Bind(1, document.uid)
      .Bind(2, document.displayName)
      .Bind(3, std::int64_t{document.avatarId})
      .Bind(4, std::int64_t{document.accId})
      .Bind(5, std::int64_t{document.toolId})
      .Bind(6, std::int64_t{document.score})
      .Bind(7, document.country)
      .Run();
}

// Lives on the stack of the thread waiting in CommitInGroup; the queue holds only pointers. That
// thread may not leave before done is set.
struct SqliteStorage::PendingWrite {
  const std::function<void()>& apply;
  bool done = false;
  std::exception_ptr error;
};

// Runs on the one thread that set committing. Of three writes where the second breaks a
// constraint, the first and third are committed and the second alone gets its error; if COMMIT
// fails, all three get that error.
void SqliteStorage::CommitGroup(const std::vector<PendingWrite*>& group) {
  std::exception_ptr groupError;
  try {
    std::lock_guard lock(writeMutex);
    Transaction transaction(writer->db);
    for (PendingWrite* write : group) {
      // Outside the inner try: if no savepoint can be set, the whole group fails.
      Execute(writer->db, "SAVEPOINT one_write");
      try {
        write->apply();
        Execute(writer->db, "RELEASE one_write");
      } catch (...) {
        write->error = std::current_exception();
        // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE must follow to remove
        // it before the next write.
        Execute(writer->db, "ROLLBACK TO one_write; RELEASE one_write");
      }
    }
    transaction.Commit();
  } catch (...) {
    groupError = std::current_exception();
  }
  // The waiting threads read done under this mutex. writeMutex has been released by now, so the
  // two are not held together.
  std::lock_guard lock(queueMutex);
  for (PendingWrite* write : group) {
    if (groupError) {
      // Replaces even a write's own error, as nothing in the group was stored.
      write->error = groupError;
    }
    write->done = true;
  }
}

void SqliteStorage::PutDocument(const Document& document) {
  CommitInGroup([&] { WriteDocumentLocked(document); });
}

void SqliteStorage::CommitInGroup(const std::function<void()>& apply) {
  PendingWrite write{apply, false, nullptr};
  std::unique_lock lock(queueMutex);
  queuedWrites.push_back(&write);
  // While write is not done and no commit runs, it is still in the queue, so the thread that goes
  // on to lead commits its own write too. If A commits alone while B and C queue, the first of
  // those to wake takes both, and the other finds its write done.
  while (!write.done) {
    if (committing) {
      groupCommitted.wait(lock);
      continue;
    }
    committing = true;
    std::vector<PendingWrite*> group;
    group.swap(queuedWrites);
    // Released during the commit so that others can queue for the next group, and because
    // CommitGroup locks this mutex itself.
    lock.unlock();
    CommitGroup(group);
    lock.lock();
    committing = false;
    // Wakes all: some find their write done, and one of the rest must lead the next group.
    groupCommitted.notify_all();
  }
  if (write.error) {
    // Each failure surfaces on the thread that asked for the write, whichever thread ran it.
    std::rethrow_exception(write.error);
  }
}

// Bypasses the queue and waits for the writer on writeMutex. There are no savepoints here, so one
// failing document undoes the whole list.
void SqliteStorage::PutDocuments(const std::vector<Document>& documents) {
  std::lock_guard lock(writeMutex);
  Transaction transaction(writer->db);
  for (const Document& document : documents) {
    WriteDocumentLocked(document);
  }
  transaction.Commit();
}

std::optional<Document> SqliteStorage::GetDocument(const std::string& uid) {
  std::lock_guard lock(readMutex);
  Use query(reader->statements->getDocument);
  query->Bind(1, uid);
  if (!query->Step()) {
    return std::nullopt;
  }
  return ReadDocument(*query);
}

std::vector<Document> SqliteStorage::TopDocuments(int limit) {
  std::lock_guard lock(readMutex);
  Use query(reader->statements->topDocuments);
  // A limit of 0 gives no documents; SQLite takes a negative one as no limit.
  query->Bind(1, std::int64_t{limit});
  std::vector<Document> documents;
  while (query->Step()) {
    documents.push_back(ReadDocument(*query));
  }
  return documents;
}

void SqliteStorage::AddEvents(const std::string& uid, std::int64_t timeMs, const std::vector<AnalyticsEvent>& events) {
  // The batch is one write with one savepoint, so a bad parameter in its last event also removes
  // the events before it.
  CommitInGroup([&] { AddEventsLocked(uid, timeMs, events); });
}

void SqliteStorage::AddEventsLocked(const std::string& uid, std::int64_t timeMs,
                                    const std::vector<AnalyticsEvent>& events) {
  for (const AnalyticsEvent& event : events) {
    {
      Use insert(writer->statements->addEvent);
      insert->Bind(1, uid).Bind(2, timeMs).Bind(3, event.name).Run();
    }
    // Read before the parameters go in, since their inserts change the last row id as well.
    // Holding writeMutex keeps other inserts from coming between.
    const std::int64_t eventId = sqlite3_last_insert_rowid(writer->db);
    std::int64_t position = 0;
    for (const auto& [name, value] : event.params.items()) {
      Use insert(writer->statements->addParam);
      // Positions count from 0 for each event: {"level": 3, "won": true} becomes row 0 with int 3
      // and row 1 with bool 1.
      insert->Bind(1, eventId).Bind(2, position++).Bind(3, name);
      BindParam(*insert, value);
      insert->Run();
    }
  }
}

bool SqliteStorage::SyncsEveryCommit() {
  std::lock_guard lock(writeMutex);
  // Asked on the writer because the setting belongs to the connection. NORMAL reads as 1 and FULL
  // as 2.
  Statement query(writer->db, "PRAGMA synchronous");
  return query.Step() && query.Int(0) >= 2;
}

std::vector<StoredEvent> SqliteStorage::EventsOf(const std::string& uid) {
  std::lock_guard lock(readMutex);
  std::vector<StoredEvent> stored;
  // Runs parallel to stored: ids[i] is the row id of stored[i], which StoredEvent has no field
  // for.
  std::vector<std::int64_t> ids;
  {
    Use query(reader->statements->eventsOf);
    query->Bind(1, uid);
    while (query->Step()) {
      ids.push_back(query->Int(0));
      stored.push_back(StoredEvent{uid, query->Int(1), AnalyticsEvent{query->Text(2)}});
    }
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Use query(reader->statements->paramsOf);
    query->Bind(1, ids[i]);
    while (query->Step()) {
      // Rows come by position, and ordered_json keeps the order of insertion, so the parameters
      // return in the order sent.
      stored[i].event.params[query->Text(2)] = ReadParam(*query);
    }
  }
  return stored;
}

}  // namespace backend
