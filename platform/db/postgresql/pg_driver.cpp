// PostgreSQL driver over libpq: statements are spelled by postgresStatement
// ("$n", values as text), result columns are typed from their type OIDs.
//
// Nothing here blocks without a bound: connecting and every statement run on
// the non-blocking interface and are waited for until the call's deadline. A
// server still silent shortly before it is sent a cancel request; one that
// answers nothing by the deadline is given up, and the link counts as lost.
// Statements with parameters are prepared once per connection and run again
// by name; a PerRun statement is planned for its values at every run.
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "../src/db_internal.h"

namespace platform::db {

namespace {

// Built-in type OIDs (fixed by the server catalogue).
enum : Oid {
    // These serve both ways: fieldOf reads them from result columns, and run declares parameter
    // types with them, where 0 leaves the choice to the server.
    kBool = 16, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
    kOid = 26, kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082,
    kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700,
};

static_assert(Oid{PostgresStatement::Int8} == kInt8 && Oid{PostgresStatement::Text} == kText &&
              Oid{PostgresStatement::Timestamp} == kTimestamp &&
              Oid{PostgresStatement::Numeric} == kNumeric);

using std::chrono::milliseconds;

// Owns one libpq result, so it is freed even when collect throws. PQclear accepts null, and
// copying is barred because two owners would free it twice.
struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* res) : r(res) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

// Waits until the socket is ready for `events` or the deadline passes (false).
bool waitSocket(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        int ms = -1;
        if (deadline != Clock::time_point::max()) {
            const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
            ms = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
        }
        pollfd p{socket, events, 0};
        const int r = ::poll(&p, 1, ms);
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return true;  // libpq reports what is wrong with the socket
    }
}

