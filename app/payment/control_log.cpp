#include "app/payment/control_log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "app/access/access_log.h"

namespace app::payment {

using platform::Variant;
using platform::db::Connection;
using platform::db::Parameter;
using platform::db::Transaction;

namespace {

// The payment lines of the newest removal at the branch: the run of removed
// lines of that order after the last line removed from any other order, not
// kept with an entry yet. Replacing an order's payments removes all its lines
// just before the change is logged.
constexpr const char* kKeepReplacedLines =
    "INSERT INTO LOGACESSOREC (NRSEQREMOV, NRSEQLOG)"
    " SELECT R.NRSEQREMOV, :P_NRSEQLOG FROM MOVCAIXADLVREMOV R"
    " WHERE R.CDFILIAL = :P_CDFILIAL"
    " AND R.NRVENDAREST = (SELECT N.NRVENDAREST FROM MOVCAIXADLVREMOV N"
    "   WHERE N.CDFILIAL = :P_CDFILIAL ORDER BY N.NRSEQREMOV DESC LIMIT 1)"
    " AND R.NRSEQREMOV > COALESCE((SELECT MAX(O.NRSEQREMOV) FROM MOVCAIXADLVREMOV O"
    "   WHERE O.CDFILIAL = :P_CDFILIAL AND O.NRVENDAREST <> R.NRVENDAREST), 0)"
    " AND NOT EXISTS (SELECT 1 FROM LOGACESSOREC K WHERE K.NRSEQREMOV = R.NRSEQREMOV)";

}  // namespace

int64_t appendControlLog(Connection& db, const ControlLogEntry& e, const std::string& hostUser,
                         const platform::DateTime& moment) {
    access::AccessLogEntry entry;
    entry.cdFilial = e.cdFilial;
    entry.cdCaixa = e.cdCaixa;
    entry.operation = e.operation;
    entry.result = access::AccessResult::Information;
    entry.cdOperador = e.cdOperador;
    entry.nmOperador = e.nmOperador;
    entry.number = e.number;
    entry.text1 = e.text1;
    entry.text2 = e.text2;
    entry.nrVendaRest = e.nrVendaRest;
    entry.nrComanda = e.nrComanda;
    entry.dsComanda = e.dsComanda;
    entry.moment = moment;
    entry.hostUser = hostUser;
    entry.n12 = e.n12;
    entry.n13 = e.n13;
    entry.n14 = e.n14;
    Transaction tx(db);
    const int64_t sequence = access::appendAccessLog(db, entry);
    if (e.operation == "ALT_REC")
        db.execute(kKeepReplacedLines, {Parameter::integer("P_NRSEQLOG", sequence),
                                        Parameter::text("P_CDFILIAL", e.cdFilial)});
    tx.commit();
    return sequence;
}

std::vector<StoredControlLogEntry> readControlLog(Connection& db, int limit) {
    const platform::db::ResultSet rs = db.query(
        "SELECT L.NRSEQLOG, L.DTHRLOG, L.NMUSUARIOHOST, L.CDFILIAL, L.CDCAIXA, L.CDOPERACAO,"
        " L.CDOPERADOR, L.NMOPERADOR, L.NRVALOR, L.DSTEXTO1, L.DSTEXTO2, L.NRVENDAREST,"
        " L.NRCOMANDA, L.DSCOMANDA, L.NRVALOR12, L.NRVALOR13, L.NRVALOR14,"
        " (SELECT COUNT(*) FROM LOGACESSOREC K WHERE K.NRSEQLOG = L.NRSEQLOG),"
        " L.IDRESULTADO, L.CDOPERAUTOR"
        " FROM LOGACESSO L ORDER BY L.NRSEQLOG DESC LIMIT " +
        std::to_string(limit < 1 ? 1 : limit));
    std::vector<StoredControlLogEntry> out;
    for (const platform::Row& r : rs.rows) {
        StoredControlLogEntry s;
        s.sequence = r[0].asInteger();
        s.moment = r[1].asDateTime();
        s.hostUser = r[2].asString();
        s.entry = {r[3].asString(),   r[4].asString(),  r[5].asString(),  r[6].asString(),
                   r[7].asString(),   r[8].asInteger(), r[9].asString(),  r[10].asString(),
                   r[11].asString(),  r[12].asString(), r[13].asString(), r[14].asInteger(),
                   r[15].asInteger(), r[16].asInteger()};
        s.replacedLines = static_cast<int>(r[17].asInteger());
        const std::string result = r[18].asString();
        s.result = result.empty() ? 'I' : result[0];
        s.cdOperAutor = r[19].asString();
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<ReplacedPaymentLine> replacedPaymentLines(Connection& db, int64_t sequence) {
    const platform::db::ResultSet rs = db.query(
        "SELECT R.DTHRREMOV, R.CDFILIAL, R.NRVENDAREST, R.NRSEQMOVDLV, R.IDTIPOMOVIVEDLV,"
        " R.CDTIPORECE, T.NMTIPORECE, R.VRMOVIVENDDLV, R.NRCARTBANCODLV"
        " FROM LOGACESSOREC K JOIN MOVCAIXADLVREMOV R ON R.NRSEQREMOV = K.NRSEQREMOV"
        " LEFT JOIN TIPORECE T ON T.CDTIPORECE = R.CDTIPORECE"
        " WHERE K.NRSEQLOG = :P_NRSEQLOG ORDER BY R.NRSEQREMOV",
        {Parameter::integer("P_NRSEQLOG", sequence)});
    std::vector<ReplacedPaymentLine> out;
    for (const platform::Row& r : rs.rows)
        out.push_back({r[0].asDateTime(), r[1].asString(), r[2].asString(), r[3].asString(),
                       r[4].asString(), r[5].asString(), r[6].asString(), r[7].asFloat(),
                       r[8].asString()});
    return out;
}

std::string hostAccountName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "?";
}

}  // namespace app::payment
