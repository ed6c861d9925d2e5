// PostgreSQL driver over libpq: statements are spelled by postgresStatement
// ("$n", values as text), result columns are typed from their type OIDs.
#include <libpq-fe.h>

#include <charconv>
#include <cstring>

#include "../src/db_internal.h"

namespace platform::db {

namespace {

// Built-in type OIDs (fixed by the server catalogue).
enum : Oid {
    kBool = 16, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
    kOid = 26, kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082,
    kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700,
};

static_assert(Oid{PostgresStatement::Int8} == kInt8 && Oid{PostgresStatement::Text} == kText &&
              Oid{PostgresStatement::Timestamp} == kTimestamp &&
              Oid{PostgresStatement::Numeric} == kNumeric);

struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* res) : r(res) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Unquoted names come back folded to lower case; give them in upper case as
// the schema writes them, so both engines name result columns alike.
std::string columnName(const char* n) {
    std::string s = n ? n : "";
    for (char c : s)
        if (c >= 'A' && c <= 'Z') return s;  // a quoted name: as written
    return upperAscii(s);
}

FieldDef fieldOf(const PGresult* r, int c) {
    FieldDef f;
    f.name = columnName(PQfname(r, c));
    int mod = PQfmod(r, c);
    switch (PQftype(r, c)) {
        case kVarchar:
        case kBpchar:
            f.type = FieldType::String;
            f.size = mod >= 4 ? mod - 4 : 0;
            break;
        case kChar: f.type = FieldType::String; f.size = 1; break;
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid: f.type = FieldType::Integer; break;
        case kFloat4:
        case kFloat8:
        case kNumeric: f.type = FieldType::Float; break;
        case kBool: f.type = FieldType::Boolean; break;
        case kDate:
        case kTimestamp:
        case kTimestampTz: f.type = FieldType::DateTime; break;
        default: f.type = FieldType::String; break;  // text, name, time, uuid, ...
    }
    return f;
}

// "2024-05-06 07:08:09.123456+02" -> the civil date-time at millisecond precision.
DateTime parseTimestamp(const std::string& s) {
    std::string t = s;
    if (t.size() > 19) {
        size_t tz = t.find_first_of("+-", 19);
        if (tz != std::string::npos) t.resize(tz);
    }
    size_t dot = t.find('.');
    if (dot != std::string::npos) {
        std::string frac = t.substr(dot + 1, 3);
        frac.resize(3, '0');
        t = t.substr(0, dot) + "." + frac;
    }
    return DateTime::fromIso(t);
}

Variant valueOf(const PGresult* r, int row, int c, const FieldDef& f) {
    if (PQgetisnull(r, row, c)) return Variant::null();
    const char* v = PQgetvalue(r, row, c);
    const char* end = v + PQgetlength(r, row, c);
    switch (f.type) {
        case FieldType::String: return Variant(std::string(v, end));
        case FieldType::Integer: {
            int64_t n = 0;
            auto res = std::from_chars(v, end, n);
            if (res.ec == std::errc() && res.ptr == end) return Variant(n);
            break;
        }
        case FieldType::Float: {
            double d = 0;
            auto res = std::from_chars(v, end, d);
            if (res.ec == std::errc() && res.ptr == end) return Variant(d);
            break;
        }
        case FieldType::Boolean: return Variant(*v == 't');
        case FieldType::DateTime:
            try {
                return Variant(parseTimestamp(std::string(v, end)));
            } catch (const std::exception&) {
            }
            break;
    }
    throw EDatabaseError("column " + f.name + " holds '" + std::string(v, end) +
                         "', which cannot be read as a " + fieldTypeName(f.type) + " value");
}

class PgDriver final : public Driver {
public:
    ~PgDriver() override { close(); }
    Engine engine() const override { return Engine::PostgreSQL; }

    void open(const std::string& cs) override {
        // A server that does not answer fails in 10 s unless the URI says otherwise
        // (the URI is expanded after the default, so its own values win).
        const char* keys[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {"10", cs.c_str(), nullptr};
        conn_ = PQconnectdbParams(keys, values, 1);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string msg = conn_ ? trimmed(PQerrorMessage(conn_)) : "out of memory";
            close();
            throw EDatabaseError(msg, "08001");
        }
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        try {
            if (PQsetClientEncoding(conn_, "UTF8") != 0) failConn();
            // Results are read in ISO form whatever the server's default.
            exec("SET DateStyle TO ISO, YMD", nullptr, nullptr);
        } catch (...) {
            close();
            throw;
        }
    }

