// The schema scripts, creating the schema and checking a database against it.
#include "schema/schema.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>

#include "scripts_embedded.h"

namespace schema {

using platform::db::Connection;
using platform::db::EDatabaseError;
using platform::db::Engine;
using platform::db::Transaction;

namespace {

// The first occurrence splits a script: text before it runs as one block, lines after it are taken
// as separate index statements. The marker text must therefore not appear earlier in a script, not
// even in a remark.
constexpr const char* kIndexMarker = "-- deskdb:indexes";
// The payment script ends with the capture trigger on the module's
// MOVCAIXADLV, after this line.
constexpr const char* kCaptureMarker = "-- host:capture";
// Kept in upper case because hasCaptureTrigger compares it with upper(name); the DROP statements
// use it unquoted, so PostgreSQL folds it to lower case there.
constexpr const char* kCaptureTrigger = "MOVCAIXADLV_REMOCAO";

// Changes ASCII letters only and ignores the locale, leaving the bytes of accented characters
// alone. It brings catalogue names, which PostgreSQL stores in lower case when unquoted, to the
// spelling of the scripts.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : ", ") + i;
    return s;
}

// Returns one of its arguments by reference, so callers must pass strings that outlive the call,
// as the static ones here do. Engine::None ends in the exception.
const std::string& ofEngine(Engine engine, const std::string& sqlite, const std::string& postgresql) {
    switch (engine) {
        case Engine::SQLite: return sqlite;
        case Engine::PostgreSQL: return postgresql;
        case Engine::None: break;
    }
    throw EDatabaseError("there is no schema script for this kind of database");
}

// The part of a script before its index marker.
std::string tablesOf(const std::string& s) { return s.substr(0, s.find(kIndexMarker)); }

// The single-line index statements after a script's index marker.
std::vector<std::string> indexesOf(const std::string& s) {
    size_t at = s.find(kIndexMarker);
    std::vector<std::string> out;
    if (at == std::string::npos) return out;
    // Moves to the line break that ends the marker's own line, so the marker is not read as a
    // statement.
    at = s.find('\n', at);
    // Here at is the line break before the line being read and end the one after it. A last line
    // without a line break gives npos, is still read to the end of the text, and then stops the
    // loop.
    while (at != std::string::npos && at < s.size()) {
        size_t end = s.find('\n', at + 1);
        std::string line = s.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        // A statement has to start in the first column and fit on one line, since what follows the
        // line break is not joined to it. Trailing semicolons, blanks and carriage returns go, so
        // scripts with Windows line ends give the same text.
        if (line.rfind("CREATE", 0) == 0) {
            while (!line.empty() && (line.back() == ';' || line.back() == ' ' || line.back() == '\r'))
                line.pop_back();
            out.push_back(line);
        }
        at = end;
    }
    return out;
}

// The names of the tables a script creates, in its order.
std::vector<std::string> tablesCreatedBy(const std::string& s) {
    std::vector<std::string> out;
    const std::string key = "CREATE TABLE ";
    // The name is what follows the key up to a blank or bracket: "CREATE TABLE ABC (" gives ABC.
    // The scripts must put the name right after CREATE TABLE, in capitals as here; with IF NOT
    // EXISTS in between, the result would be "IF".
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + 1)) {
        size_t b = at + key.size();
        out.push_back(s.substr(b, s.find_first_of(" (", b) - b));
    }
    return out;
}

}  // namespace

const std::string& script(Engine engine) {
    // Both texts are copied once, on the first call, and live until the program ends, so callers
    // may keep the reference.
    static const std::string sqlite = detail::kSqliteScript;
    static const std::string postgresql = detail::kPostgresqlScript;
    return ofEngine(engine, sqlite, postgresql);
}

