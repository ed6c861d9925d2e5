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

std::string textAt(const platform::Row& row, size_t i) {
    return row[i].isEmpty() ? std::string() : row[i].asString();
}

platform::DateTime momentAt(const platform::Row& row, size_t i) {
    return row[i].isEmpty() ? platform::DateTime() : row[i].asDateTime();
}

int64_t integerAt(const platform::Row& row, size_t i) {
    return row[i].isEmpty() ? 0 : row[i].asInteger();
}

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
        s.sequence = integerAt(r, 0);
        s.moment = momentAt(r, 1);
        s.hostUser = textAt(r, 2);
        s.entry = {textAt(r, 3),   textAt(r, 4),  textAt(r, 5),     textAt(r, 6),
                   textAt(r, 7),   integerAt(r, 8), textAt(r, 9),   textAt(r, 10),
                   textAt(r, 11),  textAt(r, 12), textAt(r, 13),    integerAt(r, 14),
                   integerAt(r, 15), integerAt(r, 16)};
        s.replacedLines = static_cast<int>(integerAt(r, 17));
        const std::string result = textAt(r, 18);
        s.result = result.empty() ? 'I' : result[0];
        s.cdOperAutor = textAt(r, 19);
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
        out.push_back({momentAt(r, 0), textAt(r, 1),
                       textAt(r, 2), textAt(r, 3), textAt(r, 4), textAt(r, 5), textAt(r, 6),
                       r[7].isEmpty() ? 0.0 : r[7].asFloat(), textAt(r, 8)});
    return out;
}

std::string hostAccountName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "?";
}

}  // namespace app::payment
