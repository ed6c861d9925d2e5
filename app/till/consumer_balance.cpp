#include "app/till/consumer_balance.h"

#include "host/conexao.h"

namespace app {

using platform::db::Parameter;

int recomputeConsumerBalances(platform::db::Connection& db, const std::string& cdCliente,
                              const std::string& cdConsumidor) {
    const std::vector<Parameter> consumer{Parameter::text("P_CDCLIENTE", cdCliente),
                                          Parameter::text("P_CDCONSUMIDOR", cdConsumidor)};
    platform::db::Transaction tx(db);
    const auto families = db.query(
        "SELECT DISTINCT CDFAMILISALD FROM EXTRATOCONS"
        " WHERE CDCLIENTE = :P_CDCLIENTE AND CDCONSUMIDOR = :P_CDCONSUMIDOR"
        " ORDER BY CDFAMILISALD",
        consumer);
    const auto earliest = db.query(
        "SELECT MIN(DTMOVEXTCONS) FROM EXTRATOCONS"
        " WHERE CDCLIENTE = :P_CDCLIENTE AND CDCONSUMIDOR = :P_CDCONSUMIDOR",
        consumer);
    if (families.rows.empty() || earliest.rows.at(0).at(0).isEmpty()) return 0;
    const platform::DateTime from = earliest.rows[0][0].asDateTime();
    for (const platform::Row& family : families.rows)
        host::AtualizaSaldoConsumidor(db, cdCliente, cdConsumidor,
                                      family[0].isEmpty() ? std::string() : family[0].asString(),
                                      from);
    tx.commit();
    return static_cast<int>(families.rows.size());
}

}  // namespace app
