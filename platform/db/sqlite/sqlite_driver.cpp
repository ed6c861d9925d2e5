// SQLite driver: one file, WAL journal, busy timeout, foreign keys on; write
// transactions take the write lock when they begin. A missing file is created
// only when the caller asks for it. Before a write transaction the open file
// must still be the file at its path: writes into a file deleted or replaced
// under the program would answer success and be gone.
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "../src/db_internal.h"

namespace platform::db {

namespace {

// The lock wait of a connection without a bound of its own.
constexpr int kUnboundedBusyMs = 10 * 60 * 1000;

// SQLSTATE-like codes for the failures callers may want to tell apart.
std::string sqlStateOf(int extended) {
    switch (extended) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY: return "23505";
        case SQLITE_CONSTRAINT_FOREIGNKEY: return "23503";
        case SQLITE_CONSTRAINT_NOTNULL: return "23502";
        case SQLITE_CONSTRAINT_CHECK: return "23514";
        default: break;
    }
    // The low byte of an extended code is the primary code, so constraint kinds without a case
    // above, such as one raised by a trigger, still get the general class. Failures that are not
    // constraints get an empty state.
    if ((extended & 0xff) == SQLITE_CONSTRAINT) return "23000";
    return {};
}

// Column type from the declared type, by SQLite's own affinity rules, with
// the date-time and Boolean names of our schema scripts picked out first.
struct DeclType {
    // Stays false when a column has no declared type, as for an expression like count(*); fetch
    // then picks the type from the values it read.
    bool known = false;
    FieldType type = FieldType::String;
    int size = 0;
};

DeclType fromDecl(const char* decl) {
    DeclType t;
    if (!decl || !*decl) return t;
    t.known = true;
    std::string d = upperAscii(decl);
    auto has = [&](const char* w) { return d.find(w) != std::string::npos; };
    // These are substring tests and the first match wins, so BIGINT gives Integer and VARCHAR(40)
    // gives String. Moving a branch changes the type of a name that contains two of the words.
    if (has("BOOL")) t.type = FieldType::Boolean;
    else if (has("DATE") || has("TIMESTAMP")) t.type = FieldType::DateTime;
    else if (has("INT")) t.type = FieldType::Integer;
    else if (has("CHAR") || has("CLOB") || has("TEXT")) {
        t.type = FieldType::String;
        size_t open = d.find('(');
        if (open != std::string::npos) {
            int n = 0;
            // Parsing starts right after the parenthesis and stops at the first character that is
            // not a digit: VARCHAR(40) gives 40. A missing or non-positive number leaves the size
            // at 0.
            auto r = std::from_chars(d.data() + open + 1, d.data() + d.size(), n);
            if (r.ec == std::errc() && n > 0) t.size = n;
        }
    } else if (has("REAL") || has("FLOA") || has("DOUB") || has("NUM") || has("DEC") ||
               has("MONEY")) {
        t.type = FieldType::Float;
    } else {
        t.type = FieldType::String;  // BLOB, TIME, names SQLite does not know
    }
    return t;
}

class SqliteDriver final : public Driver {
public:
    ~SqliteDriver() override { close(); }
    Engine engine() const override { return Engine::SQLite; }

    void open(const std::string& cs, const OpenOptions& options) override {
        path_ = cs.substr(std::strlen("sqlite:"));
        if (path_.empty()) throw EDatabaseError("the connection string names no database file");
        memory_ = path_ == ":memory:";
        std::error_code ec;
        if (!options.create && !memory_ && !std::filesystem::exists(path_, ec))
            throw EDatabaseError(Failure::Unreachable, sentences::kFileUnavailable,
                                 "the database file " + path_ +
                                     " does not exist (a database file is created only on "
                                     "purpose: deskdb init or the first start)",
                                 {}, SQLITE_CANTOPEN);
        const int flags =
            SQLITE_OPEN_READWRITE | (options.create || memory_ ? SQLITE_OPEN_CREATE : 0);
        int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
            close();
            throw EDatabaseError(msg + " (" + path_ + ")", {}, code);
        }
        sqlite3_extended_result_codes(db_, 1);
        busyMs_ = options.timeout.count() > 0
                      ? static_cast<int>(std::min<long long>(options.timeout.count(), INT32_MAX))
                      : kUnboundedBusyMs;
        sqlite3_busy_timeout(db_, busyMs_);
        try {
            simple("PRAGMA journal_mode=WAL");
            simple("PRAGMA foreign_keys=ON");
            // Fails here, not at the first statement, when the file is no database.
            simple("SELECT count(*) FROM sqlite_master");
        } catch (...) {
            close();
            throw;
        }
    }

