/*
 * Runs the demo reasons script in one transaction, and only while MOTIVOCANC has no row at all.
 */
#include "app/cancellation/cancellation_tables.h"

#include "schema/demo.h"

namespace app::cancellation {

void loadDemoReasons(platform::db::Connection& db) {
    if (!db.query("SELECT 1 FROM MOTIVOCANC").rows.empty()) return;
    platform::db::Transaction transaction(db);
    db.execute(schema::demoReasonsScript());
    transaction.commit();
}

}  // namespace app::cancellation
