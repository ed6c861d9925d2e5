// Recording orders: setGravaPedido against the same two inserts written
// directly (prepared once, on the server for PostgreSQL), on SQLite and on
// PostgreSQL; on PostgreSQL also eight tills at once (eight processes, each
// with its own connection): through setGravaPedido on one branch, and the
// direct inserts of eight tills into eight branches of their own (what the
// machine allows eight writers at most). The eight tills of one branch record
// 100,000 orders in all and the run checks that no number was handed out twice
// and that each till's numbers rise.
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

#include "direct_db.h"
#include "host/proxcodigo.h"
#include "platform/data/datapacket.h"
#include "platform/db/database.h"
#include "schema/schema.h"
#include "service/exports.h"
#include "service/rdmvendas.h"
#include "service/statements.h"
#include "support/order_packets.h"

namespace {

using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::Engine;

constexpr int kCaixas = 8;
constexpr int kPedidosPorCaixa = 100000 / kCaixas;

// What the run made, removed when it ends.
struct Limpeza {
    // Empty until bancoDe has made the SQLite folder; the destructor takes empty as nothing to
    // remove.
    std::filesystem::path pasta;
    std::string adminUrl, esquema;
    // Runs at static destruction. The error_code overload and the catch keep failures inside,
    // since an exception leaving a destructor ends the program. Forked tills leave with _exit and
    // so skip it; otherwise the first to finish would drop the schema the others are still using.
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
    // Overwrites the global without deleting it, so the caller must have closed the previous
    // service or have set the pointer to null. The address is in the environment before
    // construction and on the connection before activation.
    rdmVendas = new TrdmVendas();
    rdmVendas->adcVendas.connectionString = cs;
    rdmVendas->MtsDataModuleActivate();
}

void fechaServico() {
    delete rdmVendas;
    rdmVendas = nullptr;
}

// One order of branch 0001 through the data service: the packet of its numbers.
Variant grava(const Variant& end) {
    return setGravaPedido("S", "0001", "01", "C1", "K1", "OPER", Variant(), end, Variant(), "001",
                          "DLV_QOR", "N", 4.0, "N", "D", "");
}

// A registered statement text of the data service for the engine.
std::string textoDe(const std::string& nome, Engine engine) {
    for (const service::StatementText& t : service::registeredStatements())
        if (t.statement == nome) return t.textFor(engine);
    throw std::logic_error("no statement " + nome);
}

// The fastest direct way: the data service's own two inserts, prepared once
// on a connection of their own, in one transaction with the values grava()
// gives them; numbers from a local counter.
class InsercaoDireta {
public:
    InsercaoDireta(const std::string& cs, std::string filial, int64_t primeiro)
        : db_(cs), filial_(std::move(filial)), numero_(primeiro) {
        const Engine e = db_.postgres() ? Engine::PostgreSQL : Engine::SQLite;
        db_.prepare("head", textoDe("acmVendaRest", e),
                    {"P_CDFILIAL", "P_NRVENDAREST", "P_CDLOJA", "P_DTHRABERMESA", "P_CDOPERADOR", "P_CDCLIENTE",
                     "P_CDCONSUMIDOR"});
        db_.prepare("tab", textoDe("acmAbreComanda", e),
                    {"P_CDFILIAL", "P_NRVENDAREST", "P_NRCOMANDA", "P_CDLOJA", "P_DSCOMANDA", "P_IDSTCOMANDA",
                     "P_VRACRCOMANDA", "P_CDPAIS", "P_SGESTADO", "P_CDMUNICIPIO", "P_NRCEPCONSCOMAND", "P_CDBAIRRO",
                     "P_DSENDECONSCOMAN", "P_DSCOMPLENDCOCOM", "P_DSREFENDCONSCOM", "P_NRENDECONSCOMAN",
                     "P_IDORGCMDVENDA", "P_IDRETBALLOJA", "P_IDIMPCUPEXP", "P_DTHRAGENDADA", "P_IDSINCAGENDA"});
    }
    void grava() {
        const std::string nr = std::to_string(numero_++);
        const std::string venda = std::string(10 - nr.size(), '0') + nr;
        const std::string agora = DateTime::now().toIso();
        db_.exec("BEGIN");
        db_.run("head", {filial_, venda, "01", agora, "OPER", "C1", "K1"});
        db_.run("tab", {filial_, venda, venda, "01", "DLV_" + venda, "1", "4", "1058", "SP", "0001", "01001000",
                        "0001", "Rua das Flores", "Apto 3", "Perto da praça", "120", "DLV_QOR", "N", "0",
                        std::nullopt, "S"});
        db_.exec("COMMIT");
    }

private:
    bench::DirectDb db_;
    std::string filial_;
    int64_t numero_;
};

// Hands out starting numbers ten million apart: 1, 10000001, 20000001. Since the tables are kept
// between calls, starting again from 1 would repeat numbers already written.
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
    const Variant end(test_support::orderAddress());
    for (auto _ : state)
        if (!grava(end).isPacket()) state.SkipWithError("setGravaPedido failed");
    fechaServico();
    state.SetItemsProcessed(state.iterations());
}