namespace {

// The host's scripts of an engine, in the order they run: the catalogue
// (with the host's index section), operators and the access log, item
// cancellation, the payment trace (whose capture trigger needs MOVCAIXADLV).
struct HostScripts {
    std::vector<std::string> parts;  // each without an index section
    std::string capture;             // the capture trigger, from its marker on
    std::string indexSection;        // from the index marker on
};

// Only the catalogue is cut at the index marker and only the payment script at the capture marker;
// the other two are taken whole. A payment script without the marker stays whole and leaves
// capture empty. The cut-off pieces keep their marker, which indexesOf needs to find the
// statements again.
HostScripts hostScriptsOf(const char* catalogue, const char* access, const char* cancellation,
                          const char* payment) {
    const std::string first = catalogue;
    const std::string trace = payment;
    const size_t capture = trace.find(kCaptureMarker);
    const size_t marker = first.find(kIndexMarker);
    return {{tablesOf(first), access, cancellation, trace.substr(0, capture)},
            capture == std::string::npos ? std::string() : trace.substr(capture),
            marker == std::string::npos ? std::string() : first.substr(marker)};
}

const HostScripts& hostScripts(Engine engine) {
    static const HostScripts sqlite =
        hostScriptsOf(detail::kHostSqliteScript, detail::kHostAccessSqliteScript,
                      detail::kHostCancellationSqliteScript, detail::kHostPaymentSqliteScript);
    static const HostScripts postgresql = hostScriptsOf(
        detail::kHostPostgresqlScript, detail::kHostAccessPostgresqlScript,
        detail::kHostCancellationPostgresqlScript, detail::kHostPaymentPostgresqlScript);
    // Any engine but PostgreSQL gets the SQLite scripts here; the refusal of Engine::None is left
    // to ofEngine in the public functions.
    return engine == Engine::PostgreSQL ? postgresql : sqlite;
}

std::string wholeHostScript(Engine engine) {
    const HostScripts& h = hostScripts(engine);
    std::string s;
    for (const std::string& part : h.parts) s += part + "\n";
    // The index section must come last: tablesOf cuts at its marker, so a capture trigger placed
    // after it would drop out of tablesScript. The added line breaks keep a piece without a final
    // one from running into the next.
    return s + h.capture + "\n" + h.indexSection;
}

}  // namespace

const std::string& hostScript(Engine engine) {
    static const std::string sqlite = wholeHostScript(Engine::SQLite);
    static const std::string postgresql = wholeHostScript(Engine::PostgreSQL);
    return ofEngine(engine, sqlite, postgresql);
}

// The module's tables come first because the host's part ends with the trigger on MOVCAIXADLV,
// which must exist by then.
std::string tablesScript(Engine engine) {
    return tablesOf(script(engine)) + "\n" + tablesOf(hostScript(engine));
}

std::vector<std::string> indexStatements(Engine engine) {
    std::vector<std::string> out = indexesOf(script(engine));
    // The temporary vector lives as long as the loop, so its strings can be moved out.
    for (std::string& st : indexesOf(hostScript(engine))) out.push_back(std::move(st));
    return out;
}

namespace {

std::vector<std::string> indexNames(Engine engine) {
    std::vector<std::string> names;
    for (const std::string& st : indexStatements(engine)) {
        // CREATE INDEX IF NOT EXISTS NAME ON ...
        const std::string key = "EXISTS ";
        size_t b = st.find(key);
        // A statement without EXISTS yields no name, so dropIndexes would leave that index and
        // checkSchema would not miss it. New index statements need the IF NOT EXISTS form.
        if (b == std::string::npos) continue;
        b += key.size();
        names.push_back(st.substr(b, st.find(' ', b) - b));
    }
    return names;
}

}  // namespace

const std::vector<std::string>& tableNames() {
    // The SQLite script supplies the names for both engines, so a table added to one engine's
    // script has to be added to the other's under the same name.
    static const std::vector<std::string> names = tablesCreatedBy(tablesScript(Engine::SQLite));
    return names;
}

const std::vector<std::string>& hostTableNames() {
    static const std::vector<std::string> names = tablesCreatedBy(hostScript(Engine::SQLite));
    return names;
}

// Walking tableNames rather than the query's rows gives the result in script order and leaves out
// tables foreign to the schema. On PostgreSQL only the current schema is looked at.
std::vector<std::string> existingTables(Connection& connection) {
    platform::db::ResultSet rs =
        connection.engine() == Engine::PostgreSQL
            ? connection.query("SELECT table_name::text FROM information_schema.tables "
                               "WHERE table_schema = current_schema()")
            : connection.query("SELECT name FROM sqlite_master WHERE type = 'table'");
    std::set<std::string> present;
    for (const auto& row : rs.rows) present.insert(upper(row[0].asString()));
    std::vector<std::string> out;
    for (const std::string& t : tableNames())
        if (present.count(t)) out.push_back(t);
    return out;
}

// Opens no transaction of its own. Indexes already there are passed over by the IF NOT EXISTS in
// the statements, not by a check here.
void createIndexes(Connection& connection) {
    for (const std::string& st : indexStatements(connection.engine())) connection.execute(st);
}

