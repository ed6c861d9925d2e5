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
        for (auto& [name, s] : lites_) sqlite3_finalize(s.stmt);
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
    // are the values of later runs.
    void prepare(const std::string& name, const std::string& sql, const std::vector<std::string>& names) {
        if (pg_) {
            std::vector<platform::db::Parameter> params;
            for (const std::string& n : names) params.push_back(platform::db::Parameter::text(n, ""));
            const auto parsed = platform::db::parseStatement(sql);
            const platform::db::PostgresStatement st = platform::db::postgresStatement(parsed, params, true);
            PGresult* r = PQprepare(pg_, name.c_str(), st.text.c_str(), 0, nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            const std::string err = ok ? "" : PQresultErrorMessage(r);
            PQclear(r);
            if (!ok) throw std::runtime_error("prepare " + name + ": " + err);
            // The server numbers the parameters by first appearance in the text.
            std::vector<int> order;
            for (const std::string& n : parsed.names)
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == n) order.push_back(static_cast<int>(i));
            pgs_[name] = order;
            return;
        }
        Lite s;
        if (sqlite3_prepare_v2(lite_, sql.c_str(), -1, &s.stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error("prepare " + name + ": " + sqlite3_errmsg(lite_));
        for (const std::string& n : names) s.index.push_back(sqlite3_bind_parameter_index(s.stmt, (":" + n).c_str()));
        lites_[name] = s;
    }

    // Runs a prepared statement with these values (nullopt: null); the rows it
    // gave, every column read.
    using Values = std::vector<std::optional<std::string>>;
    using Rows = std::vector<std::vector<std::string>>;
    // With `out`, the rows are also kept there as texts, with `columns` their names.
    int run(const std::string& name, const Values& values, Rows* out = nullptr,
            std::vector<std::string>* columns = nullptr) {
        if (out) out->clear();
        if (columns) columns->clear();
        if (pg_) {
            const std::vector<int>& order = pgs_.at(name);
            std::vector<const char*> v;
            for (int i : order) {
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
            first_.clear();
            for (int c = 0; rows > 0 && c < PQnfields(r); ++c) first_[upper(PQfname(r, c))] = PQgetvalue(r, 0, c);
            for (int c = 0; columns && c < PQnfields(r); ++c) columns->push_back(upper(PQfname(r, c)));
            for (int row = 0; row < rows; ++row) {
                if (out) out->emplace_back();
                for (int c = 0; c < PQnfields(r); ++c) {
                    sink_ += PQgetlength(r, row, c);
                    if (out) out->back().emplace_back(PQgetvalue(r, row, c), PQgetlength(r, row, c));
                }
            }
            PQclear(r);
            return rows;
        }
        Lite& s = lites_.at(name);
        sqlite3_reset(s.stmt);
        for (size_t i = 0; i < s.index.size(); ++i) {
            if (s.index[i] <= 0) continue;
            if (!values[i]) sqlite3_bind_null(s.stmt, s.index[i]);
            else sqlite3_bind_text(s.stmt, s.index[i], values[i]->c_str(), static_cast<int>(values[i]->size()),
                                   SQLITE_TRANSIENT);
        }
        int rows = 0, rc;
        first_.clear();
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            if (rows++ == 0)
                for (int c = 0; c < sqlite3_column_count(s.stmt); ++c) {
                    const unsigned char* t = sqlite3_column_text(s.stmt, c);
                    first_[upper(sqlite3_column_name(s.stmt, c))] = t ? reinterpret_cast<const char*>(t) : "";
                    if (columns && rows == 1) columns->push_back(upper(sqlite3_column_name(s.stmt, c)));
                }
            if (out) out->emplace_back();
            for (int c = 0; c < sqlite3_column_count(s.stmt); ++c) {
                const unsigned char* t = sqlite3_column_text(s.stmt, c);
                if (t) sink_ += sqlite3_column_bytes(s.stmt, c);
                if (out) out->back().emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
        }
        if (rc != SQLITE_DONE) throw std::runtime_error(name + ": " + sqlite3_errmsg(lite_));
        return rows;
    }

    // A column of the first row of the last run (empty when there was none).
    std::string first(const std::string& column) const {
        auto it = first_.find(column);
        return it == first_.end() ? std::string() : it->second;
    }

private:
    static std::string upper(std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    struct Lite {
        sqlite3_stmt* stmt = nullptr;
        std::vector<int> index;  // of each value, 0 when the text lacks it
    };
    sqlite3* lite_ = nullptr;
    PGconn* pg_ = nullptr;
    std::map<std::string, Lite> lites_;
    std::map<std::string, std::vector<int>> pgs_;
    std::map<std::string, std::string> first_;
    long sink_ = 0;  // what was read, so that reading is not optimised away
};

}  // namespace bench