void BM_InsercoesDiretas(benchmark::State& state, Engine engine) {
    const std::string cs = bancoDe(engine);
    if (cs.empty()) return state.SkipWithError("DESK_TEST_PG_URL is not set");
    InsercaoDireta direta(cs, "0002", proximoDireto());
    for (auto _ : state) direta.grava();
    state.SetItemsProcessed(state.iterations());
}

// What setGravaPedido costs on PostgreSQL once the driver prepares its
// statements (not on this branch yet): its own one-statement recording,
// prepared on the server, with the numbers of the blocks a till reserves.
void BM_GravaPedidoPreparado(benchmark::State& state) {
    const std::string cs = bancoDe(Engine::PostgreSQL);
    if (cs.empty()) return state.SkipWithError("DESK_TEST_PG_URL is not set");
    Connection numeros;
    numeros.connectionString = cs;
    numeros.open();
    host::ReservedNumbers reservados;
    bench::DirectDb db(cs);
    db.prepare("grava", textoDe("acmGravaPedido", Engine::PostgreSQL),
               {"P_CDFILIAL", "P_NRVENDAREST", "P_CDLOJA", "P_DTHRABERMESA", "P_CDOPERADOR", "P_CDCLIENTE",
                "P_CDCONSUMIDOR", "P_NRCOMANDA", "P_DSCOMANDA", "P_IDSTCOMANDA", "P_VRACRCOMANDA", "P_CDPAIS",
                "P_SGESTADO", "P_CDMUNICIPIO", "P_NRCEPCONSCOMAND", "P_CDBAIRRO", "P_DSENDECONSCOMAN",
                "P_DSCOMPLENDCOCOM", "P_DSREFENDCONSCOM", "P_NRENDECONSCOMAN", "P_IDORGCMDVENDA", "P_IDRETBALLOJA",
                "P_DTHRAGENDADA", "P_IDSINCAGENDA"});
    for (auto _ : state) {
        const std::string venda = reservados.next(numeros, host::TdtmQorProxCodigo::kVendaRest, "0004");
        const std::string comanda = reservados.next(numeros, host::TdtmQorProxCodigo::kComandaVen, "0004");
        db.run("grava", {"0004", venda, "01", DateTime::now().toIso(), "OPER", "C1", "K1", comanda, "DLV_" + comanda,
                         "1", "4", "1058", "SP", "0001", "01001000", "0001", "Rua das Flores", "Apto 3",
                         "Perto da praça", "120", "DLV_QOR", "N", std::nullopt, "S"});
    }
    state.SetItemsProcessed(state.iterations());
}

