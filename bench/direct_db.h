#pragma once
// The fastest direct way to run a statement again and again: prepared once on
// its own connection with the engine's own client library (on PostgreSQL, on
// the server), then run with text values. Statement texts are written with
// ":P_NAME" parameters, as the data service writes them.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace bench {

class DirectDb {
public:
    explicit DirectDb(const std::string& url) {
        if (url.rfind("sqlite:", 0) == 0) {
            if (sqlite3_open(url.substr(7).c_str(), &lite_) != SQLITE_OK)
                throw std::runtime_error("sqlite: cannot open " + url);
            sqlite3_busy_timeout(lite_, 10000);
            exec("PRAGMA foreign_keys=ON");
        } else {
            pg_ = PQconnectdb(url.c_str());
            if (PQstatus(pg_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(pg_));
        }
    }
    ~DirectDb() {
        for (auto& [name, s] : statements_)
            if (s.lite) sqlite3_finalize(s.lite);
        if (lite_) sqlite3_close(lite_);
        if (pg_) PQfinish(pg_);
    }
    DirectDb(const DirectDb&) = delete;
    DirectDb& operator=(const DirectDb&) = delete;

    bool postgres() const { return pg_ != nullptr; }

    // A statement without parameters, run once (BEGIN, COMMIT, settings).
    void exec(const std::string& sql) {
        if (pg_) {
            PGresult* r = PQexec(pg_, sql.c_str());
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            const std::string err = ok ? "" : PQresultErrorMessage(r);
            PQclear(r);
            if (!ok) throw std::runtime_error(sql + ": " + err);
        } else if (sqlite3_exec(lite_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(lite_));
        }
    }

    // Prepares `sql` under `name`; its parameters, in the order of `names`,
    // are the values of later runs. The names of its columns are worked out
    // here, once.
    void prepare(const std::string& name, const std::string& sql, const std::vector<std::string>& names) {
        Statement s;
        if (pg_) {
            std::vector<platform::db::Parameter> params;
            for (const std::string& n : names) params.push_back(platform::db::Parameter::text(n, ""));
            const auto parsed = platform::db::parseStatement(sql);
            const platform::db::PostgresStatement st = platform::db::postgresStatement(parsed, params, true);
            PGresult* p = PQprepare(pg_, name.c_str(), st.text.c_str(), 0, nullptr);
            PQclear(check(p, PGRES_COMMAND_OK, "prepare " + name));
            // The server numbers the parameters by first appearance in the text.
            for (const std::string& n : parsed.names)
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == n) s.order.push_back(static_cast<int>(i));
            PGresult* d =
                check(PQdescribePrepared(pg_, name.c_str()), PGRES_COMMAND_OK, "describe " + name);
            for (int c = 0; c < PQnfields(d); ++c) s.columns.push_back(upper(PQfname(d, c)));
            PQclear(d);
        } else {
            if (sqlite3_prepare_v2(lite_, sql.c_str(), -1, &s.lite, nullptr) != SQLITE_OK)
                throw std::runtime_error("prepare " + name + ": " + sqlite3_errmsg(lite_));
            for (const std::string& n : names)
                s.index.push_back(sqlite3_bind_parameter_index(s.lite, (":" + n).c_str()));
            for (int c = 0; c < sqlite3_column_count(s.lite); ++c)
                s.columns.push_back(upper(sqlite3_column_name(s.lite, c)));
        }
        statements_[name] = std::move(s);
    }

    // Runs a prepared statement with these values (nullopt: null); the rows it
    // gave, every column read.
    using Values = std::vector<std::optional<std::string>>;
    using Rows = std::vector<std::vector<std::string>>;
    // With `out`, the rows are also kept there as texts, in the order of columns(name).
    int run(const std::string& name, const Values& values, Rows* out = nullptr) {
        if (out) out->clear();
        firstRow_.clear();
        const Statement& s = statements_.at(name);
        last_ = &s;
        if (pg_) {
            std::vector<const char*> v;
            for (int i : s.order) {
                const auto& value = values[static_cast<size_t>(i)];
                v.push_back(value ? value->c_str() : nullptr);
            }
            PGresult* r = PQexecPrepared(pg_, name.c_str(), static_cast<int>(v.size()), v.data(), nullptr,
                                         nullptr, 0);
            const ExecStatusType st = PQresultStatus(r);
            if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
                const std::string err = PQresultErrorMessage(r);
                PQclear(r);
                throw std::runtime_error(name + ": " + err);
            }
            const int rows = PQntuples(r);
            for (int row = 0; row < rows; ++row) {
                if (out) out->emplace_back();
                for (int c = 0; c < PQnfields(r); ++c) {
                    sink_ += PQgetlength(r, row, c);
                    if (row == 0) firstRow_.emplace_back(PQgetvalue(r, row, c));
                    if (out) out->back().emplace_back(PQgetvalue(r, row, c), PQgetlength(r, row, c));
                }
            }
            PQclear(r);
            return rows;
        }
        sqlite3_stmt* stmt = s.lite;
        sqlite3_reset(stmt);
        for (size_t i = 0; i < s.index.size(); ++i) {
            if (s.index[i] <= 0) continue;
            if (!values[i]) sqlite3_bind_null(stmt, s.index[i]);
            else sqlite3_bind_text(stmt, s.index[i], values[i]->c_str(), static_cast<int>(values[i]->size()),
                                   SQLITE_TRANSIENT);
        }
        int rows = 0, rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (out) out->emplace_back();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char* t = sqlite3_column_text(stmt, c);
                if (t) sink_ += sqlite3_column_bytes(stmt, c);
                const char* text = t ? reinterpret_cast<const char*>(t) : "";
                if (rows == 0) firstRow_.emplace_back(text);
                if (out) out->back().emplace_back(text);
            }
            ++rows;
        }
        if (rc != SQLITE_DONE) throw std::runtime_error(name + ": " + sqlite3_errmsg(lite_));
        return rows;
    }

    // The names of a prepared statement's columns, upper case, whether a run
    // gives rows or none.
    const std::vector<std::string>& columns(const std::string& name) const {
        return statements_.at(name).columns;
    }

    // A column of the first row of the last run (empty when there was none);
    // of two columns of one name, the last.
    std::string first(const std::string& column) const {
        if (!last_ || firstRow_.empty()) return {};
        for (size_t c = last_->columns.size(); c-- > 0;)
            if (last_->columns[c] == column) return c < firstRow_.size() ? firstRow_[c] : "";
        return {};
    }

private:
    static std::string upper(std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    // The result of a call, freed and thrown when it is not `ok`.
    static PGresult* check(PGresult* r, ExecStatusType ok, const std::string& what) {
        if (PQresultStatus(r) == ok) return r;
        const std::string err = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(what + ": " + err);
    }
    struct Statement {
        sqlite3_stmt* lite = nullptr;
        std::vector<int> index;         // SQLite: of each value, 0 when the text lacks it
        std::vector<int> order;         // PostgreSQL: the value of each $n
        std::vector<std::string> columns;
    };
    sqlite3* lite_ = nullptr;
    PGconn* pg_ = nullptr;
    std::map<std::string, Statement> statements_;
    const Statement* last_ = nullptr;
    std::vector<std::string> firstRow_;  // of the last run, in its statement's columns
    long sink_ = 0;  // what was read, so that reading is not optimised away
};

}  // namespace bench
