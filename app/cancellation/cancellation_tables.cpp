#include "app/cancellation/cancellation_tables.h"

#include "app/access/host_tables.h"

namespace app::cancellation {

void ensureCancellationTables(platform::db::Connection& db) {
    ensureHostTables(db, "MOTIVOCANC", scripts::kSqlite, scripts::kPostgresql);
}

void loadDemoReasons(platform::db::Connection& db) {
    if (!db.query("SELECT 1 FROM MOTIVOCANC").rows.empty()) return;
    platform::db::Transaction transaction(db);
    db.execute(scripts::kDemoReasons);
    transaction.commit();
}

}  // namespace app::cancellation
