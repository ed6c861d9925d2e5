#include "app/access/access_log.h"

namespace app::access {

using platform::db::Parameter;

namespace {

Parameter textOrNull(const char* name, const std::string& value) {
    return value.empty() ? Parameter::null(name) : Parameter::text(name, value);
}

}  // namespace

void appendAccessLog(platform::db::Connection& db, const AccessLogEntry& e) {
    const platform::DateTime moment = e.moment.value_or(platform::DateTime::now());
    db.execute(
        "INSERT INTO LOGACESSO (DTHRLOG, CDFILIAL, CDCAIXA, CDOPERACAO, CDACESSO, IDRESULTADO,"
        " CDOPERADOR, NMOPERADOR, CDOPERAUTOR, NRVALOR, DSTEXTO1, DSTEXTO2, NRVENDAREST,"
        " NRCOMANDA, DSCOMANDA) VALUES (:P_DTHRLOG, :P_CDFILIAL, :P_CDCAIXA, :P_CDOPERACAO,"
        " :P_CDACESSO, :P_IDRESULTADO, :P_CDOPERADOR, :P_NMOPERADOR, :P_CDOPERAUTOR, :P_NRVALOR,"
        " :P_DSTEXTO1, :P_DSTEXTO2, :P_NRVENDAREST, :P_NRCOMANDA, :P_DSCOMANDA)",
        {Parameter::dateTime("P_DTHRLOG", moment), textOrNull("P_CDFILIAL", e.cdFilial),
         textOrNull("P_CDCAIXA", e.cdCaixa), Parameter::text("P_CDOPERACAO", e.operation),
         e.accessCode == 0 ? Parameter::null("P_CDACESSO")
                           : Parameter::integer("P_CDACESSO", e.accessCode),
         Parameter::text("P_IDRESULTADO", std::string(1, static_cast<char>(e.result))),
         textOrNull("P_CDOPERADOR", e.cdOperador), textOrNull("P_NMOPERADOR", e.nmOperador),
         textOrNull("P_CDOPERAUTOR", e.cdOperAutor), Parameter::integer("P_NRVALOR", e.number),
         textOrNull("P_DSTEXTO1", e.text1), textOrNull("P_DSTEXTO2", e.text2),
         textOrNull("P_NRVENDAREST", e.nrVendaRest), textOrNull("P_NRCOMANDA", e.nrComanda),
         textOrNull("P_DSCOMANDA", e.dsComanda)});
}

}  // namespace app::access
