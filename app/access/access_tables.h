#pragma once
// The demo till's operators. The tables of operators, rights and the access
// log (schema/host/access-*.sql) come with the schema (schema::createSchema,
// schema::createHostTables).
#include "platform/db/database.h"

namespace app::access {

// The demo till's operators, when there are none yet: "0001" (the till's
// operator, no right) and "0002" (a manager holding cancelAccessCode), with
// the demo passwords the README gives, stored hashed.
void loadDemoOperators(platform::db::Connection& db, int cancelAccessCode);

}  // namespace app::access
