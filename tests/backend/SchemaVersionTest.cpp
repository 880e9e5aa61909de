/*
 * Checks how a start treats the schema version kept in the database. A new database records
 * version 1, a newer one is refused untouched, and one without versions is taken over with its
 * data. The first two tests run against each kind of store and look into it directly with
 * QueryStore, beside what the server reports. The last builds an old SQLite file by hand, before
 * the server starts.
 */
#include "StoreFixture.h"

namespace backend_test {
namespace {

using SchemaVersionTest = StoreTest;

INSTANTIATE_TEST_SUITE_P(Stores, SchemaVersionTest, EveryStore(), StoreName);

TEST_P(SchemaVersionTest, ANewDatabaseRecordsTheVersionItWasMadeAt) {
  StartServer();
  const Credentials user = SignIn();
  ASSERT_EQ(Put(user.uid, DocumentFor(user.uid, 7).dump(), Bearer(user.token)), 200);
  // The server is stopped first, so the queries see what it left behind, and the start below is a
  // real second start on the same data.
  server->Stop();

  EXPECT_EQ(QueryStore("SELECT max(version) FROM schema_version"), "1");
  EXPECT_EQ(QueryStore("SELECT count(*) FROM schema_version"), "1");
  // A second start finds it current and keeps what is stored.
  ASSERT_TRUE(server->Start());
  // The earlier client belongs to the run that was stopped.
  client = MakeClient();
  EXPECT_EQ(Get(user.uid), DocumentFor(user.uid, 7));
  // The count is still 1: a start that finds the version current adds no row.
  EXPECT_EQ(QueryStore("SELECT count(*) FROM schema_version"), "1");
}

TEST_P(SchemaVersionTest, ANewerSchemaIsRefusedWithOneLineAndLeftAsItIs) {
  // Version 99 is written before a server has touched the store, and no other table is made, so a
  // table the refused start creates would show in the lists compared below.
  QueryStore("CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (99)");
  // A set schema means PostgreSQL; otherwise the store is an SQLite file. The names are joined
  // into one string so that before and after can be compared as text.
  const std::string tablesBefore =
      schema ? QueryStore("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables WHERE schemaname = '" +
                          schema->name + "'")
             : QueryStore("SELECT group_concat(name) FROM sqlite_master");
  // SQLite keeps WAL mode in the file itself. A start that switched the mode before looking at the
  // version would leave a change that the list of tables does not show. The empty string for
  // PostgreSQL is never compared.
  const std::string journalBefore = schema ? "" : QueryStore("PRAGMA journal_mode");

  CapturedLog log;
  backend::ServerOptions options;
  options.databasePath = schema ? schema->url : (folder.path / "backend.db").string();
  // This server is built by hand because its Start has to return false.
  backend::Server refused(options);
  EXPECT_FALSE(refused.Start());

  // One error line in total and one match for the message mean that the refusal is logged once and
  // nothing else is reported as an error.
  EXPECT_EQ(log.ErrorLines(), 1u);
  EXPECT_EQ(log.Count("has schema version 99, newer than this backend knows (1); it is left as it is"), 1u);
  EXPECT_EQ(QueryStore("SELECT max(version) FROM schema_version"), "99");
  if (schema) {
    EXPECT_EQ(QueryStore("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables WHERE schemaname = '" +
                         schema->name + "'"),
              tablesBefore);
  } else {
    EXPECT_EQ(QueryStore("SELECT group_concat(name) FROM sqlite_master"), tablesBefore);
    EXPECT_EQ(QueryStore("PRAGMA journal_mode"), journalBefore);
  }
}

// Databases of the embedded game and of operators were made before versions were kept.
using SqliteSchemaTest = BackendTest;

// The file has the tables but no schema_version, so the start must tell it from an empty database
// and keep its rows.
TEST_F(SqliteSchemaTest, ADatabaseFromBeforeVersionsIsAdoptedWithItsData) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder.path / "backend.db").string().c_str(), &db), SQLITE_OK);
  // The document has no matching row in users, which is enough here because documents are read
  // back without a token. The numbers 1, 2, 3 and 400 all differ, so columns that were mixed up
  // would show in the comparison.
  const char* const kUnversioned = R"sql(
CREATE TABLE users (uid TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, created_ms INTEGER NOT NULL);
CREATE TABLE documents (uid TEXT PRIMARY KEY, display_name TEXT NOT NULL, avatar_id INTEGER NOT NULL,
    acc_id INTEGER NOT NULL, tool_id INTEGER NOT NULL, score INTEGER NOT NULL, country TEXT NOT NULL);
CREATE INDEX documents_by_score ON documents (score DESC, uid);
CREATE TABLE events (id INTEGER PRIMARY KEY, uid TEXT NOT NULL, time_ms INTEGER NOT NULL, name TEXT NOT NULL);
CREATE INDEX events_by_uid ON events (uid, id);
CREATE TABLE event_params (event_id INTEGER NOT NULL REFERENCES events (id), position INTEGER NOT NULL,
    name TEXT NOT NULL, type TEXT NOT NULL CHECK (type IN ('text', 'int', 'double', 'bool')), value,
    PRIMARY KEY (event_id, position));
INSERT INTO documents VALUES ('old', 'Veteran', 1, 2, 3, 400, 'jp');
)sql";
  ASSERT_EQ(sqlite3_exec(db, kUnversioned, nullptr, nullptr, nullptr), SQLITE_OK);
  // The handle is closed before the start, so the server does not share the file with an open
  // connection of the test.
  sqlite3_close(db);

  StartServer();
  EXPECT_EQ(Get("old"), nlohmann::json({{"uid", "old"},
                                        {"displayName", "Veteran"},
                                        {"avatarId", 1},
                                        {"accId", 2},
                                        {"toolId", 3},
                                        {"score", 400},
                                        {"country", "jp"}}));
  // The ranking is computed from the same table, so the adopted document must appear there too, as
  // the one entry.
  const auto ranking = nlohmann::json::parse(RemoteValues().at("RankingData").get<std::string>());
  ASSERT_EQ(ranking.size(), 1u);
  EXPECT_EQ(ranking[0].at("uid"), "old");
}

}  // namespace
}  // namespace backend_test
