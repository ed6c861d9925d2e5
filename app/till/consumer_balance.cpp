/*
 * Finds the balance families of a consumer's statement lines and has the host's routine recompute
 * each one from a common start date, all in one transaction.
 */
#include "app/till/consumer_balance.h"

#include <optional>

#include "host/conexao.h"

namespace app {

using platform::db::Parameter;

int recomputeConsumerBalances(platform::db::Connection& db, const std::string& cdCliente,
                              const std::string& cdConsumidor) {
    const std::vector<Parameter> consumer{Parameter::text("P_CDCLIENTE", cdCliente),
                                          Parameter::text("P_CDCONSUMIDOR", cdConsumidor)};
    platform::db::Transaction tx(db);
    // The families with each one's earliest line, in one read; every family is
    // recomputed from the consumer's earliest line of all.
    const auto families = db.query(
        "SELECT CDFAMILISALD, MIN(DTMOVEXTCONS) FROM EXTRATOCONS"
        " WHERE CDCLIENTE = :P_CDCLIENTE AND CDCONSUMIDOR = :P_CDCONSUMIDOR"
        " GROUP BY CDFAMILISALD ORDER BY CDFAMILISALD",
        consumer);
    std::optional<platform::DateTime> earliest;
    for (const platform::Row& family : families.rows) {
        // MIN gives null when no line of the family has a date. Such a family does not set the
        // start, but the loop below still recomputes it.
        if (family[1].isEmpty()) continue;
        const platform::DateTime first = family[1].asDateTime();
        // With families starting on 5 and 10 March, both are recomputed from 5 March.
        if (!earliest || first < *earliest) earliest = first;
    }
    // No dated line at all: nothing has been written yet, so leaving without a commit loses
    // nothing.
    if (!earliest) return 0;
    const platform::DateTime from = *earliest;
    for (const platform::Row& family : families.rows)
        host::AtualizaSaldoConsumidor(db, cdCliente, cdConsumidor,
                                      family[0].isEmpty() ? std::string() : family[0].asString(),
                                      from);
    tx.commit();
    return static_cast<int>(families.rows.size());
}

}  // namespace app
