/*
 * Keeps users, documents and analytics events in PostgreSQL through libpq. The constructor checks
 * the settings, connects, brings the schema up to date and hands that first connection to the
 * pool; later connections get the same session set-up. The storage methods lease a connection,
 * execute prepared statements by name through Run, and let the lease's destructor return it.
 * PutDocument instead goes through documentGroups, which calls back into WriteDocumentGroup.
 * Failed statements surface as StoreUnavailable when the server is away and as std::runtime_error
 * otherwise.
 */
#include "backend/PostgresStorage.h"

#include "backend/Log.h"
#include "backend/PostgresPool.h"

#include <libpq-fe.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

namespace backend {
namespace {

// Version 1: users, documents ranked by an index, and events partitioned by the day (UTC)
// they were received, one partition a day made on demand by events_partition_for: a day's
// events are dropped or archived as a whole table, and the day being written keeps its
// index small. A partitioned table cannot have an identity column in PostgreSQL 15, hence
// the sequence.
const char* const kSchemaVersion1 = R"sql(
CREATE TABLE users (
    uid text PRIMARY KEY,
    token_hash text NOT NULL UNIQUE,
    created_ms bigint NOT NULL
);
CREATE TABLE documents (
    uid text COLLATE "C" PRIMARY KEY,
    display_name text NOT NULL,
    avatar_id integer NOT NULL,
    acc_id integer NOT NULL,
    tool_id integer NOT NULL,
    score integer NOT NULL,
    country text NOT NULL
);
CREATE INDEX documents_by_score ON documents (score DESC, uid);
CREATE SEQUENCE events_id_seq AS bigint;
CREATE TABLE events (
    id bigint NOT NULL DEFAULT nextval('events_id_seq'),
    uid text NOT NULL,
    time_ms bigint NOT NULL,
    day date NOT NULL,
    name text NOT NULL,
    params json NOT NULL,
    PRIMARY KEY (day, id)
) PARTITION BY RANGE (day);
ALTER SEQUENCE events_id_seq OWNED BY events.id;
CREATE INDEX events_by_uid ON events (uid, id);
CREATE FUNCTION events_partition_for(wanted date) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    partition_name text := 'events_' || to_char(wanted, 'YYYYMMDD');
BEGIN
    PERFORM pg_advisory_xact_lock(hashtext('capybara-backend events ' || current_schema()));
    IF to_regclass(format('%I.%I', current_schema(), partition_name)) IS NULL THEN
        EXECUTE format('CREATE TABLE %I.%I PARTITION OF %I.events FOR VALUES FROM (%L) TO (%L)',
                       current_schema(), partition_name, current_schema(), wanted, wanted + 1);
    END IF;
END
$$;
)sql";

// Migration n brings a database from version n - 1 to version n.
const char* const kMigrations[] = {kSchemaVersion1};
// Follows the list, so appending a migration raises it: one entry gives 1, two would give 2. An
// entry that databases have already been through must stay as it is, since they will not execute
// it again.
constexpr std::int64_t kSchemaVersion = std::size(kMigrations);

// Token hashes remembered per generation (two are kept): some 10 MiB at most.
constexpr std::size_t kKnownTokens = 50000;

// One group of documents is written at a time per instance while the next one gathers: the
// fewer and larger the transactions, the less the instances queue on the server's log
// flush, which is what limits many instances over one server.
constexpr int kDocumentGroupsAtOnce = 1;
// With 300 writes waiting, one group takes 256 and the next the other 44, plus those queued by
// then. The limit also bounds the JSON text sent as one parameter.
constexpr std::size_t kLargestDocumentGroup = 256;

// Run refers to a statement by `name`. Prepared statements belong to one session, so each
// connection prepares the whole table before it is leased.
struct PreparedStatement {
  const char* name;
  const char* sql;
};

const PreparedStatement kStatements[] = {
    {"add_user", "INSERT INTO users (uid, token_hash, created_ms) VALUES ($1, $2, $3)"},
    {"uid_for_token", "SELECT uid FROM users WHERE token_hash = $1"},
    {"put_document",
     "INSERT INTO documents (uid, display_name, avatar_id, acc_id, tool_id, score, country) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7) "
     "ON CONFLICT (uid) DO UPDATE SET display_name = excluded.display_name, avatar_id = excluded.avatar_id, "
     "acc_id = excluded.acc_id, tool_id = excluded.tool_id, score = excluded.score, country = excluded.country"},
    // A group of documents of distinct users, as a JSON array of their rows, in uid order
    // (the order their rows are locked in).
    {"put_documents",
     "INSERT INTO documents (uid, display_name, avatar_id, acc_id, tool_id, score, country) "
     "SELECT uid, display_name, avatar_id, acc_id, tool_id, score, country "
     "FROM json_to_recordset($1::json) AS d(uid text, display_name text, avatar_id integer, acc_id integer, "
     "tool_id integer, score integer, country text) ORDER BY uid COLLATE \"C\" "
     "ON CONFLICT (uid) DO UPDATE SET display_name = excluded.display_name, avatar_id = excluded.avatar_id, "
     "acc_id = excluded.acc_id, tool_id = excluded.tool_id, score = excluded.score, country = excluded.country"},
    {"get_document",
     "SELECT uid, display_name, avatar_id, acc_id, tool_id, score, country FROM documents WHERE uid = $1"},
    {"top_documents",
     "SELECT uid, display_name, avatar_id, acc_id, tool_id, score, country FROM documents "
     "ORDER BY score DESC, uid LIMIT $1"},
    {"partition_events", "SELECT events_partition_for($1::date)"},
    // One statement for the whole batch: all or none, in the order sent.
    {"add_events",
     "INSERT INTO events (uid, time_ms, day, name, params) "
     "SELECT $1, $2, $3::date, batch.event->>'name', coalesce(batch.event->'params', '{}'::json) "
     "FROM json_array_elements($4::json) WITH ORDINALITY AS batch(event, position) ORDER BY batch.position"},
    {"events_of", "SELECT time_ms, name, params FROM events WHERE uid = $1 ORDER BY id"},
    {"syncs_every_commit", "SELECT current_setting('synchronous_commit') <> 'off' AND current_setting('fsync') = 'on'"},
};

// Owns a result of libpq.
class Result {
 public:
  // Takes ownership. Null is accepted: libpq returns it when it is out of memory or cannot send
  // the command, and PQclear ignores it.
  explicit Result(PGresult* result) : result(result) {}
  ~Result() { PQclear(result); }
  // The source is left with null, so that its destructor does not clear the same result again.
  Result(Result&& other) noexcept : result(std::exchange(other.result, nullptr)) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  Result& operator=(Result&&) = delete;

