#pragma once

#include "BackendFixture.h"
#include "backend/Secrets.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace backend_test {

enum class StoreKind { Sqlite, Postgres };

inline std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}

inline void PrintTo(StoreKind kind, std::ostream* out) {
  *out << (kind == StoreKind::Sqlite ? "SQLite" : "PostgreSQL");
}

inline auto EveryStore() { return ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres); }

// The test PostgreSQL server that ctest's fixture starts (tests/backend/pg_fixture.sh):
// CAPY_TEST_PG_URL names it, or CAPY_TEST_PG_CLUSTER its folder with the URL in "url";
// the password comes from PGPASSFILE. Empty when there is none, with `why` filled in.
inline std::string TestServerUrl(std::string& why) {
  if (const char* url = std::getenv("CAPY_TEST_PG_URL"); url && *url) {
    return url;
  }
  const char* cluster = std::getenv("CAPY_TEST_PG_CLUSTER");
  if (!cluster || !*cluster) {
    why = "no test server: CAPY_TEST_PG_URL and CAPY_TEST_PG_CLUSTER are unset (ctest sets them)";
    return {};
  }
  std::ifstream urlFile(std::filesystem::path(cluster) / "url");
  std::string url;
  if (!urlFile || !std::getline(urlFile, url) || url.empty()) {
    std::ifstream reason(std::filesystem::path(cluster) / "unavailable");
    why = "the test server could not be started: " +
          std::string(std::istreambuf_iterator<char>(reason), std::istreambuf_iterator<char>());
    return {};
  }
  return url;
}

inline bool MustHavePostgres() { return std::getenv("CI") != nullptr; }

// `url` with its session's search_path set to `schema`, so that every table the backend
// makes lands there.
inline std::string WithSchema(const std::string& url, const std::string& schema) {
  return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

// One connection of the test's own, for arranging and inspecting the database.
class SqlSession {
 public:
  explicit SqlSession(const std::string& url) : connection(PQconnectdb(url.c_str())) {
    if (PQstatus(connection) != CONNECTION_OK) {
      const std::string reason = PQerrorMessage(connection);
      PQfinish(connection);
      throw std::runtime_error("cannot connect to the test server: " + reason);
    }
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
  }
  ~SqlSession() { PQfinish(connection); }
  SqlSession(const SqlSession&) = delete;
  SqlSession& operator=(const SqlSession&) = delete;

  // The first column of the first row, empty when there is none; throws on failure.
  std::string Query(const std::string& sql) {
    PGresult* result = PQexec(connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    std::string value;
    if (status == PGRES_TUPLES_OK && PQntuples(result) > 0) {
      value = PQgetvalue(result, 0, 0);
    }
    const std::string error = PQresultErrorMessage(result);
    PQclear(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      throw std::runtime_error(sql + ": " + error);
    }
    return value;
  }

 private:
  PGconn* connection;
};

// A schema of its own on the test server for one test, dropped with the object.
class TestSchema {
 public:
  explicit TestSchema(const std::string& serverUrl)
      : serverUrl(serverUrl), name("test_" + backend::RandomHex(8)), url(WithSchema(serverUrl, name)) {
    SqlSession(serverUrl).Query("CREATE SCHEMA " + name);
  }
  ~TestSchema() {
    try {
      SqlSession(serverUrl).Query("DROP SCHEMA " + name + " CASCADE");
    } catch (const std::exception&) {
      // The server may be gone: its folder goes at the end of the run anyway.
    }
  }

  const std::string serverUrl;
  const std::string name;
  const std::string url;  // the server's URL with this schema as the search path
};

// A backend test on a store of its own: an SQLite file, or a schema on the test PostgreSQL
// server (skipped when there is none, failed instead when CI is set).
class StoreTestBase : public BackendTest {
 protected:
  void UseStore(StoreKind kind) {
    if (kind == StoreKind::Sqlite) {
      return;
    }
    std::string why;
    const std::string serverUrl = TestServerUrl(why);
    if (serverUrl.empty()) {
      if (MustHavePostgres()) {
        FAIL() << "CI is set, so PostgreSQL is required: " << why;
      }
      GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
    }
    schema = std::make_unique<TestSchema>(serverUrl);
    databaseLocation = schema->url;
  }

  // Whether the set-up above ended the test (skipped, or failed for want of a server).
  bool NoStore() const { return IsSkipped() || HasFatalFailure(); }

  // The first column of the first row of `sql` (one statement or several), run on the
  // test's database directly.
  std::string QueryStore(const std::string& sql) {
    if (schema) {
      return SqlSession(schema->url).Query(sql);
    }
    sqlite3* db = nullptr;
    sqlite3_open((folder.path / "backend.db").string().c_str(), &db);
    std::string value;
    bool first = true;
    char* error = nullptr;
    const auto keepFirst = [](void* into, int columns, char** values, char**) {
      auto* kept = static_cast<std::pair<std::string*, bool*>*>(into);
      if (*kept->second && columns > 0 && values[0]) {
        *kept->first = values[0];
      }
      *kept->second = false;
      return 0;
    };
    std::pair<std::string*, bool*> into{&value, &first};
    const int result = sqlite3_exec(db, sql.c_str(), keepFirst, &into, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (result != SQLITE_OK) {
      throw std::runtime_error(sql + ": " + message);
    }
    return value;
  }

  std::unique_ptr<TestSchema> schema;  // PostgreSQL only
};

// Runs once on each store.
class StoreTest : public StoreTestBase, public ::testing::WithParamInterface<StoreKind> {
 protected:
  void SetUp() override { UseStore(GetParam()); }
};

// Runs on PostgreSQL only.
class PostgresTest : public StoreTestBase {
 protected:
  void SetUp() override { UseStore(StoreKind::Postgres); }
};

}  // namespace backend_test
