#pragma once
// The host's balance service (AtuSaldoExtCons): brings a consumer's balances
// up to date after a sibling module wrote statement lines, through the
// schema's balance procedure (the SQLite routine of the same name).
#include <string>

#include "platform/db/database.h"

namespace app {

// Recomputes, in one transaction, the balance of every balance family the
// consumer has statement lines in, from the consumer's earliest line. A
// consumer without lines is left as it is. Returns how many families were
// recomputed. A database failure reaches the caller; nothing is changed then.
int recomputeConsumerBalances(platform::db::Connection& db, const std::string& cdCliente,
                              const std::string& cdConsumidor);

}  // namespace app