    // The lock wait of each call is what is left of its bound, in tenths of a second.
    void setDeadline(Clock::time_point deadline) override {
        int ms = kUnboundedBusyMs;
        if (deadline != Clock::time_point::max()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            const long long tenths = (left.count() + 99) / 100 * 100;
            ms = static_cast<int>(std::clamp<long long>(tenths, 1, INT32_MAX));
        }
        if (ms != busyMs_ && db_) sqlite3_busy_timeout(db_, ms);
        busyMs_ = ms;
    }

    std::optional<EDatabaseError> lostLinkRefusal() const override { return fileGone(); }

    bool linkLost(bool look) override {
        if (gone_ || !db_) return true;
        if (look && fileMoved()) gone_ = true;
        return gone_;
    }

    void close() override {
        for (auto& [text, st] : cache_) sqlite3_finalize(st);
        cached_.clear();
        cache_.clear();
        if (db_) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
    }

    // IMMEDIATE takes the write lock now (waiting up to the busy timeout)
    // instead of failing with "database is locked" at the first write.
    void begin() override {
        requireFile();
        simple("BEGIN IMMEDIATE");
    }
    // A file that went away during the transaction takes nothing of it.
    void commit() override {
        if (fileMoved()) {
            try {
                simple("ROLLBACK");
            } catch (const EDatabaseError&) {
            }
            requireFile();
        }
        simple("COMMIT");
    }
    void rollback() override { simple("ROLLBACK"); }
    bool inTransaction() const override { return db_ && sqlite3_get_autocommit(db_) == 0; }

    ResultSet query(const ParsedStatement& stmt, const std::vector<Parameter>& params) override {
        ResultSet rs;
        run(stmt.text, params, &rs);
        return rs;
    }

    int64_t execute(const ParsedStatement& stmt, const std::vector<Parameter>& params) override {
        return run(stmt.text, params, nullptr);
    }

    void callProcedure(const std::string& name, const std::vector<Parameter>&) override {
        throw EDatabaseError("SQLite has no stored procedures and no routine is registered "
                             "under the name " + name);
    }

private:
    // Finalizes the statement when the scope ends, also when fail throws. Finalizing null does
    // nothing, so run can hand the statement to the cache by nulling s.
    struct Stmt {
        sqlite3_stmt* s = nullptr;
        ~Stmt() { sqlite3_finalize(s); }
    };

    // The failure of an engine code: a lock held past the busy timeout and a
    // file moved under the program are told to the attendant.
    EDatabaseError error(const std::string& msg, int code) {
        if ((code & 0xff) == SQLITE_BUSY)
            return EDatabaseError(Failure::TimedOut, sentences::kFileBusy,
                                  msg + " (another connection held the lock for " +
                                      std::to_string(busyMs_) + " ms)",
                                  {}, code);
        if (code == SQLITE_READONLY_DBMOVED) {
            gone_ = true;
            return EDatabaseError(Failure::Unreachable, sentences::kFileGone, msg + " (" + path_ + ")",
                                  {}, code);
        }
        return EDatabaseError(msg, sqlStateOf(code), code);
    }

    [[noreturn]] void fail() { throw error(sqlite3_errmsg(db_), sqlite3_extended_errcode(db_)); }

