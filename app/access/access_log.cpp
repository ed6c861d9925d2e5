/*
 * Turns an access log entry into one inserted row and hands back the number the database gave it.
 * Texts are fitted to their column widths before they are bound. Empty texts, other than the
 * operation, and an access code of 0 become null, so a reader of the table can tell "none" from a
 * value.
 */
#include "app/access/access_log.h"

#include "platform/data/utf8.h"

namespace app::access {

using platform::db::Parameter;

namespace {

// Empty texts are kept as null; longer ones are cut to their column.
Parameter textOrNull(const char* name, const std::string& value, size_t width) {
    return value.empty() ? Parameter::null(name)
                         : Parameter::text(name, platform::utf8::left(value, width));
}

}  // namespace

int64_t appendAccessLog(platform::db::Connection& db, const AccessLogEntry& e) {
    // An entry that brings its own moment keeps it; otherwise this program's clock, not a default
    // in the database, gives the time.
    const platform::DateTime moment = e.moment.value_or(platform::DateTime::now());
    // RETURNING makes the insert answer with a row, hence query() and not execute(). The number
    // comes from the same statement, so no second read could pick up a row added by another till.
    // The result is stored as the enum's own letter: Refused goes in as "R".
    const platform::db::ResultSet inserted = db.query(
        "INSERT INTO LOGACESSO (DTHRLOG, CDFILIAL, CDCAIXA, CDOPERACAO, CDACESSO, IDRESULTADO,"
        " CDOPERADOR, NMOPERADOR, CDOPERAUTOR, NRVALOR, DSTEXTO1, DSTEXTO2, NRVENDAREST,"
        " NRCOMANDA, DSCOMANDA, NMUSUARIOHOST, NRVALOR12, NRVALOR13, NRVALOR14) VALUES"
        " (:P_DTHRLOG, :P_CDFILIAL, :P_CDCAIXA, :P_CDOPERACAO, :P_CDACESSO, :P_IDRESULTADO,"
        " :P_CDOPERADOR, :P_NMOPERADOR, :P_CDOPERAUTOR, :P_NRVALOR, :P_DSTEXTO1, :P_DSTEXTO2,"
        " :P_NRVENDAREST, :P_NRCOMANDA, :P_DSCOMANDA, :P_NMUSUARIOHOST, :P_NRVALOR12,"
        " :P_NRVALOR13, :P_NRVALOR14) RETURNING NRSEQLOG",
        {Parameter::dateTime("P_DTHRLOG", moment), textOrNull("P_CDFILIAL", e.cdFilial, 4),
         textOrNull("P_CDCAIXA", e.cdCaixa, 3),
         Parameter::text("P_CDOPERACAO", platform::utf8::left(e.operation, 20)),
         e.accessCode == 0 ? Parameter::null("P_CDACESSO")
                           : Parameter::integer("P_CDACESSO", e.accessCode),
         Parameter::text("P_IDRESULTADO", std::string(1, static_cast<char>(e.result))),
         textOrNull("P_CDOPERADOR", e.cdOperador, 12), textOrNull("P_NMOPERADOR", e.nmOperador, 50),
         textOrNull("P_CDOPERAUTOR", e.cdOperAutor, 12), Parameter::integer("P_NRVALOR", e.number),
         textOrNull("P_DSTEXTO1", e.text1, 2000), textOrNull("P_DSTEXTO2", e.text2, 2000),
         textOrNull("P_NRVENDAREST", e.nrVendaRest, 10),
         textOrNull("P_NRCOMANDA", e.nrComanda, 10), textOrNull("P_DSCOMANDA", e.dsComanda, 50),
         textOrNull("P_NMUSUARIOHOST", e.hostUser, 64), Parameter::integer("P_NRVALOR12", e.n12),
         Parameter::integer("P_NRVALOR13", e.n13), Parameter::integer("P_NRVALOR14", e.n14)});
    // One insert returns one row with one column, the new NRSEQLOG.
    return inserted.rows.at(0).at(0).asInteger();
}

}  // namespace app::access