// Sends the cancel request of the connection's running statement. libpq's
// request waits for the server to close its socket, which a stopped server
// never does, so it runs on a thread of its own and is waited for only until
// `until`; a request still waiting then ends by itself whenever the server
// does, holding nothing of the connection.
void requestCancel(PGconn* conn, Clock::time_point until) {
    PGcancel* cancel = PQgetCancel(conn);
    if (!cancel) return;
    struct State {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    try {
        std::thread([cancel, state] {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            PQfreeCancel(cancel);
            std::lock_guard<std::mutex> lock(state->m);
            state->done = true;
            state->cv.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        PQfreeCancel(cancel);
        return;
    }
    std::unique_lock<std::mutex> lock(state->m);
    state->cv.wait_until(lock, until, [&] { return state->done; });
}

std::string millisecondsText(milliseconds ms) { return std::to_string(ms.count()) + " ms"; }

// libpq ends its connection messages with a newline, which would break up the exception text.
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
    // No capital was found, so "cdfilial" becomes "CDFILIAL", while "CdFilial" is returned above
    // as it stands.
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
            // The modifier counts a 4-byte header: varchar(20) reports 24, giving 20. A column
            // without a declared length reports -1 and gets size 0.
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
        // The search starts right after the seconds, since "2024-05-06 07:08:09" is 19 characters
        // long and its date has dashes of its own. The offset is dropped, not applied: the clock
        // time stays as the server wrote it.
        size_t tz = t.find_first_of("+-", 19);
        if (tz != std::string::npos) t.resize(tz);
    }
    size_t dot = t.find('.');
    if (dot != std::string::npos) {
        // Extra digits are cut, not rounded, and missing ones filled with zeros: .123456 becomes
        // .123 and .5 becomes .500.
        std::string frac = t.substr(dot + 1, 3);
        frac.resize(3, '0');
        t = t.substr(0, dot) + "." + frac;
    }
    return DateTime::fromIso(t);
}

Variant valueOf(const PGresult* r, int row, int c, const FieldDef& f) {
    // This must come first: PQgetvalue returns an empty string for a null, which would pass for
    // empty text or fail as a number.
    if (PQgetisnull(r, row, c)) return Variant::null();
    const char* v = PQgetvalue(r, row, c);
    const char* end = v + PQgetlength(r, row, c);
    switch (f.type) {
        case FieldType::String: return Variant(std::string(v, end));
        case FieldType::Integer: {
            int64_t n = 0;
            auto res = std::from_chars(v, end, n);
            // The whole field must be consumed; a partial or overflowing number breaks out to the
            // error at the end instead of yielding a wrong value.
            if (res.ec == std::errc() && res.ptr == end) return Variant(n);
            break;
        }
        case FieldType::Float: {
            double d = 0;
            auto res = std::from_chars(v, end, d);
            if (res.ec == std::errc() && res.ptr == end) return Variant(d);
            break;
        }
        // In text format the server writes Booleans as "t" and "f".
        case FieldType::Boolean: return Variant(*v == 't');
        case FieldType::DateTime:
            try {
                return Variant(parseTimestamp(std::string(v, end)));
            } catch (const std::exception&) {
            }
            // Date text the parser rejects lands here too, so every unreadable value gets the same
            // error with its column name.
            break;
    }
    throw EDatabaseError("column " + f.name + " holds '" + std::string(v, end) +
                         "', which cannot be read as a " + fieldTypeName(f.type) + " value");
}

class PgDriver final : public Driver {
public:
    ~PgDriver() override { close(); }
    Engine engine() const override { return Engine::PostgreSQL; }
    // The call's own bound: a caller may change the connection's timeout
    // after open, and the cancel's share of the wait follows what is left.
    void setDeadline(Clock::time_point deadline) override {
        deadline_ = deadline;
        budget_ = deadline == Clock::time_point::max()
                      ? milliseconds(0)
                      : std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    }

    void open(const std::string& cs, const OpenOptions& options) override {
        const milliseconds timeout = options.timeout;
        // Defaults for a link that must not hang: a connect timeout, TCP
        // keepalives that find a dead peer of an idle link, and a user timeout
        // for data the peer never acknowledges. The URI is expanded after them,
        // so its own values win; the client encoding comes last and always holds.
        const bool bounded = timeout.count() > 0;
        const long long seconds = bounded ? std::max<long long>(2, (timeout.count() + 999) / 1000) : 10;
        const std::string connectTimeout = std::to_string(seconds);
        const std::string idle = std::to_string(bounded ? std::max<long long>(1, seconds / 3) : 60);
        const std::string interval = std::to_string(bounded ? std::max<long long>(1, seconds / 9) : 10);
        const std::string userTimeout = bounded ? std::to_string(timeout.count()) : "0";
        const char* keys[] = {"connect_timeout", "keepalives", "keepalives_idle",
                              "keepalives_interval", "keepalives_count", "tcp_user_timeout",
                              "dbname", "client_encoding", nullptr};
        const char* values[] = {connectTimeout.c_str(), "1", idle.c_str(), interval.c_str(), "3",
                                userTimeout.c_str(), cs.c_str(), "UTF8", nullptr};
        conn_ = PQconnectStartParams(keys, values, 1);
        if (!conn_) throw EDatabaseError("out of memory", "08001");
        try {
            PostgresPollingStatusType st =
                PQstatus(conn_) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
            while (st != PGRES_POLLING_OK) {
                if (st == PGRES_POLLING_FAILED)
                    throw EDatabaseError(trimmed(PQerrorMessage(conn_)), "08001");
                const short events = st == PGRES_POLLING_READING ? POLLIN : POLLOUT;
                if (!waitSocket(PQsocket(conn_), events, deadline_))
                    throw EDatabaseError(Failure::Unreachable, sentences::kServerUnreachable,
                                         "the server did not answer within " +
                                             millisecondsText(timeout),
                                         "08001");
                st = PQconnectPoll(conn_);
            }
            if (PQsetnonblocking(conn_, 1) != 0) throw EDatabaseError(trimmed(PQerrorMessage(conn_)));
            PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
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
        kept_.clear();
        order_.clear();
    }

    bool linkLost(bool look) override {
        if (lost_ || !conn_) return true;
        if (PQstatus(conn_) == CONNECTION_BAD) {
            lost_ = true;
            return true;
        }
        if (!look) return false;
        // An idle link has nothing to read unless the server ended the session
        // (a restart, a terminated backend): its last words, then the end.
        for (int i = 0; i < 4; ++i) {
            pollfd p{PQsocket(conn_), POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) return false;
            if (!PQconsumeInput(conn_) || PQstatus(conn_) == CONNECTION_BAD) {
                lost_ = true;
                return true;
            }
            while (PGnotify* n = PQnotifies(conn_)) PQfreemem(n);
        }
        return false;
    }

    void begin() override { exec("BEGIN", nullptr, nullptr); }

    void commit() override {
        // The server answers COMMIT of a failed transaction with a rollback and
        // no error: report it instead of letting it pass as a success.
        if (PQtransactionStatus(live()) == PQTRANS_INERROR) {
            exec("ROLLBACK", nullptr, nullptr);
            throw EDatabaseError(
                "the transaction was rolled back because a statement in it had failed", "25P02");
        }
        std::string status;
        try {
            exec("COMMIT", nullptr, &status);
        } catch (const EDatabaseError& e) {
            if (!lost_) throw;
            // The server may have committed just before the link broke.
            throw EDatabaseError(Failure::Unreachable, sentences::kCommitUnknown,
                                 e.detail() + " (whether the commit was done is unknown)",
                                 e.sqlState());
        }
        if (status == "ROLLBACK")
            throw EDatabaseError("the transaction was rolled back by the server", "40000");
    }

    void rollback() override { exec("ROLLBACK", nullptr, nullptr); }

    bool inTransaction() const override {
        if (!conn_) return false;
        PGTransactionStatusType s = PQtransactionStatus(conn_);
        // A failed transaction still counts as open, since it needs a rollback before other
        // statements can run.
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
    }

    ResultSet query(const ParsedStatement& stmt, const std::vector<Parameter>& params) override {
        ResultSet rs;
        run(stmt, params, &rs, false);
        return rs;
    }

    int64_t execute(const ParsedStatement& stmt, const std::vector<Parameter>& params) override {
        // With no result set to fill, rows are not decoded; only the affected count comes back.
        return run(stmt, params, nullptr, false);
    }

    void callProcedure(const std::string& name, const std::vector<Parameter>& args) override {
        // Names cannot travel as parameters and go into the SQL text verbatim, so the procedure
        // name and each argument name must pass this check first.
        if (!isPlainIdentifier(name, true))
            throw EDatabaseError("'" + name + "' is not a valid procedure name");
        std::string sql = "CALL " + name + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (!isPlainIdentifier(args[i].name, false))
                throw EDatabaseError("'" + args[i].name + "' is not a valid argument name");
            if (i) sql += ", ";
            // Named notation frees the caller from the order of the signature. Arguments P_A and
            // P_B give "P_A => :P_A, P_B => :P_B", whose placeholders run then fills from args by
            // name.
            sql += args[i].name + " => :" + args[i].name;
        }
        sql += ")";
        // Argument types come from the procedure's signature.
        run(parseStatement(sql), args, nullptr, true);
    }

private:
    // Statements kept prepared on this connection, by text and parameter types.
    static constexpr size_t kKept = 256;

    PGconn* live() {
        if (!conn_) throw linkBroken("the connection was given up");
        return conn_;
    }

    EDatabaseError linkBroken(const std::string& why) {
        lost_ = true;
        return EDatabaseError(Failure::Unreachable, sentences::kServerUnreachable, why, "08006");
    }

    [[noreturn]] void fail(const PGresult* r) {
        const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const char* detail = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL) : nullptr;
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        std::string msg = primary ? primary : trimmed(PQerrorMessage(conn_));
        if (detail && *detail) msg += " (" + std::string(detail) + ")";
        const std::string code = state ? state : "";
        if (PQstatus(conn_) == CONNECTION_BAD) throw linkBroken(msg);
        if (code == "57014" && cancelSent_)
            throw EDatabaseError(Failure::TimedOut, sentences::kServerSlow,
                                 msg + " (no answer within " + millisecondsText(budget_) +
                                     "; a cancel request was sent)",
                                 code);
        throw EDatabaseError(msg, code);
    }

    // The wait for a statement: until shortly before the deadline, then a
    // cancel request and the rest of the time for its answer.
    Clock::time_point softDeadline() const {
        if (deadline_ == Clock::time_point::max()) return deadline_;
        const milliseconds grace = std::min<milliseconds>(milliseconds(2000), budget_ / 4);
        return deadline_ - grace;
    }

    [[noreturn]] void giveUp() {
        PQfinish(conn_);
        conn_ = nullptr;
        throw linkBroken("no answer from the server within " + millisecondsText(budget_) +
                         (cancelSent_ ? " (a cancel request was sent too)" : ""));
    }

    // Sends what libpq holds, and waits for every result of the statement.
    void sent(int ok) {
        if (!ok) {
            const std::string why = trimmed(PQerrorMessage(conn_));
            if (PQstatus(conn_) == CONNECTION_BAD) throw linkBroken(why);
            throw EDatabaseError(why);
        }
        cancelSent_ = false;
        for (;;) {
            const int r = PQflush(conn_);
            if (r == 0) return;
            if (r < 0) throw linkBroken(trimmed(PQerrorMessage(conn_)));
            if (!waitSocket(PQsocket(conn_), POLLIN | POLLOUT, deadline_)) giveUp();
            if (!PQconsumeInput(conn_)) throw linkBroken(trimmed(PQerrorMessage(conn_)));
        }
    }

    void awaitResult() {
        while (PQisBusy(conn_)) {
            const Clock::time_point limit = cancelSent_ ? deadline_ : softDeadline();
            if (!waitSocket(PQsocket(conn_), POLLIN, limit)) {
                if (cancelSent_ || limit == deadline_) giveUp();
                cancelSent_ = true;
                requestCancel(conn_, deadline_);
                continue;
            }
            if (!PQconsumeInput(conn_)) throw linkBroken(trimmed(PQerrorMessage(conn_)));
        }
    }

    // Every result of what was sent: the rows of the last one go to out; the
    // first failure is thrown once the connection is ready again.
    int64_t collect(ResultSet* out, std::string* status) {
        std::unique_ptr<Result> failure;
        int64_t count = 0;
        for (;;) {
            awaitResult();
            PGresult* raw = PQgetResult(conn_);
            if (!raw) break;
            auto r = std::make_unique<Result>(raw);
            ExecStatusType st = PQresultStatus(raw);
            if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
                if (!failure) failure = std::move(r);
                if (PQstatus(conn_) == CONNECTION_BAD) break;
                continue;
            }
            if (failure) continue;
            if (status) *status = PQcmdStatus(raw);
            if (out && st == PGRES_TUPLES_OK) {
                *out = ResultSet{};
                int nf = PQnfields(raw), nr = PQntuples(raw);
                for (int c = 0; c < nf; ++c) out->fields.push_back(fieldOf(raw, c));
                out->rows.reserve(nr);
                for (int row = 0; row < nr; ++row) {
                    Row values(nf);
                    for (int c = 0; c < nf; ++c) values[c] = valueOf(raw, row, c, out->fields[c]);
                    out->rows.push_back(std::move(values));
                }
            }
            const char* tuples = PQcmdTuples(raw);
            count = 0;
            if (tuples && *tuples) std::from_chars(tuples, tuples + std::strlen(tuples), count);
        }
        if (failure) fail(failure->r);
        if (PQstatus(conn_) == CONNECTION_BAD) throw linkBroken(trimmed(PQerrorMessage(conn_)));
        return count;
    }

    int64_t exec(const std::string& sql, ResultSet* out, std::string* status) {
        sent(PQsendQuery(live(), sql.c_str()));
        return collect(out, status);
    }

    struct Kept {
        std::string name;
        std::list<std::string>::iterator use;
    };

    // The name of the prepared statement, preparing it on its first run.
    const std::string& prepared(const std::string& key, const PostgresStatement& pg,
                                const std::vector<Oid>& types) {
        auto it = kept_.find(key);
        if (it != kept_.end()) {
            order_.splice(order_.begin(), order_, it->second.use);
            return it->second.name;
        }
        const std::string name = "desk_" + std::to_string(++serial_);
        sent(PQsendPrepare(live(), name.c_str(), pg.text.c_str(), static_cast<int>(types.size()),
                           types.data()));
        collect(nullptr, nullptr);
        if (kept_.size() >= kKept && PQtransactionStatus(conn_) != PQTRANS_INERROR) {
            auto oldest = kept_.find(order_.back());
            exec("DEALLOCATE " + oldest->second.name, nullptr, nullptr);
            kept_.erase(oldest);
            order_.pop_back();
        }
        order_.push_front(key);
        return kept_.emplace(key, Kept{name, order_.begin()}).first->second.name;
    }

    void forget(const std::string& key) {
        auto it = kept_.find(key);
        if (it == kept_.end()) return;
        order_.erase(it->second.use);
        kept_.erase(it);
    }

    // A kept statement the session no longer has, or one whose result type
    // changed with its table: prepared again.
    static bool stale(const EDatabaseError& e) {
        return e.sqlState() == "26000" ||
               (e.sqlState() == "0A000" && std::string(e.what()).find("cached plan") != std::string::npos);
    }

    int64_t run(const ParsedStatement& stmt, const std::vector<Parameter>& params, ResultSet* out,
                bool typesFromServer) {
        if (stmt.names.empty()) return exec(stmt.text, out, nullptr);
        const PostgresStatement pg = postgresStatement(stmt, params, typesFromServer);
        const size_t n = pg.values.size();
        std::vector<const char*> values(n, nullptr);
        std::vector<Oid> types(n, 0);
        std::string key = pg.text;
        key += '\x1f';
        for (size_t i = 0; i < n; ++i) {
            if (pg.values[i]) values[i] = pg.values[i]->c_str();
            types[i] = static_cast<Oid>(pg.types[i]);
            key += std::to_string(types[i]) + ",";
        }
        const int count = static_cast<int>(n);
        if (stmt.planning == Planning::PerRun) {
            sent(PQsendQueryParams(live(), pg.text.c_str(), count, types.data(), values.data(),
                                   nullptr, nullptr, 0));
            return collect(out, nullptr);
        }
        for (int attempt = 0;; ++attempt) {
            const std::string name = prepared(key, pg, types);
            sent(PQsendQueryPrepared(conn_, name.c_str(), count, values.data(), nullptr, nullptr, 0));
            try {
                return collect(out, nullptr);
            } catch (const EDatabaseError& e) {
                if (!stale(e)) throw;
                forget(key);
                // Run again only where the failure cannot have touched a transaction.
                if (attempt > 0 || PQtransactionStatus(conn_) != PQTRANS_IDLE) throw;
            }
        }
    }

    PGconn* conn_ = nullptr;
    bool lost_ = false;
    bool cancelSent_ = false;
    milliseconds budget_{0};  // the bound of the call under way
    Clock::time_point deadline_ = Clock::time_point::max();
    std::unordered_map<std::string, Kept> kept_;
    std::list<std::string> order_;  // keys, most recent first
    uint64_t serial_ = 0;
};

}  // namespace

// The class is local to this file, so this is the way to obtain the driver. It comes back
// unconnected, and open() has to succeed before any statement is run.
std::unique_ptr<Driver> makePostgresDriver() { return std::make_unique<PgDriver>(); }

}  // namespace platform::db
