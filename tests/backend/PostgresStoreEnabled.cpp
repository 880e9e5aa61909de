#include "backend/PostgresStorage.h"

namespace {

// The backend tests open PostgreSQL URLs as the standalone server does.
const bool kPostgresEnabled = (backend::EnablePostgresStore(), true);

}  // namespace
