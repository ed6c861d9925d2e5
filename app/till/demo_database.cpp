#include <algorithm>

#include "app/access/access_tables.h"
#include "app/cancellation/cancellation_tables.h"
#include "app/till/demo_setup.h"
#include "schema/demo.h"
#include "schema/schema.h"

namespace app {

void createDemoDatabase(platform::db::Connection& db, const Progress& progress) {
    const std::vector<std::string> existing = schema::existingTables(db);
    if (existing.empty()) {
        progress(1, 9, "Criando as tabelas");
        schema::createSchema(db, false);
    } else {
        // A database made before the host's own tables gets them.
        schema::createHostTables(db);
    }
    progress(2, 9, "Carregando os dados de demonstração");
    auto rs = db.query("SELECT COUNT(*) FROM FILIAL WHERE CDFILIAL = :P_CDFILIAL", {platform::db::Parameter::text("P_CDFILIAL", schema::kDemoFilial)});
    if (rs.rows.empty() || rs.rows.front()[0].asInteger() == 0) schema::loadDemo(db);
    // The host's demo rows: operators and cancellation reasons.
    access::loadDemoOperators(db, kDemoCancelAccessCode);
    cancellation::loadDemoReasons(db);
}

}  // namespace app
