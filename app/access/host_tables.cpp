/*
 * Looks a table up in the engine's own catalogue and, when it is missing, runs the creation script
 * written for that engine.
 */
#include "app/access/host_tables.h"

namespace app {

using platform::db::Engine;
using platform::db::Parameter;

bool tableExists(platform::db::Connection& db, const std::string& table) {
    // Both sides are uppercased because PostgreSQL folds unquoted names to lower case, while
    // SQLite keeps them as written.
    const char* sql =
        db.engine() == Engine::PostgreSQL
            ? "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema()"
              " AND UPPER(table_name) = UPPER(:P_TABLE)"
            : "SELECT 1 FROM sqlite_master WHERE type = 'table' AND UPPER(name) = UPPER(:P_TABLE)";
    return !db.query(sql, {Parameter::text("P_TABLE", table)}).rows.empty();
}

void ensureHostTables(platform::db::Connection& db, const std::string& table,
                      const char* sqliteScript, const char* postgresqlScript) {
    db.open();
    // This one table stands for the whole script.
    if (tableExists(db, table)) return;
    platform::db::Transaction transaction(db);
    db.execute(db.engine() == Engine::PostgreSQL ? postgresqlScript : sqliteScript);
    transaction.commit();
}

}  // namespace app