// One number drawn by a statement of its own that commits at once: what each
// order would pay for each of its numbers without the blocks a till reserves.
void BM_SorteioNumero(benchmark::State& state) {
    const std::string cs = bancoDe(Engine::PostgreSQL);
    if (cs.empty()) return state.SkipWithError("DESK_TEST_PG_URL is not set");
    abreServico(cs);
    host::TdtmQorProxCodigo numeracao(rdmVendas->adcVendas);
    for (auto _ : state) benchmark::DoNotOptimize(numeracao.PrxVendaRest("0003"));
    fechaServico();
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
                rc = trabalho(i);
            } catch (const std::exception&) {
                rc = 2;
            }
            ::_exit(rc);
        }
        filhos.push_back(pid);
    }
    int falhas = 0, foraDeOrdem = 0;
    for (pid_t pid : filhos) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
        if (rc == 3) ++foraDeOrdem;
        else if (rc != 0) ++falhas;
    }
    if (falhas) throw std::runtime_error(std::to_string(falhas) + " tills failed");
    if (foraDeOrdem) throw std::runtime_error(std::to_string(foraDeOrdem) + " tills got numbers out of order");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Numbers handed out twice among the branch's orders: order numbers, tab
// numbers and live descriptions.
int64_t repetidos(const std::string& cs, const std::string& filial) {
    Connection db;
    db.connectionString = cs;
    db.open();
    const std::string f = "FROM COMANDAVEN WHERE CDFILIAL = '" + filial + "'";
    const platform::db::ResultSet rs = db.query(
        "SELECT (SELECT COUNT(*) - COUNT(DISTINCT NRVENDAREST) FROM VENDAREST WHERE CDFILIAL = '" + filial +
        "'), (SELECT COUNT(*) - COUNT(DISTINCT NRCOMANDA) " + f + "), (SELECT COUNT(*) - COUNT(DISTINCT DSCOMANDA) " +
        f + ")");
    int64_t n = 0;
    for (const Variant& v : rs.rows.at(0)) n += v.asInteger();
    return n;
}

void BM_GravaPedidoOitoCaixas(benchmark::State& state) {
    const std::string cs = bancoDe(Engine::PostgreSQL);
    if (cs.empty()) return state.SkipWithError("DESK_TEST_PG_URL is not set");
    for (auto _ : state) {
        try {
            state.SetIterationTime(emOitoCaixas([&](int) {
                rdmVendas = nullptr;
                abreServico(cs);
                const Variant end(test_support::orderAddress());
                std::string ultima;
                for (int n = 0; n < kPedidosPorCaixa; ++n) {
                    const Variant r = grava(end);
                    if (!r.isPacket()) return 1;
                    const std::string venda = r.asPacket().value(0, "NRVENDAREST").asString();
                    if (venda <= ultima) return 3;  // a till's numbers rise
                    ultima = venda;
                }
                return 0;
            }));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["repeated_numbers"] = static_cast<double>(repetidos(cs, "0001"));
    state.SetItemsProcessed(state.iterations() * kCaixas * kPedidosPorCaixa);
}

void BM_InsercoesDiretasOitoFiliais(benchmark::State& state) {
    const std::string cs = bancoDe(Engine::PostgreSQL);
    if (cs.empty()) return state.SkipWithError("DESK_TEST_PG_URL is not set");
    for (auto _ : state) {
        std::vector<int64_t> primeiros;
        for (int i = 0; i < kCaixas; ++i) primeiros.push_back(proximoDireto());
        try {
            state.SetIterationTime(emOitoCaixas([&](int i) {
                InsercaoDireta direta(cs, "1" + std::string(2, '0') + std::to_string(i), primeiros[i]);
                for (int n = 0; n < kPedidosPorCaixa; ++n) direta.grava();
                return 0;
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
BENCHMARK(BM_GravaPedidoPreparado)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SorteioNumero)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GravaPedidoOitoCaixas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsercoesDiretasOitoFiliais)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
