#include "backend/Storage.h"

#include "backend/DatabaseUrl.h"
#include "backend/PostgresStorage.h"
#include "backend/SqliteStorage.h"

namespace backend {

std::unique_ptr<Storage> Storage::Open(const std::string& location, const StorageOptions& options) {
  if (DatabaseUrl::IsPostgres(location)) {
    return std::make_unique<PostgresStorage>(DatabaseUrl(location), options);
  }
  return std::make_unique<SqliteStorage>(location, options);
}

}  // namespace backend