    void close() override {
        if (conn_) {
            PQfinish(conn_);
            conn_ = nullptr;
        }
    }

    void begin() override { exec("BEGIN", nullptr, nullptr); }

    void commit() override {
        // The server answers COMMIT of a failed transaction with a rollback and
        // no error: report it instead of letting it pass as a success.
        if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            exec("ROLLBACK", nullptr, nullptr);
            throw EDatabaseError(
                "the transaction was rolled back because a statement in it had failed", "25P02");
        }
        std::string status;
        exec("COMMIT", nullptr, &status);
        if (status == "ROLLBACK")
            throw EDatabaseError("the transaction was rolled back by the server", "40000");
    }

    void rollback() override { exec("ROLLBACK", nullptr, nullptr); }

    bool inTransaction() const override {
        if (!conn_) return false;
        PGTransactionStatusType s = PQtransactionStatus(conn_);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
    }

    ResultSet query(const ParsedStatement& stmt, const std::vector<Parameter>& params) override {
        ResultSet rs;
        run(stmt, params, &rs, false);
        return rs;
    }

    int64_t execute(const ParsedStatement& stmt, const std::vector<Parameter>& params) override {
        return run(stmt, params, nullptr, false);
    }

    void callProcedure(const std::string& name, const std::vector<Parameter>& args) override {
        if (!isPlainIdentifier(name, true))
            throw EDatabaseError("'" + name + "' is not a valid procedure name");
        std::string sql = "CALL " + name + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (!isPlainIdentifier(args[i].name, false))
                throw EDatabaseError("'" + args[i].name + "' is not a valid argument name");
            if (i) sql += ", ";
            sql += args[i].name + " => :" + args[i].name;
        }
        sql += ")";
        // Argument types come from the procedure's signature.
        run(parseStatement(sql), args, nullptr, true);
    }

private:
    [[noreturn]] void failConn() { throw EDatabaseError(trimmed(PQerrorMessage(conn_))); }

    [[noreturn]] void fail(const PGresult* r) {
        const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const char* detail = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL) : nullptr;
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        std::string msg = primary ? primary : trimmed(PQerrorMessage(conn_));
        if (detail && *detail) msg += " (" + std::string(detail) + ")";
        throw EDatabaseError(msg, state ? state : "");
    }

    int64_t run(const ParsedStatement& stmt, const std::vector<Parameter>& params, ResultSet* out,
                bool typesFromServer) {
        if (stmt.names.empty()) return exec(stmt.text.c_str(), out, nullptr);
        const PostgresStatement pg = postgresStatement(stmt, params, typesFromServer);
        const size_t n = pg.values.size();
        std::vector<const char*> values(n, nullptr);
        std::vector<Oid> types(n, 0);
        for (size_t i = 0; i < n; ++i) {
            if (pg.values[i]) values[i] = pg.values[i]->c_str();
            types[i] = static_cast<Oid>(pg.types[i]);
        }
        Result r(PQexecParams(conn_, pg.text.c_str(), static_cast<int>(n), types.data(),
                              values.data(), nullptr, nullptr, 0));
        return collect(r.r, out, nullptr);
    }

    int64_t exec(const char* sql, ResultSet* out,
                 std::string* status) {
        Result r(PQexec(conn_, sql));
        return collect(r.r, out, status);
    }

    int64_t collect(PGresult* r, ResultSet* out, std::string* status) {
        ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) fail(r);
        if (status) *status = PQcmdStatus(r);
        if (out && st == PGRES_TUPLES_OK) {
            *out = ResultSet{};
            int nf = PQnfields(r), nr = PQntuples(r);
            for (int c = 0; c < nf; ++c) out->fields.push_back(fieldOf(r, c));
            out->rows.reserve(nr);
            for (int row = 0; row < nr; ++row) {
                Row values(nf);
                for (int c = 0; c < nf; ++c) values[c] = valueOf(r, row, c, out->fields[c]);
                out->rows.push_back(std::move(values));
            }
        }
        const char* tuples = PQcmdTuples(r);
        int64_t count = 0;
        if (tuples && *tuples) std::from_chars(tuples, tuples + std::strlen(tuples), count);
        return count;
    }

    PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<Driver> makePostgresDriver() { return std::make_unique<PgDriver>(); }

}  // namespace platform::db
