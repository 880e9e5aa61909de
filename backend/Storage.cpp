/*
 * Chooses a store by its location and reaches PostgreSQL only through a function pointer set at
 * run time, so SetPostgresOpener must run before Open is given such a URL.
 */
#include "backend/Storage.h"

#include "backend/DatabaseUrl.h"
#include "backend/SqliteStorage.h"

#include <atomic>

namespace backend {

namespace {

std::atomic<Storage::PostgresOpener> postgresOpener{nullptr};

}  // namespace

std::unique_ptr<Storage> Storage::Open(const std::string& location, const StorageOptions& options) {
  if (DatabaseUrl::IsPostgres(location)) {
    // Loaded once, so the pointer tested is the one called.
    PostgresOpener opener = postgresOpener.load();
    if (!opener) {
      throw std::runtime_error("this program keeps its data in an SQLite file; PostgreSQL is for capybara-backend");
    }
    return opener(location, options);
  }
  return std::make_unique<SqliteStorage>(location, options);
}

void Storage::SetPostgresOpener(PostgresOpener opener) { postgresOpener.store(opener); }

}  // namespace backend
