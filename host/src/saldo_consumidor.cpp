// The balance procedure on engines without stored procedures (SQLite): the
// same recomputation as the PostgreSQL procedure of the schema script.
#include <mutex>

#include "host/conexao.h"

namespace host {

using platform::db::Connection;
using platform::db::EDatabaseError;
using platform::db::Engine;
using platform::db::Parameter;

namespace {

// Names both the PostgreSQL procedure and the routine registered for SQLite, so callers use one
// name on either engine.
constexpr const char* kProcedure = "ATUALIZA_SALDO_CONS_FKB";

// One statement, so the lines change together or not at all. The running sum
// is rounded to the four decimals that PostgreSQL stores, so both engines give
// the same balances.
constexpr const char* kRecompute = R"SQL(
UPDATE EXTRATOCONS AS E
   SET VRSALDCONEXT = S.SALDO
  FROM (SELECT L.NRLINHAEXTCONS,
               ROUND(COALESCE((SELECT P.VRSALDCONEXT
                                 FROM EXTRATOCONS P
                                WHERE P.CDCLIENTE = :P_CDCLIENTE
                                  AND P.CDCONSUMIDOR = :P_CDCONSUMIDOR
                                  AND P.CDFAMILISALD = :P_CDFAMILISALD
                                  AND P.DTMOVEXTCONS < :P_DTINIEVOLUCAO
                                ORDER BY P.DTMOVEXTCONS DESC, P.NRSEQMOVEXT DESC,
                                         P.NRLINHAEXTCONS DESC
                                LIMIT 1), 0)
                     + SUM(CASE WHEN L.IDTPMOVEXT = 'C' THEN COALESCE(L.VRMOVEXTCONS, 0)
                                ELSE -COALESCE(L.VRMOVEXTCONS, 0) END)
                       OVER (ORDER BY L.DTMOVEXTCONS, L.NRSEQMOVEXT, L.NRLINHAEXTCONS
                             ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW), 4) AS SALDO
          FROM EXTRATOCONS L
         WHERE L.CDCLIENTE = :P_CDCLIENTE
           AND L.CDCONSUMIDOR = :P_CDCONSUMIDOR
           AND L.CDFAMILISALD = :P_CDFAMILISALD
           AND L.DTMOVEXTCONS >= :P_DTINIEVOLUCAO) S
 WHERE E.NRLINHAEXTCONS = S.NRLINHAEXTCONS
)SQL";

// Finds an argument by name, ignoring case, and throws when it is absent. The result refers into
// args and is valid no longer than that vector.
const Parameter& argument(const std::vector<Parameter>& args, const char* name) {
    for (const Parameter& p : args) {
        const std::string& n = p.name;
        // The lengths are compared first because std::equal reads as many characters of name as n
        // has.
        if (n.size() == std::char_traits<char>::length(name) &&
            std::equal(n.begin(), n.end(), name,
                       [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
            return p;
    }
    throw EDatabaseError(std::string(kProcedure) + " needs the argument " + name);
}

// Turns the named arguments of a procedure call into the typed arguments of
// AtualizaSaldoConsumidor.
void sqliteRoutine(Connection& connection, const std::vector<Parameter>& args) {
    const Parameter& start = argument(args, "P_DTINIEVOLUCAO");
    if (start.value.isEmpty())
        throw EDatabaseError(std::string(kProcedure) + ": the start date P_DTINIEVOLUCAO is empty");
    AtualizaSaldoConsumidor(connection, argument(args, "P_CDCLIENTE").value.asString(),
                            argument(args, "P_CDCONSUMIDOR").value.asString(),
                            argument(args, "P_CDFAMILISALD").value.asString(),
                            start.value.asDateTime());
}

}  // namespace

// Rewrites the balances of one client, consumer and family from inicio on. In kRecompute the
// opening balance is the stored one of the last line before inicio, or 0 without one, so earlier
// balances must already be right. Type C adds and any other type subtracts, with a null amount as
// 0: an opening 50, then C 20, then another type with 30 give 70 and 40. Lines are written back by
// NRLINHAEXTCONS alone, so that number must be unique in EXTRATOCONS.
void AtualizaSaldoConsumidor(Connection& connection, const std::string& cliente,
                             const std::string& consumidor, const std::string& familia,
                             const platform::DateTime& inicio) {
    const std::vector<Parameter> params{Parameter::text("P_CDCLIENTE", cliente),
                                        Parameter::text("P_CDCONSUMIDOR", consumidor),
                                        Parameter::text("P_CDFAMILISALD", familia),
                                        Parameter::dateTime("P_DTINIEVOLUCAO", inicio)};
    // sqliteRoutine also ends up here, so SQLite has to run the statement directly; callProcedure
    // would lead back to that routine.
    if (connection.engine() == Engine::PostgreSQL)
        connection.callProcedure(kProcedure, params);  // the database's own procedure
    else
        connection.execute(kRecompute, params);
}

// Has to run before the procedure is called by name on a SQLite connection. Repeated or
// simultaneous calls register it once; if registering throws, the next call tries again.
void RegisterDatabaseRoutines() {
    static std::once_flag once;
    std::call_once(once, [] { Connection::registerProcedure(Engine::SQLite, kProcedure, sqliteRoutine); });
}

}  // namespace host
