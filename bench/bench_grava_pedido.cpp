// Recording orders: setGravaPedido against the same two inserts written
// directly, on SQLite and on PostgreSQL, by one till and by eight tills at once
// (eight processes, each with its own connection) on PostgreSQL.
//
// PostgreSQL runs need DESK_TEST_PG_URL (scripts/pg-test-server.sh start DIR);
// without it those benchmarks are skipped.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/datapacket.h"
#include "platform/db/database.h"
#include "schema/schema.h"
#include "service/exports.h"
#include "service/rdmvendas.h"

namespace {

using platform::DataPacket;
using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::Engine;
using platform::db::Parameter;
using platform::db::Transaction;

constexpr int kCaixas = 8;
constexpr int kPedidosPorCaixa = 50;

DataPacket endereco() {
    std::vector<platform::FieldDef> fields;
    for (const char* n : {"CDPAIS", "SGESTADO", "CDMUNICIPIO", "NRCEPCONSCOMAND", "CDBAIRRO", "DSENDECONS",
                          "DSCOMPLENDECONS", "DSREFENDECONS", "NRENDECONS"})
        fields.push_back(platform::FieldDef{n, platform::FieldType::String, 0, {}, true});
    return DataPacket(fields, {{Variant("1058"), Variant("SP"), Variant("0001"), Variant("01001000"), Variant("0001"),
                                Variant("Rua das Flores"), Variant("Apto 3"), Variant("Perto da praça"),
                                Variant("120")}});
}

// What the run made, removed when it ends.
struct Limpeza {
    std::filesystem::path pasta;
    std::string adminUrl, esquema;
    ~Limpeza() {
        std::error_code ignorado;
        if (!pasta.empty()) std::filesystem::remove_all(pasta, ignorado);
        if (esquema.empty()) return;
        try {
            Connection admin;
            admin.connectionString = adminUrl;
            admin.open();
            admin.execute("DROP SCHEMA IF EXISTS " + esquema + " CASCADE");
        } catch (const std::exception&) {
        }
    }
};
Limpeza limpeza;

// A database of its own for each engine, with the desk's tables, made once.
std::string bancoDe(Engine engine) {
    static std::string sqlite, postgresql;
    std::string& cs = engine == Engine::SQLite ? sqlite : postgresql;
    if (!cs.empty()) return cs;
    if (engine == Engine::SQLite) {
        const auto dir = std::filesystem::temp_directory_path() / ("bench-grava-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        limpeza.pasta = dir;
        cs = "sqlite:" + (dir / "bench.db").string();
    } else {
        const char* url = std::getenv("DESK_TEST_PG_URL");
        if (!url || !*url) return {};
        const std::string esquema = "bench_grava_" + std::to_string(::getpid());
        Connection admin;
        admin.connectionString = url;
        admin.open();
        admin.execute("DROP SCHEMA IF EXISTS " + esquema + " CASCADE");
        admin.execute("CREATE SCHEMA " + esquema);
        limpeza.adminUrl = url;
        limpeza.esquema = esquema;
        const std::string base(url);
        cs = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + esquema;
    }
    Connection db;
    db.connectionString = cs;
    db.createIfMissing = true;
    db.open();
    schema::createSchema(db, true);
    return cs;
}

void abreServico(const std::string& cs) {
    ::setenv("DESK_DB_URL", cs.c_str(), 1);
    rdmVendas = new TrdmVendas();
    rdmVendas->adcVendas.connectionString = cs;
    rdmVendas->MtsDataModuleActivate();
}

void fechaServico() {
    delete rdmVendas;
    rdmVendas = nullptr;
}

bool grava(const Variant& end) {
    const Variant r = setGravaPedido("S", "0001", "01", "C1", "K1", "OPER", Variant(), end, Variant(), "001",
                                     "DLV_QOR", "N", 4.0, "N", "D", "");
    return r.isPacket();
}

// The fastest direct way: the two inserts, parsed once, in one transaction.
class InsercaoDireta {
public:
    InsercaoDireta(const std::string& cs, int64_t primeiro) : numero_(primeiro) {
        db_.connectionString = cs;
        db_.open();
    }
    void grava() {
        const std::string nr = std::to_string(numero_++);
        const std::string venda = std::string(10 - nr.size(), '0') + nr;
        Transaction tx(db_);
        db_.execute(head_, {Parameter::text("P_NRVENDAREST", venda),
                            Parameter::dateTime("P_DTHRABERMESA", DateTime::now())});
        db_.execute(tab_, {Parameter::text("P_NRVENDAREST", venda),
                           Parameter::text("P_NRCOMANDA", venda),
                           Parameter::text("P_DSCOMANDA", "DLV_" + venda)});
        tx.commit();
    }

private:
    Connection db_;
    int64_t numero_;
    const platform::db::ParsedStatement head_ = platform::db::parseStatement(
        "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, DTHRABERMESA, CDOPERADOR, CDCLIENTE, CDCONSUMIDOR,"
        " NRPESMESAVEN) VALUES ('0002', :P_NRVENDAREST, '01', :P_DTHRABERMESA, 'OPER', 'C1', 'K1', '001')");
    const platform::db::ParsedStatement tab_ = platform::db::parseStatement(
        "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA, VRACRCOMANDA,"
        " CDPAIS, SGESTADO, CDMUNICIPIO, NRCEPCONSCOMAND, CDBAIRRO, DSENDECONSCOMAN, DSCOMPLENDCOCOM,"
        " DSREFENDCONSCOM, NRENDECONSCOMAN, IDORGCMDVENDA, IDRETBALLOJA, IDORIGEMPEDQOR, IDIMPCUPEXP,"
        " DTHRAGENDADA, IDSINCAGENDA) VALUES ('0002', :P_NRVENDAREST, :P_NRCOMANDA, '01', :P_DSCOMANDA, '1', 4,"
        " '1058', 'SP', '0001', '01001000', '0001', 'Rua das Flores', 'Apto 3', 'Perto da praça', '120', 'DLV_QOR',"
        " 'N', 'S', '0', NULL, 'S')");
};

int64_t proximoDireto() {
    static int64_t n = 1;
    const int64_t primeiro = n;
    n += 10000000;
    return primeiro;
}

void BM_GravaPedido(benchmark::State& state, Engine engine) {
    const std::string cs = bancoDe(engine);
    if (cs.empty()) return state.SkipWithError("DESK_TEST_PG_URL is not set");
    abreServico(cs);
    const Variant end(endereco());
    for (auto _ : state)
        if (!grava(end)) state.SkipWithError("setGravaPedido failed");
    fechaServico();
    state.SetItemsProcessed(state.iterations());
}

void BM_InsercoesDiretas(benchmark::State& state, Engine engine) {
    const std::string cs = bancoDe(engine);
    if (cs.empty()) return state.SkipWithError("DESK_TEST_PG_URL is not set");
    InsercaoDireta direta(cs, proximoDireto());
    for (auto _ : state) direta.grava();
    state.SetItemsProcessed(state.iterations());
}

// Runs `trabalho` in kCaixas processes at once and gives the wall time.
template <class F>
double emOitoCaixas(F trabalho) {
    const auto inicio = std::chrono::steady_clock::now();
    std::vector<pid_t> filhos;
    for (int i = 0; i < kCaixas; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child never touches the parent's connections; it leaves with _exit.
            int rc = 0;
            try {
                rc = trabalho(i) ? 0 : 1;
            } catch (const std::exception&) {
                rc = 2;
            }
            ::_exit(rc);
        }
        filhos.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : filhos) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ok) throw std::runtime_error("a till failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void BM_GravaPedidoOitoCaixas(benchmark::State& state) {
    const std::string cs = bancoDe(Engine::PostgreSQL);
    if (cs.empty()) return state.SkipWithError("DESK_TEST_PG_URL is not set");
    for (auto _ : state) {
        try {
            state.SetIterationTime(emOitoCaixas([&](int) {
                rdmVendas = nullptr;
                abreServico(cs);
                const Variant end(endereco());
                for (int n = 0; n < kPedidosPorCaixa; ++n)
                    if (!grava(end)) return false;
                return true;
            }));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCaixas * kPedidosPorCaixa);
}

void BM_InsercoesDiretasOitoCaixas(benchmark::State& state) {
    const std::string cs = bancoDe(Engine::PostgreSQL);
    if (cs.empty()) return state.SkipWithError("DESK_TEST_PG_URL is not set");
    for (auto _ : state) {
        std::vector<int64_t> primeiros;
        for (int i = 0; i < kCaixas; ++i) primeiros.push_back(proximoDireto());
        try {
            state.SetIterationTime(emOitoCaixas([&](int i) {
                InsercaoDireta direta(cs, primeiros[i]);
                for (int n = 0; n < kPedidosPorCaixa; ++n) direta.grava();
                return true;
            }));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCaixas * kPedidosPorCaixa);
}

BENCHMARK_CAPTURE(BM_GravaPedido, SQLite, Engine::SQLite)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InsercoesDiretas, SQLite, Engine::SQLite)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GravaPedido, PostgreSQL, Engine::PostgreSQL)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InsercoesDiretas, PostgreSQL, Engine::PostgreSQL)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GravaPedidoOitoCaixas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InsercoesDiretasOitoCaixas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