void dropIndexes(Connection& connection) {
    for (const std::string& name : indexNames(connection.engine()))
        connection.execute("DROP INDEX IF EXISTS " + name);
}

namespace {

// PostgreSQL keeps no schema with a trigger itself, so the join to its table limits the search to
// the current schema. The name alone decides; which table the trigger sits on is not compared.
bool hasCaptureTrigger(Connection& connection) {
    const char* sql =
        connection.engine() == Engine::PostgreSQL
            ? "SELECT 1 FROM pg_trigger T JOIN pg_class C ON C.oid = T.tgrelid"
              " WHERE C.relnamespace = current_schema()::regnamespace"
              " AND upper(T.tgname) = :P_NAME"
            : "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND upper(name) = :P_NAME";
    return !connection.query(sql, {platform::db::Parameter::text("P_NAME", kCaptureTrigger)})
                .rows.empty();
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The capture trigger is the host's one object on a table of the module:
// it goes before the host's tables, or removing payment lines would fail.
void dropCaptureTrigger(Connection& connection, const std::vector<std::string>& existing) {
    if (connection.engine() != Engine::PostgreSQL) {
        connection.execute(std::string("DROP TRIGGER IF EXISTS ") + kCaptureTrigger);
        return;
    }
    // PostgreSQL's form names the table, hence the check that it exists. If the table is gone, its
    // trigger went with it and only the function can remain.
    if (has(existing, "MOVCAIXADLV"))
        connection.execute(std::string("DROP TRIGGER IF EXISTS ") + kCaptureTrigger +
                           " ON MOVCAIXADLV");
    // Comes after the trigger, since PostgreSQL refuses to drop a function that a trigger still
    // uses.
    connection.execute("DROP FUNCTION IF EXISTS MOVCAIXADLV_REMOVIDA()");
}

}  // namespace

void createHostTables(Connection& connection) {
    const std::vector<std::string> existing = existingTables(connection);
    const HostScripts& host = hostScripts(connection.engine());
    // Points into the static host scripts, so the pointers stay valid. Scripts are collected first
    // and run later, so a refusal for a later script comes before anything has been changed.
    std::vector<const std::string*> toRun;
    for (const std::string& part : host.parts) {
        std::vector<std::string> missing;
        const std::vector<std::string> tables = tablesCreatedBy(part);
        for (const std::string& t : tables)
            if (!has(existing, t)) missing.push_back(t);
        // For a script with two tables, none missing skips it, both missing queues it, and one
        // missing throws, because running it would fail on the table that is already there.
        if (missing.empty()) continue;
        if (missing.size() != tables.size())
            throw EDatabaseError("the database has only some of the reference host's tables "
                                 "(missing: " + joined(missing) +
                                 "); replacing them needs deskdb init --force");
        toRun.push_back(&part);
    }
    // A MOVCAIXADLV created anew has lost the trigger with its old table.
    const bool capture =
        !host.capture.empty() && has(existing, "MOVCAIXADLV") && !hasCaptureTrigger(connection);
    if (toRun.empty() && !capture) return;
    Transaction tx(connection);
    // Tables go before the trigger and the indexes that rest on them. The host's index statements
    // all run, even when just the trigger was missing; existing indexes are left as they are.
    for (const std::string* part : toRun) connection.execute(*part);
    if (capture) connection.execute(host.capture);
    for (const std::string& st : indexesOf(host.indexSection)) connection.execute(st);
    tx.commit();
}

void createTables(Connection& connection, bool withIndexes) {
    // The script's plain CREATE TABLE fails on a table that exists, so callers must have dropped
    // or ruled out the old ones.
    connection.execute(tablesScript(connection.engine()));
    if (withIndexes) createIndexes(connection);
}

void createSchema(Connection& connection, bool force, bool withIndexes) {
    std::vector<std::string> existing = existingTables(connection);
    // Without force, a single existing table is enough to refuse, before the transaction starts.
    if (!existing.empty() && !force)
        throw EDatabaseError("the database already has tables of the desk schema (" +
                             joined(existing) + "); replacing them loses their rows and needs "
                             "to be asked for (deskdb init --force)");
    // Both engines allow DDL in a transaction, so dropping the old tables and creating the new
    // ones take effect together at the commit.
    Transaction tx(connection);
    if (!existing.empty()) dropCaptureTrigger(connection, existing);
    // Drops run in script order without CASCADE. A foreign key from a later table to an earlier
    // one would make PostgreSQL refuse, so adding one means changing this order.
    for (const std::string& t : existing) connection.execute("DROP TABLE " + t);
    createTables(connection, withIndexes);
    tx.commit();
}

// ---------------------------------------------------------------------------
// Check

namespace {

// Coarse on purpose of comparison: the expected columns come from SQLite declarations and the
// found ones may come from PostgreSQL, whose type names differ. Types that neither reader
// recognises become Other.
enum class Kind { Text, Number, DateTime, Other };

struct Column {
    Kind kind = Kind::Other;
    int width = 0;  // texts; 0 = unbounded
};

using Model = std::map<std::string, std::map<std::string, Column>>;  // table -> column

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Text: return "text";
        case Kind::Number: return "number";
        case Kind::DateTime: return "date-time";
        case Kind::Other: break;
    }
    return "other";
}