  PGresult* Get() const { return result; }
  int Rows() const { return PQntuples(result); }
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
  }
  // For columns sent as text; text that does not start with a number gives 0.
  std::int64_t Int(int row, int column) const {
    std::int64_t value = 0;
    const char* text = PQgetvalue(result, row, column);
    std::from_chars(text, text + PQgetlength(result, row, column), value);
    return value;
  }

 private:
  PGresult* result;
};

// Both statuses are needed: a plain INSERT reports PGRES_COMMAND_OK, while a SELECT reports
// PGRES_TUPLES_OK even when it finds no rows. Having no result at all counts as a failure.
bool Succeeded(const Result& result) {
  const ExecStatusType status = result.Get() ? PQresultStatus(result.Get()) : PGRES_FATAL_ERROR;
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// SQLSTATE classes of a server that is away or going: connection exceptions (08), operator
// intervention such as a shutdown (57P), insufficient resources such as too many
// connections (53).
bool ServerIsAway(PGconn* connection, const Result& result) {
  if (PQstatus(connection) != CONNECTION_OK) {
    return true;
  }
  const char* state = result.Get() ? PQresultErrorField(result.Get(), PG_DIAG_SQLSTATE) : nullptr;
  // 57P01 (administrator shutdown) and 53300 (too many connections) count as away; 23505 (unique
  // violation) and 57014 (query cancelled) do not. An error without a SQLSTATE gives an empty code
  // and does not count.
  const std::string_view code = state ? state : "";
  return code.substr(0, 2) == "08" || code.substr(0, 3) == "57P" || code.substr(0, 2) == "53";
}

// Falls back to the connection's message when there is no result or its text is empty. The text is
// raw: callers scrub it before they log or throw it.
std::string Reason(PGconn* connection, const Result& result) {
  const char* message = result.Get() ? PQresultErrorMessage(result.Get()) : "";
  return *message ? message : PQerrorMessage(connection);
}

// A constant statement of the set-up (no values in it); throws std::runtime_error.
Result ExecuteConstant(PGconn* connection, const DatabaseUrl& url, const char* sql) {
  Result result(PQexec(connection, sql));
  if (!Succeeded(result)) {
    throw std::runtime_error("database: " + url.Scrub(Reason(connection, result)));
  }
  return result;
}

// to_regclass gives NULL for a missing table, where selecting from it would fail and abort the
// transaction Migrate has open. A missing table and an empty one both count as version 0.
std::int64_t StoredSchemaVersion(PGconn* connection, const DatabaseUrl& url) {
  if (ExecuteConstant(connection, url, "SELECT to_regclass('schema_version') IS NOT NULL").Text(0, 0) != "t") {
    return 0;
  }
  return ExecuteConstant(connection, url, "SELECT coalesce(max(version), 0) FROM schema_version").Int(0, 0);
}

// Replaces the rows there, leaving exactly one. It belongs inside Migrate's transaction, so that
// the version and the tables it describes are committed together or not at all.
void RecordSchemaVersion(PGconn* connection, const DatabaseUrl& url) {
  ExecuteConstant(connection, url, "DELETE FROM schema_version");
  const std::string version = std::to_string(kSchemaVersion);
  const char* values[] = {version.c_str()};
  Result result(PQexecParams(connection, "INSERT INTO schema_version (version) VALUES ($1)", 1, nullptr, values,
                             nullptr, nullptr, 0));
  if (!Succeeded(result)) {
    throw std::runtime_error("database: " + url.Scrub(Reason(connection, result)));
  }
}

// Brings the schema to kSchemaVersion in one transaction; a newer one is left untouched.
std::int64_t Migrate(PGconn* connection, const DatabaseUrl& url) {
  ExecuteConstant(connection, url, "BEGIN");
  try {
    // Instances starting together take turns here. The version is read only once the lock is held,
    // so the second instance sees what the first has committed and finds nothing left to do. The
    // lock ends with the transaction.
    ExecuteConstant(connection, url,
                    "SELECT pg_advisory_xact_lock(hashtext('capybara-backend schema ' || current_schema()))");
    const std::int64_t stored = StoredSchemaVersion(connection, url);
    if (stored > kSchemaVersion) {
      throw NewerSchema("the database " + url.Masked() + " has schema version " + std::to_string(stored) +
                        ", newer than this backend knows (" + std::to_string(kSchemaVersion) +
                        "); it is left as it is");
    }
    if (stored < kSchemaVersion) {
      ExecuteConstant(connection, url, "CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
      // From version 0 the first step is next = 1, which is kMigrations[0]. A failure in a later
      // step also undoes the earlier ones, as PostgreSQL rolls back table definitions too.
      for (std::int64_t next = stored + 1; next <= kSchemaVersion; ++next) {
        ExecuteConstant(connection, url, kMigrations[next - 1]);
      }
      RecordSchemaVersion(connection, url);
    }
    ExecuteConstant(connection, url, "COMMIT");
    // This is the version found, not the one reached: the constructor compares it with
    // kSchemaVersion to decide whether to log an upgrade.
    return stored;
  } catch (...) {
    // The outcome of the rollback is ignored, so that the error that led here is the one passed
    // on.
    PQclear(PQexec(connection, "ROLLBACK"));
    throw;
  }
}

// Needs the schema in place, because PostgreSQL looks up a statement's tables while preparing it;
// the constructor therefore migrates first. One statement that cannot be prepared makes the whole
// connection unusable to the pool.
void SetUpSession(PGconn* connection, const DatabaseUrl& url, bool durableWrites) {
  if (!durableWrites) {
    // A commit is then acknowledged before its log reaches the disk: a server crash can lose the
    // latest commits but leaves the database consistent.
    ExecuteConstant(connection, url, "SET synchronous_commit TO off");
  }
  for (const PreparedStatement& statement : kStatements) {
    Result result(PQprepare(connection, statement.name, statement.sql, 0, nullptr));
    if (!Succeeded(result)) {
      throw std::runtime_error("database: cannot prepare " + std::string(statement.name) + ": " +
                               url.Scrub(Reason(connection, result)));
    }
  }
}

// Only the first line counts. A carriage return left by a Windows line ending is dropped, while
// other blanks stay part of the password.
std::string ReadPasswordFile(const std::string& path) {
  std::ifstream file(path);
  std::string password;
  if (!file || !std::getline(file, password)) {
    throw std::runtime_error("database: cannot read the password file " + path);
  }
  if (!password.empty() && password.back() == '\r') {
    password.pop_back();
  }
  if (password.empty()) {
    throw std::runtime_error("database: the password file " + path + " has an empty first line");
  }
  return password;
}

// Lets libpq parse the URL without connecting. On failure `error` is memory of libpq's, copied
// into `reason` before it is freed; it is null when memory ran out.
void CheckParses(const DatabaseUrl& url) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(url.Text().c_str(), &error);
  if (options) {
    PQconninfoFree(options);
    return;
  }
  const std::string reason = error ? url.Scrub(error) : std::string("out of memory");
  PQfreemem(error);
  throw std::runtime_error("database: the URL " + url.Masked() + " does not parse: " + reason);
}

// Settings before "dbname" are defaults the URL may override; those after it override the
// URL. The keepalives and the TCP timeout let a call on a server that vanished from the
// network fail within seconds (and be answered 503) rather than wait for the system's
// timeout of many minutes.
ConnectionSettings SettingsFor(DatabaseUrl& url, const StorageOptions& options) {
  ConnectionSettings settings = {{"connect_timeout", "5"},
                                 {"keepalives", "1"},
                                 {"keepalives_idle", "10"},
                                 {"keepalives_interval", "3"},
                                 {"keepalives_count", "3"},
                                 {"tcp_user_timeout", "20000"},
                                 {"application_name", "capybara-backend"},
                                 {"dbname", url.Text()}};
  settings.emplace_back("client_encoding", "UTF8");
  if (!options.passwordFile.empty()) {
    std::string password = ReadPasswordFile(options.passwordFile);
    // Must come before the move below, which takes the text out of `password`. The URL is changed
    // in place, so copies made from it afterwards carry the secret as well.
    url.AddSecret(password);
    settings.emplace_back("password", std::move(password));
  }
  return settings;
}

// A value out of range becomes 0 rather than wrapping round: 2147483648 gives 0, not -2147483648.
std::int32_t ToInt32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return 0;
  }
  return static_cast<std::int32_t>(value);
}