    void simple(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            throw error(msg, sqlite3_extended_errcode(db_));
        }
    }

    // Whether the file at the path is no longer the open one (deleted, moved
    // or replaced): SQLite compares the path's inode with its own.
    bool fileMoved() {
        if (memory_ || !db_) return false;
        int moved = 0;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
            return false;
        return moved != 0;
    }

    EDatabaseError fileGone() const {
        return EDatabaseError(Failure::Unreachable, sentences::kFileGone,
                              "the database file " + path_ +
                                  " was deleted, moved or replaced while it was open",
                              {}, SQLITE_READONLY_DBMOVED);
    }

    void requireFile() {
        if (!fileMoved()) return;
        gone_ = true;
        throw fileGone();
    }

    void bind(sqlite3_stmt* s, const std::vector<Parameter>& params) {
        int count = sqlite3_bind_parameter_count(s);
        for (int i = 1; i <= count; ++i) {
            // The reported name includes its prefix character, so :id is looked up as id. A
            // placeholder with no name or no matching parameter is bound as NULL. A name used
            // twice in the SQL has one index and is bound once.
            const char* pname = sqlite3_bind_parameter_name(s, i);
            const Parameter* p = pname ? findParameter(params, pname + 1) : nullptr;
            BoundValue v = p ? bindValue(*p) : BoundValue{};
            int rc = SQLITE_OK;
            switch (v.kind) {
                case BoundValue::Null: rc = sqlite3_bind_null(s, i); break;
                case BoundValue::Text:
                case BoundValue::DateTimeText:
                    // SQLITE_TRANSIENT makes SQLite copy the bytes now; v is gone at the end of
                    // this pass, before the statement is stepped.
                    rc = sqlite3_bind_text(s, i, v.text.data(), static_cast<int>(v.text.size()),
                                           SQLITE_TRANSIENT);
                    break;
                case BoundValue::Integer: rc = sqlite3_bind_int64(s, i, v.integer); break;
                case BoundValue::Real: rc = sqlite3_bind_double(s, i, v.real); break;
            }
            if (rc != SQLITE_OK) fail();
        }
    }

    // Runs every statement of the text; the rows of the last one that has
    // columns go to out. Returns the rows changed.
    int64_t run(const std::string& text, const std::vector<Parameter>& params, ResultSet* out) {
        if (sqlite3_stmt* cached = fromCache(text)) return runPrepared(cached, params, out);
        const char* tail = text.c_str();
        const char* end = tail + text.size();
        int64_t changed = 0;
        bool firstStatement = true;
        while (tail < end) {
            Stmt st;
            const char* next = nullptr;
            if (sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &st.s, &next) !=
                SQLITE_OK)
                fail();
            tail = next;
            if (!st.s) continue;  // blank text or a comment
            if (firstStatement && onlyBlanks(tail, end)) {
                // A text of one statement is kept prepared for its next run.
                sqlite3_stmt* keep = st.s;
                st.s = nullptr;
                remember(text, keep);
                return runPrepared(keep, params, out);
            }
            firstStatement = false;
            bind(st.s, params);
            int64_t before = sqlite3_total_changes64(db_);
            int columns = sqlite3_column_count(st.s);
            if (out && columns > 0) {
                fetch(st.s, columns, *out);
            } else {
                int rc;
                while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
                }
                if (rc != SQLITE_DONE) fail();
            }
            if (sqlite3_total_changes64(db_) != before) changed += sqlite3_changes64(db_);
        }
        return changed;
    }

    // Prepared statements kept for the texts of one statement, the most
    // recently run ones; each is reset after its run, so it holds no read lock
    // while kept.
    static constexpr size_t kCacheSize = 128;
    std::list<std::pair<std::string, sqlite3_stmt*>> cache_;  // most recent first
    std::unordered_map<std::string_view, decltype(cache_)::iterator> cached_;  // by text

    static bool onlyBlanks(const char* p, const char* end) {
        for (; p < end; ++p)
            if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r' && *p != ';') return false;
        return true;
    }

    sqlite3_stmt* fromCache(const std::string& text) {
        auto it = cached_.find(text);
        if (it == cached_.end()) return nullptr;
        cache_.splice(cache_.begin(), cache_, it->second);
        return it->second->second;
    }

    void remember(const std::string& text, sqlite3_stmt* st) {
        cache_.emplace_front(text, st);
        cached_.emplace(cache_.front().first, cache_.begin());
        while (cache_.size() > kCacheSize) {
            cached_.erase(cache_.back().first);
            sqlite3_finalize(cache_.back().second);
            cache_.pop_back();
        }
    }

    int64_t runPrepared(sqlite3_stmt* st, const std::vector<Parameter>& params, ResultSet* out) {
        // Resets on every way out, including a throw from bind, fetch or fail. Clearing the
        // bindings keeps one run's values from staying in the cached statement.
        struct Reset {
            sqlite3_stmt* s;
            ~Reset() {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{st};
        bind(st, params);
        const int64_t before = sqlite3_total_changes64(db_);
        const int columns = sqlite3_column_count(st);
        if (out && columns > 0) {
            fetch(st, columns, *out);
        } else {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) fail();
        }
        return sqlite3_total_changes64(db_) != before ? sqlite3_changes64(db_) : 0;
    }

    void fetch(sqlite3_stmt* s, int /*columnsBeforeStep*/, ResultSet& out) {
        // Starts from an empty result, so in a text with several SELECTs the last one replaces the
        // rows of the earlier ones.
        out = ResultSet{};
        // The first step first: a statement kept prepared is prepared again
        // there when a table changed, and may then have other columns.
        int rc = sqlite3_step(s);
        // A re-prepared SELECT * may have gained a column, so the arrays below are sized from the
        // count after the step, not from the caller's.
        const int columns = sqlite3_column_count(s);
        std::vector<DeclType> decl(columns);
        std::vector<int> storage(columns, SQLITE_NULL);  // for expression columns
        for (int c = 0; c < columns; ++c) {
            decl[c] = fromDecl(sqlite3_column_decltype(s, c));
            const char* n = sqlite3_column_name(s, c);
            FieldDef f;
            f.name = n ? n : "";
            out.fields.push_back(f);
        }
        for (; rc == SQLITE_ROW; rc = sqlite3_step(s)) {
            Row row(columns);
            for (int c = 0; c < columns; ++c) {
                int t = sqlite3_column_type(s, c);
                switch (t) {
                    case SQLITE_NULL: row[c] = Variant::null(); break;
                    case SQLITE_INTEGER: row[c] = Variant(static_cast<int64_t>(sqlite3_column_int64(s, c))); break;
                    case SQLITE_FLOAT: row[c] = Variant(sqlite3_column_double(s, c)); break;
                    default: {
                        // The text call comes before the byte count because it may convert the
                        // value, and the count must describe the converted text. The explicit
                        // length also keeps embedded zero bytes.
                        const unsigned char* txt = sqlite3_column_text(s, c);
                        int len = sqlite3_column_bytes(s, c);
                        row[c] = Variant(std::string(reinterpret_cast<const char*>(txt), len));
                    }
                }
                if (t == SQLITE_NULL) continue;
                int& seen = storage[c];
                if (seen == SQLITE_NULL) seen = t;
                else if (seen != t) {
                    bool numbers = (seen == SQLITE_INTEGER || seen == SQLITE_FLOAT) &&
                                   (t == SQLITE_INTEGER || t == SQLITE_FLOAT);
                    // Integer and real values together widen the column to Float; any other mix
                    // makes it text. With 1, 2.5 and NULL the column is Float, as NULLs are
                    // skipped.
                    seen = numbers ? SQLITE_FLOAT : SQLITE_TEXT;
                }
            }
            out.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) fail();
        // Types are settled only after the last row, since a later value can still widen an
        // expression column. An expression column with no rows or only NULLs becomes String.
        for (int c = 0; c < columns; ++c) {
            FieldDef& f = out.fields[c];
            if (decl[c].known) {
                f.type = decl[c].type;
                f.size = decl[c].size;
            } else {
                f.type = storage[c] == SQLITE_INTEGER ? FieldType::Integer
                         : storage[c] == SQLITE_FLOAT ? FieldType::Float
                                                      : FieldType::String;
            }
            for (Row& r : out.rows) r[c] = convert(r[c], f);
        }
    }

    // SQLite lets a column hold values of other types than it declares, so each value is brought
    // to the field's type here or the whole query fails. NULL passes through unchanged.
    static Variant convert(const Variant& v, const FieldDef& f) {
        if (v.isNull()) return v;
        switch (f.type) {
            case FieldType::String:
                return v.isText() ? v : Variant(valueText(v));
            case FieldType::Integer:
                if (v.type() == VarType::Integer) return v;
                if (v.type() == VarType::Real) {
                    double d = v.asFloat();
                    // A real without a fraction becomes an integer, so 2.0 turns into 2, while 2.5
                    // is returned as it is even though the field says Integer.
                    return static_cast<double>(static_cast<int64_t>(d)) == d
                               ? Variant(static_cast<int64_t>(d))
                               : v;
                }
                break;
            case FieldType::Float:
                if (v.isNumber()) return Variant(v.asFloat());
                break;
            case FieldType::Boolean:
                // Numbers count as true unless zero; for text only true and false are accepted, in
                // any letter case.
                if (v.isNumber()) return Variant(v.asFloat() != 0);
                if (sameName(v.asString(), "true")) return Variant(true);
                if (sameName(v.asString(), "false")) return Variant(false);
                break;
            case FieldType::DateTime:
                if (v.isText()) {
                    try {
                        // Text that does not parse falls through to the error below, which names
                        // the column; a number in a date column ends there too.
                        return Variant(DateTime::fromIso(v.asString()));
                    } catch (const std::exception&) {
                    }
                }
                break;
        }
        throw EDatabaseError("column " + f.name + " holds " + v.describe() + ", which is not a " +
                             fieldTypeName(f.type) + " value");
    }

    sqlite3* db_ = nullptr;
    std::string path_;
    bool memory_ = false;
    bool gone_ = false;
    int busyMs_ = kUnboundedBusyMs;
};

}  // namespace

std::unique_ptr<Driver> makeSqliteDriver() { return std::make_unique<SqliteDriver>(); }

}  // namespace platform::db
