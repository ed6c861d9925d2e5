// Consumer identification by telephone, as the desk runs it (the branch's
// whole active consumer list opened with GetTodosCons, then narrowed by the
// in-memory telephone filter) beside the fastest direct way (one indexed
// query by the three telephone columns, a prepared one on PostgreSQL), on SQLite and, when
// DESK_BENCH_PG_URL names a server, on PostgreSQL, at 10,000, 100,000 and
// 1,000,000 consumers of the synthetic branch.
//
// Databases are made once and kept: SQLite in /tmp/desk-bench-<n>.db,
// PostgreSQL in the schema desk_bench_<n> of the given database. Set
// DESK_BENCH_SIZES (e.g. "10000,100000") to run fewer sizes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "schema/demo.h"
#include "schema/schema.h"
#include "service/exports.h"
#include "service/rdmvendas.h"

namespace {

using platform::db::Connection;
using platform::db::Engine;
using platform::db::Parameter;
using platform::db::Query;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::vector<int64_t> sizes() {
    std::vector<int64_t> out;
    std::stringstream in(env("DESK_BENCH_SIZES").empty() ? "10000,100000,1000000"
                                                         : env("DESK_BENCH_SIZES"));
    for (std::string s; std::getline(in, s, ',');)
        if (!s.empty()) out.push_back(std::stoll(s));
    return out;
}

// The connection string of the benchmark database of n consumers, made when missing.
std::string database(Engine engine, int64_t n) {
    std::string url;
    if (engine == Engine::SQLite) {
        url = "sqlite:/tmp/desk-bench-" + std::to_string(n) + ".db";
    } else {
        const std::string server = env("DESK_BENCH_PG_URL");
        const std::string schemaName = "desk_bench_" + std::to_string(n);
        Connection admin;
        admin.connectionString = server;
        admin.open();
        admin.execute("CREATE SCHEMA IF NOT EXISTS " + schemaName);
        url = server + (server.find('?') == std::string::npos ? "?" : "&") +
              "options=-csearch_path%3D" + schemaName;
    }
    Connection c;
    c.connectionString = url;
    c.createIfMissing = true;  // a missing database is generated here
    c.timeout = {};            // loads and index builds take longer than a till's call
    c.open();
    bool ready = false;
    if (!schema::existingTables(c).empty()) {
        auto r = c.query(std::string("SELECT COUNT(*) FROM CONSUMIDOR WHERE CDCLIENTE = '9000'"));
        ready = !r.rows.empty() && r.rows[0][0].asInteger() == n;
        if (!ready) schema::createSchema(c, true);
    }
    if (!ready) {
        std::cerr << "creating " << platform::db::redactConnectionString(url) << " with " << n
                  << " consumers...\n";
        schema::synth(c, n, 0);
    }
    return url;
}

// A telephone of an active consumer half-way through the branch.
std::string telefone(int64_t n) {
    int64_t i = n / 2 + 1;
    if (i % 50 == 0) ++i;
    return "11" + std::to_string(20'000'000 + i);
}

// The data service on the benchmark database.
struct Servico {
    explicit Servico(const std::string& url) {
        ::setenv("DESK_DB_URL", url.c_str(), 1);
        rdmVendas = new TrdmVendas();
        rdmVendas->MtsDataModuleActivate();
    }
    ~Servico() {
        delete rdmVendas;
        rdmVendas = nullptr;
    }
};

void desk(benchmark::State& state, std::string url, int64_t n) {
    Servico servico(url);
    const std::string t = telefone(n);
    for (auto _ : state) {
        Query* q = GetTodosCons(schema::kSynthFilial, "T", "T");
        q->setFiltered(false);
        q->setFilter("NRTELECONS    = '" + t + "' OR NRTELE2CONS   = '" + t +
                     "' OR NRCELULARCONS = '" + t + "'");
        q->setFiltered(true);
        if (q->recordCount() != 1) state.SkipWithError("the consumer was not found");
        benchmark::DoNotOptimize(q->fieldByName("NMCONSUMIDOR").asString());
    }
    state.counters["consumers"] = static_cast<double>(n);
}

void direct(benchmark::State& state, std::string url, int64_t n) {
    Servico servico(url);
    const std::string t = telefone(n);
    // The consumer list's own statement, driven by the consumers that the
    // three telephone indexes find.
    std::string sql = rdmVendas->adqTodosCons.sql();
    const std::string from = " FROM CONSUMIDOR C";
    sql.replace(sql.find(from), from.size(),
                " FROM (SELECT CDCLIENTE, CDCONSUMIDOR FROM CONSUMIDOR WHERE NRTELECONS = :P_TELEFONE"
                " UNION SELECT CDCLIENTE, CDCONSUMIDOR FROM CONSUMIDOR WHERE NRTELE2CONS = :P_TELEFONE"
                " UNION SELECT CDCLIENTE, CDCONSUMIDOR FROM CONSUMIDOR"
                " WHERE NRCELULARCONS = :P_TELEFONE) X"
                " JOIN CONSUMIDOR C ON C.CDCLIENTE = X.CDCLIENTE AND C.CDCONSUMIDOR = X.CDCONSUMIDOR");
    Connection& c = rdmVendas->adcVendas;
    if (c.engine() == Engine::PostgreSQL) {
        // Planning this join costs the server more than running it: the
        // fastest way keeps one plan, as a prepared statement.
        auto fixo = [&sql](const std::string& nome, const std::string& valor) {
            for (size_t at; (at = sql.find(nome)) != std::string::npos;)
                sql.replace(at, nome.size(), valor);
        };
        fixo(":P_CDFILIAL", std::string("'") + schema::kSynthFilial + "'");
        fixo(":P_CDCONSUMIDOR", "'T'");
        fixo(":P_CDCLIENTE", "'T'");
        fixo(":P_TELEFONE", "$1");
        c.execute("PREPARE desk_identifica(VARCHAR) AS " + sql);
        for (auto _ : state) {
            platform::db::ResultSet rs = c.query("EXECUTE desk_identifica('" + t + "')");
            if (rs.rows.size() != 1) state.SkipWithError("the consumer was not found");
            benchmark::DoNotOptimize(rs.rows[0][2].asString());
        }
        state.counters["consumers"] = static_cast<double>(n);
        return;
    }
    const platform::db::ParsedStatement stmt = platform::db::parseStatement(sql);
    std::vector<Parameter> params(4);
    params[0].name = "P_CDFILIAL";
    params[0].setAsString(schema::kSynthFilial);
    params[1].name = "P_CDCONSUMIDOR";
    params[1].setAsString("T");
    params[2].name = "P_CDCLIENTE";
    params[2].setAsString("T");
    params[3].name = "P_TELEFONE";
    params[3].setAsString(t);
    for (auto _ : state) {
        platform::db::ResultSet rs = c.query(stmt, params);
        if (rs.rows.size() != 1) state.SkipWithError("the consumer was not found");
        benchmark::DoNotOptimize(rs.rows[0][2].asString());
    }
    state.counters["consumers"] = static_cast<double>(n);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<Engine> engines{Engine::SQLite};
    if (!env("DESK_BENCH_PG_URL").empty()) engines.push_back(Engine::PostgreSQL);
    else std::cerr << "DESK_BENCH_PG_URL is not set: PostgreSQL is left out\n";
    for (Engine e : engines) {
        for (int64_t n : sizes()) {
            const std::string url = database(e, n);
            const std::string tag = std::string(e == Engine::SQLite ? "SQLite" : "PostgreSQL") +
                                    "/" + std::to_string(n);
            auto* b = benchmark::RegisterBenchmark(("Identify/Desk/" + tag).c_str(), desk, url, n);
            b->Unit(benchmark::kMillisecond)->UseRealTime();
            if (n >= 100000) b->Iterations(n >= 1000000 ? 3 : 10);
            benchmark::RegisterBenchmark(("Identify/Direct/" + tag).c_str(), direct, url, n)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
