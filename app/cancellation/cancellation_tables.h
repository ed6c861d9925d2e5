#pragma once
// The tables of item cancellation (schema/host/cancellation-*.sql) and the
// demo reasons (schema/host/demo-motivos.sql), built in.
#include "platform/db/database.h"

namespace app::cancellation {

namespace scripts {
extern const char* const kSqlite;      // schema/host/cancellation-sqlite.sql
extern const char* const kPostgresql;  // schema/host/cancellation-postgresql.sql
extern const char* const kDemoReasons;  // schema/host/demo-motivos.sql
}  // namespace scripts

// Creates the tables when the database lacks them.
void ensureCancellationTables(platform::db::Connection& db);
// The demo reasons, when there are none yet.
void loadDemoReasons(platform::db::Connection& db);

}  // namespace app::cancellation
