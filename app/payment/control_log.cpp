#include "app/payment/control_log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/data/utf8.h"

namespace app::payment {

using platform::Variant;
using platform::db::Connection;
using platform::db::Engine;
using platform::db::Parameter;
using platform::db::Transaction;

namespace scripts {
extern const char* const kControlLogSqlite;      // schema/host/payment-sqlite.sql
extern const char* const kControlLogPostgresql;  // schema/host/payment-postgresql.sql
}  // namespace scripts

namespace {

// The scripts end with the capture trigger, after this line.
constexpr const char* kCaptureMarker = "-- host:capture";

struct ScriptParts {
    std::string tables, capture;
};

ScriptParts scriptParts(Engine engine) {
    const std::string text =
        engine == Engine::PostgreSQL ? scripts::kControlLogPostgresql : scripts::kControlLogSqlite;
    const size_t at = text.find(kCaptureMarker);
    if (at == std::string::npos) return {text, {}};
    return {text.substr(0, at), text.substr(at)};
}

bool exists(Connection& db, const std::string& sqliteQuery, const std::string& postgresqlQuery,
            const std::string& name) {
    const bool pg = db.engine() == Engine::PostgreSQL;
    // Unquoted names are kept in upper case by SQLite and folded to lower case by PostgreSQL.
    return !db.query(pg ? postgresqlQuery : sqliteQuery,
                     {Parameter::text("P_NOME", name)})
                .rows.empty();
}

bool tableExists(Connection& db, const std::string& table) {
    return exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = :P_NOME",
                  "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema()"
                  " AND upper(table_name) = :P_NOME",
                  table);
}

bool triggerExists(Connection& db, const std::string& trigger) {
    return exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND upper(name) = :P_NOME",
                  "SELECT 1 FROM pg_trigger T JOIN pg_class C ON C.oid = T.tgrelid"
                  " WHERE C.relnamespace = current_schema()::regnamespace"
                  " AND upper(T.tgname) = :P_NOME",
                  trigger);
}

void runScript(Connection& db, const std::string& script) {
    Transaction tx(db);
    db.execute(script);
    tx.commit();
}

Parameter textOf(const char* name, const std::string& value, size_t width) {
    return Parameter::text(name, platform::utf8::left(value, width));
}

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
    "INSERT INTO LOGCTRLACESSOREC (NRSEQREMOV, NRSEQLOG)"
    " SELECT R.NRSEQREMOV, :P_NRSEQLOG FROM MOVCAIXADLVREMOV R"
    " WHERE R.CDFILIAL = :P_CDFILIAL"
    " AND R.NRVENDAREST = (SELECT N.NRVENDAREST FROM MOVCAIXADLVREMOV N"
    "   WHERE N.CDFILIAL = :P_CDFILIAL ORDER BY N.NRSEQREMOV DESC LIMIT 1)"
    " AND R.NRSEQREMOV > COALESCE((SELECT MAX(O.NRSEQREMOV) FROM MOVCAIXADLVREMOV O"
    "   WHERE O.CDFILIAL = :P_CDFILIAL AND O.NRVENDAREST <> R.NRVENDAREST), 0)"
    " AND NOT EXISTS (SELECT 1 FROM LOGCTRLACESSOREC K WHERE K.NRSEQREMOV = R.NRSEQREMOV)";

}  // namespace

void ensureControlLogTables(Connection& db) {
    db.open();
    const ScriptParts parts = scriptParts(db.engine());
    if (!tableExists(db, "LOGCTRLACESSO")) runScript(db, parts.tables);
    if (!parts.capture.empty() && tableExists(db, "MOVCAIXADLV") &&
        !triggerExists(db, "MOVCAIXADLV_REMOCAO"))
        runScript(db, parts.capture);
}

int64_t appendControlLog(Connection& db, const ControlLogEntry& e, const std::string& hostUser,
                         const platform::DateTime& moment) {
    Transaction tx(db);
    const platform::db::ResultSet inserted = db.query(
        "INSERT INTO LOGCTRLACESSO (DTHRLOG, NMUSUARIOHOST, CDFILIAL, CDCAIXA, CDOPERACAO,"
        " CDOPERADOR, NMOPERADOR, NRVALOR, DSTEXTO1, DSTEXTO2, NRVENDAREST, NRCOMANDA, DSCOMANDA,"
        " NRVALOR12, NRVALOR13, NRVALOR14) VALUES (:P_DTHRLOG, :P_NMUSUARIOHOST, :P_CDFILIAL,"
        " :P_CDCAIXA, :P_CDOPERACAO, :P_CDOPERADOR, :P_NMOPERADOR, :P_NRVALOR, :P_DSTEXTO1,"
        " :P_DSTEXTO2, :P_NRVENDAREST, :P_NRCOMANDA, :P_DSCOMANDA, :P_NRVALOR12, :P_NRVALOR13,"
        " :P_NRVALOR14) RETURNING NRSEQLOG",
        {Parameter::dateTime("P_DTHRLOG", moment), textOf("P_NMUSUARIOHOST", hostUser, 64),
         textOf("P_CDFILIAL", e.cdFilial, 4), textOf("P_CDCAIXA", e.cdCaixa, 3),
         textOf("P_CDOPERACAO", e.operation, 20), textOf("P_CDOPERADOR", e.cdOperador, 12),
         textOf("P_NMOPERADOR", e.nmOperador, 50), Parameter::integer("P_NRVALOR", e.number),
         textOf("P_DSTEXTO1", e.text1, 2000), textOf("P_DSTEXTO2", e.text2, 2000),
         textOf("P_NRVENDAREST", e.nrVendaRest, 10), textOf("P_NRCOMANDA", e.nrComanda, 10),
         textOf("P_DSCOMANDA", e.dsComanda, 50), Parameter::integer("P_NRVALOR12", e.n12),
         Parameter::integer("P_NRVALOR13", e.n13), Parameter::integer("P_NRVALOR14", e.n14)});
    const int64_t sequence = inserted.rows.at(0).at(0).asInteger();
    if (e.operation == "ALT_REC" && tableExists(db, "MOVCAIXADLVREMOV"))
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
        " (SELECT COUNT(*) FROM LOGCTRLACESSOREC K WHERE K.NRSEQLOG = L.NRSEQLOG)"
        " FROM LOGCTRLACESSO L ORDER BY L.NRSEQLOG DESC LIMIT " +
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
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<ReplacedPaymentLine> replacedPaymentLines(Connection& db, int64_t sequence) {
    const platform::db::ResultSet rs = db.query(
        "SELECT R.DTHRREMOV, R.CDFILIAL, R.NRVENDAREST, R.NRSEQMOVDLV, R.IDTIPOMOVIVEDLV,"
        " R.CDTIPORECE, T.NMTIPORECE, R.VRMOVIVENDDLV, R.NRCARTBANCODLV"
        " FROM LOGCTRLACESSOREC K JOIN MOVCAIXADLVREMOV R ON R.NRSEQREMOV = K.NRSEQREMOV"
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
