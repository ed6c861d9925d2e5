#pragma once
// The tables of operators, rights and the access log (schema/host/access-*.sql,
// built in) and the demo till's operators.
#include "platform/db/database.h"

namespace app::access {

namespace scripts {
extern const char* const kSqlite;      // schema/host/access-sqlite.sql
extern const char* const kPostgresql;  // schema/host/access-postgresql.sql
}  // namespace scripts

// Creates the tables when the database lacks them.
void ensureAccessTables(platform::db::Connection& db);

// The demo till's operators, when there are none yet: "0001" (the till's
// operator, no right) and "0002" (a manager holding cancelAccessCode), with
// the demo passwords the README gives, stored hashed.
void loadDemoOperators(platform::db::Connection& db, int cancelAccessCode);

}  // namespace app::access