Column fromSqliteDecl(const std::string& declared) {
    std::string d = upper(declared);
    Column c;
    if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos) {
        c.kind = Kind::Text;
        size_t open = d.find('(');
        // atoi stops at the first character that is no digit, so VARCHAR(40) gives 40; TEXT has no
        // bracket and keeps 0.
        if (open != std::string::npos) c.width = std::atoi(d.c_str() + open + 1);
    } else if (d.find("TIMESTAMP") != std::string::npos || d.find("DATE") != std::string::npos) {
        c.kind = Kind::DateTime;
    } else if (d.find("INT") != std::string::npos || d.find("REAL") != std::string::npos ||
               d.find("NUM") != std::string::npos || d.find("DOUB") != std::string::npos ||
               d.find("FLOA") != std::string::npos || d.find("DEC") != std::string::npos) {
        c.kind = Kind::Number;
    }
    return c;
}

// Expects the long names of information_schema, not those of the scripts. Timestamps match by
// prefix because the name goes on with or without a time zone. A text without a length comes as
// null and gets width 0.
Column fromPgType(const std::string& dataType, const platform::Variant& length) {
    Column c;
    if (dataType == "character varying" || dataType == "character" || dataType == "text") {
        c.kind = Kind::Text;
        c.width = length.isEmpty() ? 0 : static_cast<int>(length.asInteger());
    } else if (dataType.rfind("timestamp", 0) == 0 || dataType == "date") {
        c.kind = Kind::DateTime;
    } else if (dataType == "numeric" || dataType == "integer" || dataType == "bigint" ||
               dataType == "smallint" || dataType == "double precision" || dataType == "real") {
        c.kind = Kind::Number;
    }
    return c;
}

Model readModel(Connection& connection) {
    Model m;
    if (connection.engine() == Engine::PostgreSQL) {
        auto rs = connection.query(
            "SELECT table_name::text, column_name::text, data_type::text, "
            "character_maximum_length::integer "
            "FROM information_schema.columns WHERE table_schema = current_schema()");
        for (const auto& r : rs.rows)
            m[upper(r[0].asString())][upper(r[1].asString())] = fromPgType(r[2].asString(), r[3]);
        return m;
    }
    auto tables = connection.query("SELECT name FROM sqlite_master WHERE type = 'table'");
    for (const auto& t : tables.rows) {
        auto cols = connection.query("SELECT name, type FROM pragma_table_info(:P_TABLE)",
                                     {platform::db::Parameter::text("P_TABLE", t[0].asString())});
        auto& table = m[upper(t[0].asString())];
        for (const auto& c : cols.rows) table[upper(c[0].asString())] = fromSqliteDecl(c[1].asString());
    }
    return m;
}

// May hold more than the schema's indexes, such as those SQLite makes itself for keys; checkSchema
// only looks names up in it.
std::set<std::string> readIndexes(Connection& connection) {
    auto rs = connection.engine() == Engine::PostgreSQL
                  ? connection.query("SELECT indexname::text FROM pg_indexes "
                                     "WHERE schemaname = current_schema()")
                  : connection.query("SELECT name FROM sqlite_master WHERE type = 'index'");
    std::set<std::string> out;
    for (const auto& r : rs.rows) out.insert(upper(r[0].asString()));
    return out;
}

