#pragma once
// Creating the reference host's own tables where a database lacks them (a
// demo database made before they existed, a tool run on a new database).
#include <string>

#include "platform/db/database.h"

namespace app {

// True when the database of the connection has the table (any case).
bool tableExists(platform::db::Connection& db, const std::string& table);

// Runs the engine's script in one transaction when `table` is missing; a
// database that has it is left as it is.
void ensureHostTables(platform::db::Connection& db, const std::string& table,
                      const char* sqliteScript, const char* postgresqlScript);

}  // namespace app
