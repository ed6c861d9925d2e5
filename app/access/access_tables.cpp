#include "app/access/access_tables.h"

#include "app/access/operators.h"

namespace app::access {

void loadDemoOperators(platform::db::Connection& db, int cancelAccessCode) {
    if (!db.query("SELECT 1 FROM OPERADOR").rows.empty()) return;
    // Demo passwords, stated in the README for the demo till only.
    addOperator(db, {"0001", "Atendente Demonstração", true, false}, "1234", {});
    addOperator(db, {"0002", "Gerente Demonstração", true, false}, "9876", {cancelAccessCode});
}

}  // namespace app::access