// What the schema should hold: read back from the SQLite script run on an
// in-memory database, so the check and the scripts never drift apart.
const Model& expectedModel() {
    static Model model;
    static std::once_flag once;
    // Concurrent first callers wait for one build. If it throws, the flag stays unset and the next
    // call tries again. The model holds copies, so it outlives the in-memory database, which goes
    // with the connection.
    std::call_once(once, [] {
        Connection mem;
        mem.connectionString = "sqlite::memory:";
        mem.open();
        mem.execute(tablesScript(Engine::SQLite));
        model = readModel(mem);
    });
    return model;
}

}  // namespace

const std::map<std::string, ColumnLimit>& columnLimits() {
    static const std::map<std::string, ColumnLimit> limits = [] {
        std::map<std::string, ColumnLimit> out;
        // Reads one column per line, with the name first and in capitals. Types without a
        // bracketed size, such as TEXT, do not match and get no entry, so a lookup must allow for
        // an absent name.
        static const std::regex column(
            R"(^\s*([A-Z][A-Z0-9_]*)\s+(VARCHAR|CHAR|NUMERIC)\((\d+)(?:,\s*(\d+))?\))");
        // The module's tables only: the data service writes no host table, and a
        // host column of the same name (a card number kept as its last four
        // digits) must not narrow the module's.
        std::istringstream lines(tablesOf(script(Engine::PostgreSQL)));
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, column)) continue;
            // A name found in several tables shares one entry, and the last line read sets it.
            // NUMERIC(18,4) gives 10^(18-4) = 10^14, NUMERIC(10) without a scale 10^10, and
            // VARCHAR(40) a width of 40.
            ColumnLimit& limit = out[m[1].str()];
            const int n = std::stoi(m[3].str());
            if (m[2].str() == "NUMERIC")
                limit.magnitude = std::pow(10.0, n - (m[4].matched ? std::stoi(m[4].str()) : 0));
            else
                limit.width = n;
        }
        return out;
    }();
    return limits;
}

// Compares in one direction: what the schema wants must be there, while extra tables, columns and
// indexes are not reported. Problems are gathered rather than thrown, so one run shows them
// together.
std::vector<std::string> checkSchema(Connection& connection) {
    const Model& want = expectedModel();
    const Model have = readModel(connection);
    std::vector<std::string> problems;
    for (const std::string& table : tableNames()) {
        auto t = have.find(table);
        if (t == have.end()) {
            problems.push_back("missing table " + table);
            // A missing table is one problem; its columns are not listed as well.
            continue;
        }
        // at() finds the table because tableNames and the expected model both come from the SQLite
        // script.
        for (const auto& [name, column] : want.at(table)) {
            auto c = t->second.find(name);
            if (c == t->second.end()) {
                problems.push_back("missing column " + table + "." + name);
                continue;
            }
            // Another kind is reported without looking at the width. For texts, a found width of 0
            // means unbounded and passes, as does a wider column: 20 characters against 40 is a
            // problem, 60 is not.
            const Column& got = c->second;
            if (got.kind != column.kind) {
                problems.push_back("column " + table + "." + name + " is " + kindName(got.kind) +
                                   ", the schema has " + kindName(column.kind));
            } else if (column.kind == Kind::Text && got.width != 0 && got.width < column.width) {
                problems.push_back("column " + table + "." + name + " holds up to " +
                                   std::to_string(got.width) + " characters, the schema has " +
                                   std::to_string(column.width));
            }
        }
    }
    std::set<std::string> indexes = readIndexes(connection);
    for (const std::string& name : indexNames(connection.engine()))
        if (!indexes.count(upper(name))) problems.push_back("missing index " + name);
    if (connection.engine() == Engine::PostgreSQL) {
        // The name is in lower case because PostgreSQL stores unquoted names so. The prokind test
        // keeps a plain function of the same name from counting as the procedure.
        auto rs = connection.query(
            "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "WHERE p.proname = 'atualiza_saldo_cons_fkb' AND n.nspname = current_schema() "
            "AND p.prokind = 'p'");
        if (rs.rows.empty() || rs.rows[0][0].asInteger() == 0)
            problems.push_back("missing procedure ATUALIZA_SALDO_CONS_FKB");
    }
    // Without MOVCAIXADLV the trigger cannot exist, and the missing table has been reported above.
    if (have.count("MOVCAIXADLV") && !hasCaptureTrigger(connection))
        problems.push_back(std::string("missing trigger ") + kCaptureTrigger);
    return problems;
}

}  // namespace schema