// The column numbers follow the SELECT lists of get_document and top_documents, so those two must
// keep the same order.
Document ReadDocument(const Result& rows, int row) {
  Document document;
  document.uid = rows.Text(row, 0);
  document.displayName = rows.Text(row, 1);
  document.avatarId = ToInt32(rows.Int(row, 2));
  document.accId = ToInt32(rows.Int(row, 3));
  document.toolId = ToInt32(rows.Int(row, 4));
  document.score = ToInt32(rows.Int(row, 5));
  document.country = rows.Text(row, 6);
  return document;
}

// In the order of put_document's $1 to $7. All go as text, which the server converts to the column
// types.
std::vector<std::string> DocumentValues(const Document& document) {
  return {document.uid,
          document.displayName,
          std::to_string(document.avatarId),
          std::to_string(document.accId),
          std::to_string(document.toolId),
          std::to_string(document.score),
          document.country};
}

// The keys must match the column names that put_documents declares for json_to_recordset: a key it
// does not find gives NULL, which the NOT NULL columns refuse.
std::string GroupJson(const std::vector<const Document*>& group) {
  nlohmann::json rows = nlohmann::json::array();
  for (const Document* document : group) {
    rows.push_back({{"uid", document->uid},
                    {"display_name", document->displayName},
                    {"avatar_id", document->avatarId},
                    {"acc_id", document->accId},
                    {"tool_id", document->toolId},
                    {"score", document->score},
                    {"country", document->country}});
  }
  // Bytes that are not valid UTF-8 become U+FFFD. With dump's default handling they would throw,
  // and the group would fail before reaching the server.
  return rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "YYYY-MM-DD" of a Unix time in milliseconds, in UTC.
std::string UtcDay(std::int64_t timeMs) {
  // Division truncates toward zero, so times before 1970 with a remainder go one second further
  // down: -1 ms gives 0 - 1 = -1 s, on 1969-12-31, and not 1970-01-01. An exact -1000 ms needs no
  // correction.
  const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000 - (timeMs % 1000 < 0 ? 1 : 0));
  std::tm utc{};
  // The _r form fills the caller's own buffer, so threads adding events at the same time do not
  // share one.
  gmtime_r(&seconds, &utc);
  char day[16] = {};
  std::strftime(day, sizeof(day), "%Y-%m-%d", &utc);
  return day;
}

