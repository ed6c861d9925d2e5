#pragma once
// The demo reasons of item cancellation (schema/host/demo-motivos.sql). The
// tables (schema/host/cancellation-*.sql) come with the schema.
#include "platform/db/database.h"

namespace app::cancellation {

// The demo reasons, when there are none yet.
void loadDemoReasons(platform::db::Connection& db);

}  // namespace app::cancellation
