// The sale screen's product search at 10,000 products: a keystroke in the
// real screen (offscreen) until the list is painted, beside the database
// answering the same search with an index made for it (SQLite's FTS5 trigram
// index, PostgreSQL's pg_trgm GIN index over a folded-name column), the
// screen's in-memory filter alone, and the one-off load of the catalogue when
// the screen opens. SQLite always; PostgreSQL when DESK_BENCH_PG_URL names a
// server. DESK_BENCH_CATALOGUE sets another size.
//
// Databases are made once and kept: SQLite in /tmp/desk-bench-sale-<n>.db,
// PostgreSQL in the schema desk_bench_sale_<n>.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/sale/sale_catalogue.h"
#include "app/sale/sale_dialog.h"
#include "app/sale/sale_text.h"
#include "platform/db/database.h"
#include "schema/demo.h"
#include "schema/schema.h"

namespace {

using platform::db::Connection;
using platform::db::Engine;
using platform::db::Parameter;

constexpr const char* kFilial = "0900";
constexpr const char* kOrder = "0000000001";

// The searches measured: the text before the keystroke and the key typed.
struct Search {
    const char* before;
    char key;
};
const Search kSearches[] = {{"", 'c'}, {"cala", 'b'}, {"aca", 'i'}};


// The search table of the indexed query: folded names under a trigram index.
void makeSearchIndex(Connection& c) {
    if (c.engine() == Engine::SQLite) {
        c.execute(
            "CREATE VIRTUAL TABLE BENCHBUSCA USING fts5(CDPRODUTO UNINDEXED, NMPRODUTO"
            " UNINDEXED, VRPRECO UNINDEXED, NMBUSCA, tokenize = 'trigram')");
    } else {
        c.execute("CREATE EXTENSION IF NOT EXISTS pg_trgm");
        c.execute(
            "CREATE TABLE BENCHBUSCA (CDFILIAL VARCHAR(4), CDPRODUTO VARCHAR(10),"
            " NMPRODUTO VARCHAR(50), VRPRECO NUMERIC(18,4), NMBUSCA VARCHAR(50))");
    }
    const app::SaleCatalogue catalogue = app::SaleCatalogue::load(c, kFilial);
    c.beginTrans();
    for (const app::SaleProduct& p : catalogue.products()) {
        std::vector<Parameter> params = {Parameter::text("P_CDPRODUTO", p.code),
                                         Parameter::text("P_NMPRODUTO", p.name),
                                         Parameter::number("P_VRPRECO", p.price),
                                         Parameter::text("P_NMBUSCA", p.foldedName)};
        if (c.engine() == Engine::SQLite) {
            c.execute(
                "INSERT INTO BENCHBUSCA VALUES (:P_CDPRODUTO, :P_NMPRODUTO, :P_VRPRECO,"
                " :P_NMBUSCA)",
                params);
        } else {
            params.push_back(Parameter::text("P_CDFILIAL", kFilial));
            c.execute(
                "INSERT INTO BENCHBUSCA VALUES (:P_CDFILIAL, :P_CDPRODUTO, :P_NMPRODUTO,"
                " :P_VRPRECO, :P_NMBUSCA)",
                params);
        }
    }
    c.commitTrans();
    if (c.engine() == Engine::PostgreSQL) {
        c.execute("CREATE INDEX IX_BENCHBUSCA_TRGM ON BENCHBUSCA USING gin (NMBUSCA gin_trgm_ops)");
        c.execute("CREATE INDEX IX_BENCHBUSCA_FILIAL ON BENCHBUSCA (CDFILIAL)");
        c.execute("ANALYZE BENCHBUSCA");
    }
}

// Where the benchmark database is: a file, or a schema of the server that the
// URL makes the search path of every connection.
struct BenchDb {
    std::string url;
};

std::unique_ptr<Connection> connect(const BenchDb& where, bool createIfMissing = false) {
    auto c = std::make_unique<Connection>();
    c->connectionString = where.url;
    c->createIfMissing = createIfMissing;
    c->open();
    return c;
}

// The benchmark database of n products, made when missing.
BenchDb database(Engine engine, int64_t n) {
    BenchDb where;
    std::string name;
    if (engine == Engine::SQLite) {
        where.url = "sqlite:/tmp/desk-bench-sale-" + std::to_string(n) + ".db";
        name = platform::db::redactConnectionString(where.url);
    } else {
        const std::string server = std::getenv("DESK_BENCH_PG_URL");
        const std::string schemaName = "desk_bench_sale_" + std::to_string(n);
        Connection admin;
        admin.connectionString = server;
        admin.open();
        admin.execute("CREATE SCHEMA IF NOT EXISTS " + schemaName);
        where.url = server + (server.find('?') == std::string::npos ? "?" : "&") +
                    "options=-csearch_path%3D" + schemaName;
        name = platform::db::redactConnectionString(server) + " schema " + schemaName;
    }
    auto c = connect(where, true);  // a missing benchmark file is made here
    if (!schema::existingTables(*c).empty()) {
        const auto rs = c->query("SELECT COUNT(*) FROM BENCHBUSCA");
        if (!rs.rows.empty() && rs.rows[0][0].asInteger() == n) return where;
        throw std::runtime_error(name + " holds another catalogue: remove it first");
    }
    std::cerr << "creating " << name << " with " << n << " products...\n";
    schema::createSchema(*c, false);  // the host's tables too
    schema::synthCatalogue(*c, kFilial, n);
    c->execute(std::string("INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA,"
                           " DSCOMANDA, IDSTCOMANDA) VALUES ('") +
               kFilial + "', '" + kOrder + "', '" + kOrder + "', '01', 'DLV_" + kOrder + "', '1')");
    makeSearchIndex(*c);
    return where;
}

void typeKey(QWidget* w, char key) {
    const QString text(QChar::fromLatin1(key));
    const int code = key >= 'a' && key <= 'z' ? Qt::Key_A + (key - 'a') : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// One keystroke in the search box of the real screen until the list is painted.
void keystrokeToListShown(benchmark::State& state, const BenchDb& where, Search s) {
    auto db = connect(where);
    app::SaleContext till{kFilial, "01", "001", "BENCH", {}};
    app::SaleRequest order;
    order.nrVendaRest = order.nrComanda = kOrder;
    order.tipoVenda = "D";
    app::SaleDialog dialog(*db, till, order);
    if (!dialog.ready()) {
        state.SkipWithError("the screen did not open");
        return;
    }
    dialog.show();
    QApplication::processEvents();
    QLineEdit* search = dialog.searchBox();
    QTableView* list = dialog.productsView();
    const std::string query = std::string(s.before) + s.key;
    for (auto _ : state) {
        state.PauseTiming();
        search->setText(QString::fromUtf8(s.before));
        QApplication::processEvents();
        state.ResumeTiming();
        typeKey(search, s.key);
        QApplication::processEvents();  // the view's delayed layout
        list->viewport()->repaint();    // painted now, not at the next idle moment
    }
    if (search->text().toStdString() != query) state.SkipWithError("the key was not typed");
    state.counters["listed"] = list->model()->rowCount();
}

void filterInMemory(benchmark::State& state, const BenchDb& where, Search s) {
    auto db = connect(where);
    const app::SaleCatalogue catalogue = app::SaleCatalogue::load(*db, kFilial);
    const std::string query = std::string(s.before) + s.key;
    std::vector<int> rows;
    for (auto _ : state) {
        catalogue.search(query, "", "", rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["listed"] = static_cast<double>(rows.size());
}

// The database alone: the folded text looked up under the trigram index.
void indexedQuery(benchmark::State& state, const BenchDb& where, Search s) {
    auto db = connect(where);
    const std::string like = "%" + app::foldForSearch(std::string(s.before) + s.key) + "%";
    const std::string sql =
        db->engine() == Engine::SQLite
            ? "SELECT CDPRODUTO, NMPRODUTO, VRPRECO FROM BENCHBUSCA WHERE NMBUSCA LIKE :P_TEXTO"
            : "SELECT CDPRODUTO, NMPRODUTO, VRPRECO FROM BENCHBUSCA WHERE CDFILIAL = :P_CDFILIAL"
              " AND NMBUSCA LIKE :P_TEXTO";
    const platform::db::ParsedStatement statement = platform::db::parseStatement(sql);
    const std::vector<Parameter> params = {Parameter::text("P_TEXTO", like),
                                           Parameter::text("P_CDFILIAL", kFilial)};
    size_t rows = 0;
    for (auto _ : state) {
        const platform::db::ResultSet rs = db->query(statement, params);
        rows = rs.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["listed"] = static_cast<double>(rows);
}

void catalogueLoad(benchmark::State& state, const BenchDb& where) {
    auto db = connect(where);
    size_t n = 0;
    for (auto _ : state) n = app::SaleCatalogue::load(*db, kFilial).products().size();
    state.counters["products"] = static_cast<double>(n);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const char* size = std::getenv("DESK_BENCH_CATALOGUE");
    const int64_t n = size && *size ? std::stoll(size) : 10000;
    std::vector<Engine> engines{Engine::SQLite};
    if (const char* pg = std::getenv("DESK_BENCH_PG_URL"); pg && *pg)
        engines.push_back(Engine::PostgreSQL);
    else
        std::cerr << "DESK_BENCH_PG_URL is not set: PostgreSQL is left out\n";
    for (Engine e : engines) {
        const BenchDb where = database(e, n);
        const std::string tag =
            std::string(e == Engine::SQLite ? "SQLite" : "PostgreSQL") + "/" + std::to_string(n);
        for (const Search& s : kSearches) {
            const std::string what = tag + "/\"" + s.before + s.key + "\"";
            benchmark::RegisterBenchmark(("Sale/KeystrokeToListShown/" + what).c_str(),
                                         keystrokeToListShown, where, s)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("Sale/IndexedQuery/" + what).c_str(), indexedQuery, where,
                                         s)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("Sale/FilterInMemory/" + what).c_str(), filterInMemory,
                                         where, s)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark(("Sale/CatalogueLoad/" + tag).c_str(), catalogueLoad, where)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