// The array order is the order add_events inserts in, and so the order of the ids that EventsOf
// sorts by. ordered_json keeps the keys of an object in the order they were added.
std::string BatchJson(const std::vector<AnalyticsEvent>& events) {
  nlohmann::ordered_json batch = nlohmann::ordered_json::array();
  for (const AnalyticsEvent& event : events) {
    batch.push_back({{"name", event.name}, {"params", event.params}});
  }
  return batch.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Runs a prepared statement. A server that has gone away marks the connection broken and
// throws StoreUnavailable; any other failure throws std::runtime_error.
Result Run(PostgresPool::Lease& lease, const PostgresPool& pool, const char* statement,
           const std::vector<std::string>& parameters) {
  // Only pointers into `parameters` are kept, so the strings must stay unchanged until the call
  // below returns.
  std::vector<const char*> values;
  values.reserve(parameters.size());
  for (const std::string& parameter : parameters) {
    values.push_back(parameter.c_str());
  }
  PGconn* connection = lease.Get();
  Result result(
      PQexecPrepared(connection, statement, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
  if (Succeeded(result)) {
    return result;
  }
  const std::string reason = pool.Scrub(Reason(connection, result));
  if (ServerIsAway(connection, result)) {
    // From here the lease's destructor closes the connection instead of putting it back among the
    // idle ones.
    lease.MarkBroken(reason);
    throw StoreUnavailable("database: " + reason);
  }
  throw std::runtime_error("database: " + reason);
}

// A constant statement on a leased connection, with Run's handling of failures.
void RunConstant(PostgresPool::Lease& lease, const PostgresPool& pool, const char* sql) {
  PGconn* connection = lease.Get();
  Result result(PQexec(connection, sql));
  if (Succeeded(result)) {
    return;
  }
  const std::string reason = pool.Scrub(Reason(connection, result));
  if (ServerIsAway(connection, result)) {
    lease.MarkBroken(reason);
    throw StoreUnavailable("database: " + reason);
  }
  throw std::runtime_error("database: " + reason);
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

PostgresStorage::PostgresStorage(DatabaseUrl url, const StorageOptions& options) : knownTokens(kKnownTokens) {
  if (options.poolSize < 1 || options.poolSize > kLargestPoolSize) {
    throw std::runtime_error("database: the connection pool takes 1 to " + std::to_string(kLargestPoolSize) +
                             " connections, not " + std::to_string(options.poolSize));
  }
  CheckParses(url);
  ConnectionSettings settings = SettingsFor(url, options);
  // The first connection is made here, so an unreachable server or a wrong password makes the
  // constructor throw instead of the first request.
  PGconn* first = PostgresPool::Connect(settings, url);
  try {
    const std::int64_t before = Migrate(first, url);
    SetUpSession(first, url, options.durableWrites);
    if (before != kSchemaVersion) {
      Log()->info("database schema brought from version {} to {}", before, kSchemaVersion);
    }
  } catch (...) {
    // The pool does not own this connection yet, so it has to be closed here.
    PQfinish(first);
    throw;
  }
  Log()->info("storage: PostgreSQL at {}, up to {} connections", url.Masked(), options.poolSize);
  if (url.HasPassword() && options.passwordFile.empty()) {
    Log()->warn(
        "the database password is in the --database URL, where the process list shows it; "
        "prefer --database-password-file or PGPASSFILE");
  }
  const bool durable = options.durableWrites;
  // Copied before `url` is moved into the pool. The set-up function keeps the copy to mask its
  // error texts for as long as the pool opens connections.
  const DatabaseUrl scrubber = url;
  pool = std::make_unique<PostgresPool>(
      std::move(settings), std::move(url), options.poolSize,
      [scrubber, durable](PGconn* connection) { SetUpSession(connection, scrubber, durable); }, first);
  // The callback executes on the thread of the PutDocument caller that writes the group, and
  // leases its connection there. It captures `this`, so this object must stay in place while
  // writes are under way.
  documentGroups = std::make_unique<DocumentWriteGroups>(
      kDocumentGroupsAtOnce, kLargestDocumentGroup,
      [this](const std::vector<const Document*>& group) { WriteDocumentGroup(group); });
}

PostgresStorage::~PostgresStorage() = default;

void PostgresStorage::AddUser(const std::string& uid, const std::string& tokenHash) {
  PostgresPool::Lease lease = pool->Acquire();
  Run(lease, *pool, "add_user", {uid, tokenHash, std::to_string(NowMs())});
  // Reached only when the insert succeeded: a uid or token hash that already exists makes Run
  // throw, and nothing is remembered.
  knownTokens.Remember(tokenHash, uid);
}

// A remembered hash is answered without a connection. An unknown one is not remembered as missing,
// so a user added later, even by another instance, is found on the next call.
std::optional<std::string> PostgresStorage::UidForTokenHash(const std::string& tokenHash) {
  if (std::optional<std::string> known = knownTokens.Find(tokenHash)) {
    return known;
  }
  PostgresPool::Lease lease = pool->Acquire();
  const Result rows = Run(lease, *pool, "uid_for_token", {tokenHash});
  if (rows.Rows() == 0) {
    return std::nullopt;
  }
  std::string uid = rows.Text(0, 0);
  knownTokens.Remember(tokenHash, uid);
  return uid;
}

// Returns once the group is committed. If the same uid was queued again within that group, the
// later document is the one stored.
void PostgresStorage::PutDocument(const Document& document) { documentGroups->Write(document); }

// Either branch is a single statement outside a transaction block, which PostgreSQL commits on its
// own, all or nothing. The uids must be distinct, as DocumentWriteGroups ensures: ON CONFLICT DO
// UPDATE refuses to change one row twice in a statement.
void PostgresStorage::WriteDocumentGroup(const std::vector<const Document*>& group) {
  PostgresPool::Lease lease = pool->Acquire();
  if (group.size() == 1) {
    Run(lease, *pool, "put_document", DocumentValues(*group.front()));
  } else {
    Run(lease, *pool, "put_documents", {GroupJson(group)});
  }
}

// One transaction with a statement for each document, so unlike in a group a uid may occur twice,
// and the later document wins. An error in one document undoes them all.
void PostgresStorage::PutDocuments(const std::vector<Document>& documents) {
  PostgresPool::Lease lease = pool->Acquire();
  RunConstant(lease, *pool, "BEGIN");
  try {
    for (const Document& document : documents) {
      Run(lease, *pool, "put_document", DocumentValues(document));
    }
    RunConstant(lease, *pool, "COMMIT");
  } catch (...) {
    // A working connection goes back to the pool, so its transaction must be ended first, or the
    // next lease would start inside it. On a lost connection there is nothing to send to; the
    // server drops the unfinished transaction itself.
    if (PQstatus(lease.Get()) == CONNECTION_OK) {
      PQclear(PQexec(lease.Get(), "ROLLBACK"));
    }
    throw;
  }
}

std::optional<Document> PostgresStorage::GetDocument(const std::string& uid) {
  PostgresPool::Lease lease = pool->Acquire();
  const Result rows = Run(lease, *pool, "get_document", {uid});
  if (rows.Rows() == 0) {
    return std::nullopt;
  }
  return ReadDocument(rows, 0);
}

// Equal scores are ordered by uid, compared by bytes under the column's "C" collation, so ties
// keep the same order from call to call.
std::vector<Document> PostgresStorage::TopDocuments(int limit) {
  PostgresPool::Lease lease = pool->Acquire();
  const Result rows = Run(lease, *pool, "top_documents", {std::to_string(limit)});
  std::vector<Document> documents;
  for (int row = 0; row < rows.Rows(); ++row) {
    documents.push_back(ReadDocument(rows, row));
  }
  return documents;
}

// Remembers the days already dealt with, so that later batches of a day skip the round trip. The
// mutex is not held during the database call; two threads may then both ask for a new day, which
// events_partition_for settles with its own lock and existence check. A day is remembered only
// after the call succeeded, so a failure is tried again.
void PostgresStorage::EnsurePartition(const std::string& day) {
  {
    std::lock_guard lock(daysMutex);
    if (partitionedDays.count(day) != 0) {
      return;
    }
  }
  PostgresPool::Lease lease = pool->Acquire();
  Run(lease, *pool, "partition_events", {day});
  std::lock_guard lock(daysMutex);
  partitionedDays.insert(day);
}

void PostgresStorage::AddEvents(const std::string& uid, std::int64_t timeMs,
                                const std::vector<AnalyticsEvent>& events) {
  if (events.empty()) {
    return;
  }
  const std::string day = UtcDay(timeMs);
  // Must precede the insert, since PostgreSQL refuses a row that no partition covers. It has also
  // given back its connection before the next Acquire; holding two at once would make a pool of
  // one wait for itself until the lease timed out.
  EnsurePartition(day);
  PostgresPool::Lease lease = pool->Acquire();
  Run(lease, *pool, "add_events", {uid, std::to_string(timeMs), day, BatchJson(events)});
}

std::vector<StoredEvent> PostgresStorage::EventsOf(const std::string& uid) {
  PostgresPool::Lease lease = pool->Acquire();
  const Result rows = Run(lease, *pool, "events_of", {uid});
  std::vector<StoredEvent> stored;
  for (int row = 0; row < rows.Rows(); ++row) {
    // Parsing with exceptions off yields a discarded value for bad text. That, like JSON of
    // another kind than an object, becomes an empty object, so one odd row does not lose the rest.
    nlohmann::ordered_json params = nlohmann::ordered_json::parse(rows.Text(row, 2), nullptr, false);
    if (!params.is_object()) {
      params = nlohmann::ordered_json::object();
    }
    stored.push_back(StoredEvent{uid, rows.Int(row, 0), AnalyticsEvent{rows.Text(row, 1), std::move(params)}});
  }
  return stored;
}

// Asks on a pooled connection, so the answer includes what SetUpSession changed: without
// durableWrites it is false. Both settings matter, as with fsync off the server does not force
// even a synchronous commit to disk.
bool PostgresStorage::SyncsEveryCommit() {
  PostgresPool::Lease lease = pool->Acquire();
  return Run(lease, *pool, "syncs_every_commit", {}).Text(0, 0) == "t";
}

// Only registers the opener; no connection is made until it is called and constructs a
// PostgresStorage.
void EnablePostgresStore() {
  Storage::SetPostgresOpener([](const std::string& url, const StorageOptions& options) -> std::unique_ptr<Storage> {
    return std::make_unique<PostgresStorage>(DatabaseUrl(url), options);
  });
}

}  // namespace backend
