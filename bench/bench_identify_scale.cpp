// Caller identification, start-up and the consumer search at 10,000, 100,000
// and 1,000,000 consumers of a synthetic branch, on SQLite and PostgreSQL,
// each beside the fastest direct way to do the same work. Identification is
// measured over 1,000 distinct telephones: through the service calls, through
// the screen up to the filled data (as before), and through the screen up to
// the consumer area and both grids painted, on a screen kept open and on a
// fresh screen per call; its direct way reads the same rows and columns with
// statements prepared once (on the server, for PostgreSQL).
//
//   bench_identify_scale                       every size on SQLite (and on
//                                              PostgreSQL when DESK_BENCH_PG_URL is set)
//   DESK_BENCH_SIZES=10000,100000              the sizes to run
//   DESK_BENCH_DIR=/tmp/perf-synth             where the SQLite databases are kept
//   DESK_BENCH_PG_URL='postgresql:///synth_%N?host=/tmp/pg&user=postgres'
//                                              one database per size (%N: the size),
//                                              filled with deskdb synth beforehand
// Missing SQLite databases are generated (deskdb synth, two orders per consumer).
// The peak memory of the desk is measured in a child process per size and
// engine (getrusage), printed before the timings.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "desk/controls.h"
#include "desk/dataset_model.h"
#include "direct_db.h"
#include "desk/tfrmpedido.h"
#include "platform/data/clientdataset.h"
#include "platform/data/filter.h"
#include "platform/data/utf8.h"
#include "platform/db/database.h"
#include "schema/demo.h"
#include "schema/schema.h"
#include "service/consumidor_query.h"
#include "service/exports.h"
#include "service/rdmvendas.h"

namespace {

using platform::ClientDataSet;
using platform::Variant;
using platform::db::Connection;
using platform::db::Parameter;
using platform::db::Query;
using Clock = std::chrono::steady_clock;

// Measures the same consumer lookups done in several ways: through the order screen, through the
// data service calls, over a list read whole, and by direct SQL. main prepares each database,
// takes peak memory by running this program again as a child, then registers and runs the timings.
// The bodies share one data service and one screen, which usa and telaDe replace when the database
// changes. Single steps are timed by mede, and percentis turns the samples into counters.
const char* const kFilial = schema::kSynthFilial;

// One database to measure. consumidores is the upper bound for the consumer numbers chamadas
// draws, so the database must hold at least that many.
struct Banco {
    std::string engine;  // "SQLite", "PostgreSQL"
    int64_t consumidores;
    std::string url;
};

// Blank entries are passed over, so "10000,,100000" gives two sizes. A variable that is set but
// empty gives no sizes, hence no benchmarks, and text that is not a number throws.
std::vector<int64_t> tamanhos() {
    std::vector<int64_t> out;
    const char* env = std::getenv("DESK_BENCH_SIZES");
    std::stringstream in(env ? env : "10000,100000,1000000");
    for (std::string s; std::getline(in, s, ',');)
        if (!s.empty()) out.push_back(std::stoll(s));
    return out;
}

std::vector<Banco> bancos() {
    std::vector<Banco> out;
    const char* dir = std::getenv("DESK_BENCH_DIR");
    const std::string pasta = dir ? dir : "/tmp/perf-synth";
    for (int64_t n : tamanhos())
        out.push_back({"SQLite", n, "sqlite:" + pasta + "/perf-synth-" + std::to_string(n) + ".db"});
    if (const char* pg = std::getenv("DESK_BENCH_PG_URL")) {
        for (int64_t n : tamanhos()) {
            std::string url = pg;
            // With 10000, "synth_%N" becomes "synth_10000". The first %N alone is replaced, and a
            // URL without one serves all sizes with the same database.
            const size_t at = url.find("%N");
            if (at != std::string::npos) url.replace(at, 2, std::to_string(n));
            out.push_back({"PostgreSQL", n, url});
        }
    }
    return out;
}

// Generates a missing SQLite database and adds any index the schema gained since.
void prepara(const Banco& b) {
    Connection c;
    c.connectionString = b.url;
    c.createIfMissing = true;  // a missing database is generated here
    c.timeout = {};            // loads and index builds take longer than a till's call
    if (b.engine == "SQLite") {
        const std::string path = b.url.substr(7);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (!std::filesystem::exists(path)) {
            std::cerr << "generating " << path << " ...\n";
            c.open();
            schema::synth(c, b.consumidores, 2);
        }
    }
    c.open();
    schema::createIndexes(c);
}

// The telephone of synthetic consumer i (deskdb synth): main, second (every
// fourth consumer) and mobile; every fiftieth consumer is inactive.
std::string telefone(int64_t i, int qual) {
    // For consumer 100, qual 0 gives "1120000100", qual 1 "1140000100" and qual 2 "11950000100".
    switch (qual) {
        case 1: return "11" + std::to_string(40'000'000 + i);
        case 2: return "119" + std::to_string(50'000'000 + i);
        default: return "11" + std::to_string(20'000'000 + i);
    }
}

// Numbers of active consumers spread over the whole list, a third of them
// by second telephone or mobile.
std::vector<std::string> chamadas(int64_t n, int quantas) {
    // The fixed seed gives the same calls in each run and for each way of identifying, so their
    // times compare like with like.
    std::mt19937_64 rng(42);
    std::vector<std::string> out;
    // Rejected draws are repeated until enough numbers are found. n must be at least 4, since
    // otherwise no consumer has a second telephone and the loop would not end.
    while (static_cast<int>(out.size()) < quantas) {
        int64_t i = 1 + static_cast<int64_t>(rng() % static_cast<uint64_t>(n));
        if (i % 50 == 0) continue;
        // Main, second and mobile numbers take turns by position in the result.
        int qual = static_cast<int>(out.size() % 3);
        // Rounds down to a multiple of four: 7 becomes 4, 103 becomes 100. The result can be 0 or
        // an inactive consumer, as 100 is, which is why the next line tests again.
        if (qual == 1 && i % 4 != 0) i -= i % 4;  // only every fourth has a second telephone
        if (i <= 0 || i % 50 == 0) continue;
        out.push_back(telefone(i, qual));
    }
    return out;
}

// ---------------------------------------------------------------- the data service

std::string servicoAtual;

void usa(const Banco& b) {
    // Calls for the same database keep the open service, so its start-up stays out of the timings;
    // another address replaces it.
    if (servicoAtual == b.url && rdmVendas) return;
    delete rdmVendas;
    rdmVendas = nullptr;
    ::setenv("DESK_DB_URL", b.url.c_str(), 1);
    rdmVendas = new TrdmVendas();
    rdmVendas->MtsDataModuleActivate();
    servicoAtual = b.url;
}

std::string filtroTelefone(const std::string& t) {
    const std::string q = platform::quoteFilterText(t);
    return "NRTELECONS    = " + q + " OR NRTELE2CONS   = " + q + " OR NRCELULARCONS = " + q;
}

// The filter is off while its text changes, so the new text takes effect in one step when it is
// switched on again.
void filtra(ClientDataSet& ds, const std::string& f) {
    ds.setFiltered(false);
    ds.setFilter(f);
    ds.setFiltered(true);
}

// What the identification reads of the consumer.
constexpr const char* kCamposConsumidor[] = {
    "CDCLIENTE", "CDCONSUMIDOR", "NMCONSUMIDOR", "NRTELECONS", "NRTELE2CONS", "NRCELULARCONS",
    "DSENDECONS", "NRENDECONS", "NMBAIRRO", "NMMUNICIPIO", "DSCOMPLENDECONS", "NRCEPCONS",
    "DSREFERENDECONS", "VRTXENTREGA", "DTNASCCONS"};

void leConsumidor(ClientDataSet& c) {
    for (const char* campo : kCamposConsumidor)
        benchmark::DoNotOptimize(c.fieldByName(campo).asString());
}

// The history grids: orders and their items, loaded as the desk loads them.
ClientDataSet historico, itens;
void carregaPedidos(const std::string& cliente, const std::string& consumidor) {
    Variant r = GetPedidos(cliente, consumidor);
    // Success is an array with the orders first and their items second; a result of another kind
    // is reported as the error text.
    if (!r.isArray()) throw std::runtime_error("GetPedidos: " + r.asString());
    historico.setData(r.asArray()[0].asPacket());
    itens.setData(r.asArray()[1].asPacket());
    // The generated consumers have two orders each, so an empty history points to a wrong lookup
    // and must not pass as a fast one.
    if (historico.recordCount() == 0) throw std::runtime_error("consumer without orders");
}

// ValidaConsumidor's calls to the data service for a typed number.
void identificaDesk(const std::string& t) {
    // The order matters: the filter leaves the consumer as current row, the history is loaded by
    // that row's two keys, and the displayed fields are read last.
    Query* c = GetTodosCons(kFilial, "T", "T");
    filtra(*c, filtroTelefone(t));
    if (c->recordCount() == 0) filtra(*c, "CDCONSUMIDOR = " + platform::quoteFilterText(""));
    if (c->recordCount() == 0) throw std::runtime_error("not found: " + t);
    if (c->recordCount() >= 2) c->locate("CDCONSUMIDOR", Variant(std::string()));
    carregaPedidos(c->fieldByName("CDCLIENTE").asString(), c->fieldByName("CDCONSUMIDOR").asString());
    leConsumidor(*c);
}

// The whole consumer list of the branch, read into memory.
void abreListaInteira(Query& lista) {
    lista.close();
    lista.connection = &rdmVendas->adcVendas;
    lista.setSQL(rdmVendas->adqTodosCons.sql());
    lista.paramByName("P_CDFILIAL").setAsString(kFilial);
    lista.paramByName("P_CDCONSUMIDOR").setAsString("T");
    lista.paramByName("P_CDCLIENTE").setAsString("T");
    lista.open();
}

// The same with the whole list read and filtered in memory (the former way).
void identificaListaInteira(Query& lista, const std::string& t) {
    abreListaInteira(lista);
    filtra(lista, filtroTelefone(t));
    if (lista.recordCount() == 0) throw std::runtime_error("not found: " + t);
    carregaPedidos(lista.fieldByName("CDCLIENTE").asString(), lista.fieldByName("CDCONSUMIDOR").asString());
    leConsumidor(lista);
}

// The history the screen reads for a consumer, prepared: the orders, their
// items and the payments of the newest order.
void preparaHistorico(bench::DirectDb& db) {
    db.prepare("hist", rdmVendas->adqHistoricoPed.sql(), {"P_CDCLIENTE", "P_CDCONSUMIDOR"});
    db.prepare("itens", rdmVendas->adqHistItemPed.sql(), {"P_CDCLIENTE", "P_CDCONSUMIDOR"});
    db.prepare("pag", rdmVendas->adqBuscaPagamento.sql(), {"P_CDFILIAL", "P_NRVENDAREST"});
}

// What a window keeps of the history to show it.
struct Historico {
    bench::DirectDb::Rows pedidos, itens;
    std::string venda;  // the newest order
};

// The history of the consumer of the last run; with `h`, kept there.
void leHistorico(bench::DirectDb& db, Historico* h = nullptr) {
    const std::string cliente = db.first("CDCLIENTE"), consumidor = db.first("CDCONSUMIDOR");
    if (db.run("hist", {cliente, consumidor}, h ? &h->pedidos : nullptr) == 0)
        throw std::runtime_error("consumer without orders");
    const std::string venda = db.first("NRVENDAREST");
    db.run("itens", {cliente, consumidor}, h ? &h->itens : nullptr);
    db.run("pag", {std::string(kFilial), venda});
    if (h) h->venda = venda;
}

// The fastest direct way, prepared once on a connection of its own: the
// consumer list's row (the list's own columns) by the three telephone columns,
// then the history. The synthetic orders hold the mode and fee the screen
// shows, so the screen writes nothing on them, nor does this.
class LeituraDireta {
public:
    explicit LeituraDireta(const Banco& b) : db_(b.url) {
        // SQLite, without statistics, drives the list's joins from the branch
        // unless it is given the consumers' keys.
        const std::string telefones = db_.postgres()
            ? "Q.NRTELECONS = :P_T OR Q.NRTELE2CONS = :P_T OR Q.NRCELULARCONS = :P_T"
            : "(Q.CDCLIENTE, Q.CDCONSUMIDOR) IN (SELECT CDCLIENTE, CDCONSUMIDOR FROM CONSUMIDOR"
              " WHERE NRTELECONS = :P_T OR NRTELE2CONS = :P_T OR NRCELULARCONS = :P_T)";
        db_.prepare("cons",
                    "SELECT * FROM (" + rdmVendas->adqTodosCons.sql() + ") Q WHERE " + telefones +
                        " ORDER BY Q.CDCLIENTE, Q.CDCONSUMIDOR",
                    {"P_CDFILIAL", "P_CDCONSUMIDOR", "P_CDCLIENTE", "P_T"});
        preparaHistorico(db_);
    }
    void identifica(const std::string& t) {
        if (db_.run("cons", {std::string(kFilial), "T", "T", t}) == 0) throw std::runtime_error("not found: " + t);
        leHistorico(db_);
    }
    bench::DirectDb& db() { return db_; }

private:
    bench::DirectDb db_;
};

// The desk's own statements for a typed number, prepared once: what the
// service calls cost when the driver prepares every statement (not on this
// branch yet). The list's statement is the one the desk ran for a sample
// number, run with each number's values.
class LeituraDaTelaPreparada {
public:
    explicit LeituraDaTelaPreparada(const Banco& b, const std::string& amostra) : db_(b.url) {
        identificaDesk(amostra);
        const auto& q = dynamic_cast<service::ConsumidorQuery&>(rdmVendas->adqTodosCons);
        lista_ = q.lastStatement();
        std::vector<std::string> nomes;
        for (const Parameter& p : lista_.params) nomes.push_back(p.name);
        db_.prepare("cons", lista_.text, nomes);
        preparaHistorico(db_);
    }
    void identifica(const std::string& t) {
        bench::DirectDb::Values v;
        for (const Parameter& p : lista_.params)
            v.push_back(p.name.rfind("P_Q_F", 0) == 0 ? t : p.value.asString());
        if (db_.run("cons", v) == 0) throw std::runtime_error("not found: " + t);
        leHistorico(db_);
    }

private:
    bench::DirectDb db_;
    service::ConsumidorQuery::Statement lista_;
};

// The former direct way: the consumer by its telephone columns through
// their indexes, then the history statements.
void identificaDireto(const std::string& t) {
    Connection& c = rdmVendas->adcVendas;
    std::vector<Parameter> p(1);
    p[0].name = "P_T", p[0].setAsString(t);
    // One bound value serves all three places where :P_T stands.
    platform::db::ResultSet cons = c.query(
        "SELECT * FROM CONSUMIDOR WHERE NRTELECONS = :P_T OR NRTELE2CONS = :P_T OR NRCELULARCONS = :P_T", p);
    if (cons.rows.empty()) throw std::runtime_error("not found: " + t);
    std::vector<Parameter> h(2);
    // Keys are taken by position from the first match, so CDCLIENTE and CDCONSUMIDOR must stay the
    // first two columns of CONSUMIDOR.
    h[0].name = "P_CDCLIENTE", h[0].setAsString(cons.rows[0][0].asString());
    h[1].name = "P_CDCONSUMIDOR", h[1].setAsString(cons.rows[0][1].asString());
    // Uses the service's own history statements, so the difference measured lies in finding the
    // consumer and in handling the results.
    benchmark::DoNotOptimize(c.query(rdmVendas->adqHistoricoPed.sql(), h));
    benchmark::DoNotOptimize(c.query(rdmVendas->adqHistItemPed.sql(), h));
}

// The order screen, offscreen, on the synthetic branch.
std::unique_ptr<desk::TfrmPedido> tela;
// Address of the database the current screen was built for.
std::string telaAtual;

std::unique_ptr<desk::TfrmPedido> novaTela() {
    auto t = std::make_unique<desk::TfrmPedido>();
    t->FCdFilial = kFilial;
    t->FCdLoja = "01";
    t->FIdEsquema = "002";
    t->FTrataTelefone = true;
    t->FIdRetBalLoja = "N";
    t->show();
    QCoreApplication::processEvents();
    return t;
}

desk::TfrmPedido& telaDe(const Banco& b) {
    usa(b);
    if (!tela || telaAtual != b.url) {
        tela = novaTela();
        telaAtual = b.url;
    }
    return *tela;
}

// The number typed into the telephone box (outside the timing), then Enter:
// the identification fills the consumer area and both history grids.
void digita(desk::TfrmPedido& t, const std::string& numero) {
    t.edtTelefone->setFocus();
    t.edtTelefone->setText(QString::fromStdString(numero));
}

// sendEvent returns after the event has been handled, so the time measured around this call
// includes the work done in the key handlers. The check at the end makes an identification that
// filled too little fail instead of counting as quick.
void enter(desk::TfrmPedido& t) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(t.edtTelefone, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(t.edtTelefone, &release);
    if (t.bldNmCons->caption().empty() || t.dtsHistoricoVendas->rowCount() == 0 ||
        t.dtsHistItemVendas->rowCount() == 0)
        throw std::runtime_error("the screen did not show the consumer and both grids");
}

// Which of the consumer's name and the two history grids were painted.
class Pinturas : public QObject {
public:
    std::set<QObject*> vistas;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) vistas.insert(o);
        return false;
    }
};

// Runs `passo`, then the window's events until the consumer's name and both
// grids (`alvos`) are painted, as the attendant sees them; `passo` gives the
// one of them it left as it was shown, which is not painted again, or none.
template <typename Passo>
void pintaDepois(QWidget* const (&alvos)[3], Passo&& passo, const char* falha) {
    static Pinturas pinturas;
    for (QWidget* w : alvos) w->installEventFilter(&pinturas);
    pinturas.vistas.clear();
    if (QWidget* igual = passo()) pinturas.vistas.insert(igual);
    for (int i = 0; i < 50 && pinturas.vistas.size() < 3; ++i) QCoreApplication::processEvents();
    for (QWidget* w : alvos) w->removeEventFilter(&pinturas);
    if (pinturas.vistas.size() < 3) throw std::runtime_error(falha);
}

// Enter, until painted.
void enterPintado(desk::TfrmPedido& t) {
    QWidget* const alvos[] = {t.bldNmCons, t.dbgHistorico->viewport(), t.dbgHistoricoItens->viewport()};
    pintaDepois(
        alvos,
        [&]() -> QWidget* {
            enter(t);
            return nullptr;
        },
        "the screen did not paint the consumer and both grids");
}

// ---------------------------------------------------------------- the direct way, painted

// A plain table model over texts: the least a view needs to show rows.
class Tabela : public QAbstractTableModel {
public:
    std::vector<QString> titulos;
    std::vector<std::vector<QString>> linhas;
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(linhas.size()); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(titulos.size()); }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return linhas[static_cast<size_t>(i.row())][static_cast<size_t>(i.column())];
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        return titulos[static_cast<size_t>(s)];
    }
    void troca(std::vector<std::vector<QString>> novas) {
        beginResetModel();
        linhas = std::move(novas);
        endResetModel();
    }
};

// The fastest direct way to what an Enter shows: the same reads prepared once
// (LeituraDireta's statements, on a connection kept for every window), the consumer's fields in plain labels and the
// orders and the newest order's items in plain table views with the desk's
// columns and widths, in a window of the desk's size; nothing formatted.
class TelaDireta {
public:
    TelaDireta(LeituraDireta& leitura, desk::TfrmPedido& modelo) : leitura_(leitura) {
        auto* grade = new QGridLayout;
        for (size_t k = 0; k < std::size(kCamposConsumidor); ++k) {
            auto* l = new QLabel;
            grade->addWidget(l, static_cast<int>(k / 3), static_cast<int>(k % 3));
            rotulos_.push_back(l);
        }
        auto* v = new QVBoxLayout(&janela_);
        v->addLayout(grade);
        for (auto [grid, tabela, colunas] : {std::tuple{&pedidos_, &tPedidos_, &modelo.dtsHistoricoVendas->columns()},
                                             std::tuple{&itens_, &tItens_, &modelo.dtsHistItemVendas->columns()}}) {
            for (const desk::GridColumn& c : *colunas) {
                tabela->titulos.push_back(c.title);
                campos(tabela).push_back(c.fieldName);
            }
            grid->setModel(tabela);
            for (size_t c = 0; c < colunas->size(); ++c)
                if ((*colunas)[c].width > 0) grid->setColumnWidth(static_cast<int>(c), (*colunas)[c].width);
            v->addWidget(grid);
        }
        janela_.resize(modelo.size());
        janela_.show();
        QCoreApplication::processEvents();
    }

    void identifica(const std::string& t) {
        bench::DirectDb& db = leitura_.db();
        if (db.run("cons", {std::string(kFilial), "T", "T", t}, &consumidor_) == 0)
            throw std::runtime_error("not found: " + t);
        const std::vector<std::string>& nomes = db.columns("cons");
        for (size_t k = 0; k < rotulos_.size(); ++k) {
            const std::string& texto = consumidor_[0][coluna(nomes, kCamposConsumidor[k])];
            rotulos_[k]->setText(QString::fromStdString(texto));
        }
        leHistorico(db, &historico_);
        const Historico& h = historico_;
        tPedidos_.troca(textos(h.pedidos, db.columns("hist"), campos(&tPedidos_), nullptr));
        tItens_.troca(textos(h.itens, db.columns("itens"), campos(&tItens_), &h.venda));
        pedidos_.setCurrentIndex(tPedidos_.index(0, 0));
        if (tItens_.rowCount() > 0) itens_.setCurrentIndex(tItens_.index(0, 0));
    }

    // The identification, until painted.
    void identificaPintado(const std::string& t) {
        QWidget* const alvos[] = {rotulos_[2], pedidos_.viewport(), itens_.viewport()};
        const QString nome = rotulos_[2]->text();
        pintaDepois(
            alvos,
            [&]() -> QWidget* {
                identifica(t);
                // A label given the text it shows already is not painted again.
                return rotulos_[2]->text() == nome ? rotulos_[2] : nullptr;
            },
            "the direct window did not paint");
    }

private:
    static size_t coluna(const std::vector<std::string>& nomes, const std::string& campo) {
        for (size_t c = 0; c < nomes.size(); ++c)
            if (nomes[c] == campo) return c;
        throw std::runtime_error("no column " + campo);
    }
    std::vector<std::string>& campos(Tabela* t) { return t == &tPedidos_ ? camposPedidos_ : camposItens_; }

    // The rows as the view's texts, in its columns; with `venda`, only that order's rows.
    static std::vector<std::vector<QString>> textos(const bench::DirectDb::Rows& linhas,
                                                     const std::vector<std::string>& nomes,
                                                     const std::vector<std::string>& campos, const std::string* venda) {
        // A column the statement lacks (worked out by the desk) stays blank here.
        std::vector<size_t> cols;
        for (const std::string& c : campos) {
            size_t k = nomes.size();
            for (size_t i = 0; i < nomes.size(); ++i)
                if (platform::utf8::equalsIgnoreCase(nomes[i], c)) k = i;
            cols.push_back(k);
        }
        const size_t colVenda = venda ? coluna(nomes, "NRVENDAREST") : 0;
        std::vector<std::vector<QString>> out;
        for (const auto& l : linhas) {
            if (venda && l[colVenda] != *venda) continue;
            out.emplace_back();
            for (size_t c : cols) out.back().push_back(c < l.size() ? QString::fromStdString(l[c]) : QString());
        }
        return out;
    }

    LeituraDireta& leitura_;
    bench::DirectDb::Rows consumidor_;
    Historico historico_;
    QWidget janela_;
    std::vector<QLabel*> rotulos_;
    QTableView pedidos_, itens_;
    Tabela tPedidos_, tItens_;
    std::vector<std::string> camposPedidos_, camposItens_;
};

// What a search screen shows at once: the first rows of the visible columns.
void mostraTela(ClientDataSet& ds, int linhas = 30) {
    if (platform::PagedRows* p = ds.pagedRows())  // as the view asks for more to fill itself
        while (p->fetchedCount() < linhas && p->canFetchMore()) p->fetchMore();
    const int n = std::min(linhas, ds.pagedRows() ? ds.pagedRows()->fetchedCount() : ds.recordCount());
    for (int r = 0; r < n; ++r)
        for (int f = 0; f < ds.fieldCount(); ++f)
            if (ds.field(f).visible()) benchmark::DoNotOptimize(ds.valueAt(r, f));
}

// ---------------------------------------------------------------- timings

void percentis(benchmark::State& state, std::vector<double>& ms) {
    // Without samples there is no last element to read below. The caller's vector is sorted in
    // place.
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    // The index is q times the count, rounded down and capped at the last sample. With 200 samples
    // p50 is ms[100] and p95 ms[190]; with 3 they are ms[1] and ms[2], so p95 equals the maximum.
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms.back();
}

// Adds one sample in milliseconds per call of f. If f throws, no sample is added.
template <typename F>
void mede(std::vector<double>& ms, F&& f) {
    const auto t0 = Clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
}

// Each time a fresh window, which `abre` makes and which is closed outside the
// timing; only `passo` on it is timed.
template <typename Abre, typename Passo>
void cadaVezNova(benchmark::State& state, std::vector<double>& ms, Abre&& abre, Passo&& passo) {
    for (auto _ : state) {
        state.PauseTiming();
        auto janela = abre();
        state.ResumeTiming();
        mede(ms, [&] { passo(*janela); });
        state.PauseTiming();
        janela.reset();
        state.ResumeTiming();
    }
}

constexpr int kTelefones = 1000;

enum class Forma { Direta, Servico, ListaInteira, Tela, TelaPintada, TelaNova, DiretaPreparada, TelaPreparada, DiretaPintada, DiretaPintadaNova };

void identificacao(benchmark::State& state, const Banco& b, Forma forma) {
    usa(b);
    const auto numeros = chamadas(b.consumidores, kTelefones);
    std::vector<double> ms;
    size_t i = 0;
    // Every form meets the same database pages: one pass over the numbers first.
    auto aquece = [&](auto&& identifica) {
        for (const std::string& t : numeros) identifica(t);
    };
    if (forma == Forma::Tela || forma == Forma::TelaPintada) {
        desk::TfrmPedido& t = telaDe(b);
        aquece([&](const std::string& n) { digita(t, n), enterPintado(t); });
        for (auto _ : state) {
            state.PauseTiming();
            digita(t, numeros[i++ % numeros.size()]);
            QCoreApplication::processEvents();  // the typing's own painting
            state.ResumeTiming();
            mede(ms, [&] { forma == Forma::Tela ? enter(t) : enterPintado(t); });
        }
        percentis(state, ms);
        return;
    }
    if (forma == Forma::TelaNova) {
        aquece([&](const std::string& n) { digita(telaDe(b), n), enterPintado(telaDe(b)); });
        cadaVezNova(
            state, ms,
            [&] {
                std::unique_ptr<desk::TfrmPedido> t = novaTela();
                digita(*t, numeros[i++ % numeros.size()]);
                QCoreApplication::processEvents();
                return t;
            },
            [](desk::TfrmPedido& t) { enterPintado(t); });
        percentis(state, ms);
        return;
    }
    if (forma == Forma::DiretaPintadaNova) {
        LeituraDireta leitura(b);
        aquece([&](const std::string& n) { TelaDireta(leitura, telaDe(b)).identificaPintado(n); });
        cadaVezNova(
            state, ms, [&] { return std::make_unique<TelaDireta>(leitura, telaDe(b)); },
            [&](TelaDireta& d) { d.identificaPintado(numeros[i++ % numeros.size()]); });
        percentis(state, ms);
        return;
    }
    if (forma == Forma::DiretaPintada) {
        LeituraDireta leitura(b);
        TelaDireta d(leitura, telaDe(b));
        aquece([&](const std::string& n) { d.identificaPintado(n); });
        for (auto _ : state) {
            const std::string& t = numeros[i++ % numeros.size()];
            mede(ms, [&] { d.identificaPintado(t); });
        }
        percentis(state, ms);
        return;
    }
    std::unique_ptr<LeituraDireta> direta;
    std::unique_ptr<LeituraDaTelaPreparada> preparada;
    if (forma == Forma::DiretaPreparada) direta = std::make_unique<LeituraDireta>(b);
    if (forma == Forma::TelaPreparada) preparada = std::make_unique<LeituraDaTelaPreparada>(b, numeros[0]);
    Query lista;
    auto identifica = [&](const std::string& t) {
        switch (forma) {
            case Forma::Direta: identificaDireto(t); break;
            case Forma::Servico: identificaDesk(t); break;
            case Forma::ListaInteira: identificaListaInteira(lista, t); break;
            case Forma::DiretaPreparada: direta->identifica(t); break;
            case Forma::TelaPreparada: preparada->identifica(t); break;
            default: break;
        }
    };
    if (forma != Forma::ListaInteira) aquece(identifica);
    for (auto _ : state) {
        const std::string& t = numeros[i++ % numeros.size()];
        mede(ms, [&] { identifica(t); });
    }
    percentis(state, ms);
}

void inicio(benchmark::State& state, const Banco& b, bool listaInteira) {
    usa(b);
    Query lista;
    std::vector<double> ms;
    for (auto _ : state) {
        mede(ms, [&] {
            if (listaInteira) {
                abreListaInteira(lista);
                benchmark::DoNotOptimize(lista.fieldByName("NMCONSUMIDOR").asString());
            } else {
                Query* c = GetTodosCons(kFilial, "T", "T");
                benchmark::DoNotOptimize(c->fieldByName("NMCONSUMIDOR").asString());
            }
        });
    }
    percentis(state, ms);
}

// The search: the list unfiltered, its count and first screen; then typing.
void pesquisaAbre(benchmark::State& state, const Banco& b) {
    usa(b);
    std::vector<double> ms;
    for (auto _ : state) {
        Query* c = GetTodosCons(kFilial, "T", "T");
        // Puts the telephone filter of consumer 7 in force outside the sample, so what is timed is
        // removing it and showing the first rows.
        filtra(*c, filtroTelefone(telefone(7, 0)));  // as after an identification
        mede(ms, [&] {
            c->setFiltered(false);
            benchmark::DoNotOptimize(c->isEmpty());
            mostraTela(*c);
        });
    }
    percentis(state, ms);
}

// The first eight texts spell a name letter by letter, the last six a telephone. pesquisaDireta
// relies on this order, as it takes the first eight.
const std::vector<std::string> kDigitado = {"M", "MA", "MAR", "MARC", "MARCO", "MARCOS", "MARCOS ",
                                            "MARCOS S", "1", "11", "112", "1120", "11200", "112000"};

void pesquisaDigita(benchmark::State& state, const Banco& b) {
    usa(b);
    Query* c = GetTodosCons(kFilial, "T", "T");
    c->setFiltered(false);
    // Used below without a null test, so the list from GetTodosCons must be a paged one.
    platform::PagedRows* p = c->pagedRows();
    std::vector<double> ms;
    for (auto _ : state) {
        for (const std::string& texto : kDigitado) {
            mede(ms, [&] {
                p->narrow(texto);
                mostraTela(*c);
            });
        }
        // Widens the list again before the next round, so "M" starts from the full list. This step
        // is not among the samples.
        p->narrow("");
    }
    percentis(state, ms);
}

// The direct way to a narrowed screen: the consumer table alone through the
// name index, one statement with LIMIT.
void pesquisaDireta(benchmark::State& state, const Banco& b) {
    usa(b);
    Connection& c = rdmVendas->adcVendas;
    // COLLATE "C" makes PostgreSQL compare by bytes, which the prefix range below depends on;
    // SQLite does so by default.
    const bool pg = c.engine() == platform::db::Engine::PostgreSQL;
    const std::string nome = std::string("UPPER(NMCONSUMIDOR)") + (pg ? " COLLATE \"C\"" : "");
    // Turns the prefix into a range that an index can serve: "MAR" matches names from "MAR" up to,
    // but not including, "MAR" followed by P_TOPO, whose first byte sorts above the ASCII letters.
    const std::string sql = "SELECT * FROM CONSUMIDOR WHERE " + nome + " >= UPPER(:P_N) AND " + nome +
                            " < (UPPER(:P_N) || :P_TOPO) ORDER BY " + nome +
                            ", CDCLIENTE, CDCONSUMIDOR LIMIT 100";
    std::vector<double> ms;
    for (auto _ : state) {
        // Takes the name texts alone, because this statement does not search telephones.
        for (size_t k = 0; k < 8; ++k) {
            std::vector<Parameter> p(2);
            p[0].name = "P_N", p[0].setAsString(kDigitado[k]);
            p[1].name = "P_TOPO", p[1].setAsString("\xF4\x8F\xBF\xBF");
            mede(ms, [&] { benchmark::DoNotOptimize(c.query(sql, p)); });
        }
    }
    percentis(state, ms);
}

// ---------------------------------------------------------------- peak memory

// Child: start-up, 20 identifications, the search opened and narrowed.
int memoriaFilho(const std::string& url, const std::string& engine, int64_t n, bool listaInteira) {
    Banco b{engine, n, url};
    usa(b);
    Query lista;
    Query* c = GetTodosCons(kFilial, "T", "T");
    if (listaInteira) {
        // Each one holds the whole list, as the screen did; two show the peak.
        for (const std::string& t : chamadas(n, 2)) identificaListaInteira(lista, t);
    } else {
        desk::TfrmPedido& tl = telaDe(b);
        for (const std::string& t : chamadas(n, 20)) digita(tl, t), enter(tl);
    }
    if (!listaInteira) {
        c = GetTodosCons(kFilial, "T", "T");
        c->setFiltered(false);
        mostraTela(*c);
        for (const std::string& t : kDigitado) c->pagedRows()->narrow(t), mostraTela(*c);
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("%ld\n", u.ru_maxrss);
    return 0;
}

long memoria(const Banco& b, bool listaInteira) {
    int fd[2];
    if (pipe(fd) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], 1);
        close(fd[0]);
        const std::string n = std::to_string(b.consumidores);
        execl("/proc/self/exe", "bench_identify_scale", "--peak-memory", b.url.c_str(), b.engine.c_str(),
              n.c_str(), listaInteira ? "whole-list" : "desk", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fd[1]);
    char buf[64] = {};
    const ssize_t got = read(fd[0], buf, sizeof buf - 1);
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atol(buf) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 6 && std::string(argv[1]) == "--peak-memory") {
        const int rc = memoriaFilho(argv[2], argv[3], std::stoll(argv[4]), std::string(argv[5]) == "whole-list");
        tela.reset();
        return rc;
    }

    const std::vector<Banco> todos = bancos();
    const bool semMemoria = std::getenv("DESK_BENCH_NO_MEMORY") != nullptr;
    for (const Banco& b : todos) {
        prepara(b);
        if (semMemoria) continue;
        const long desk = memoria(b, false);
        const long listaInteira = b.consumidores <= 1'000'000 ? memoria(b, true) : -1;
        std::printf("peak memory %-10s %8lld consumers: desk %7.1f MB, whole list in memory %7.1f MB\n",
                    b.engine.c_str(), static_cast<long long>(b.consumidores), desk / 1024.0,
                    listaInteira / 1024.0);
        std::fflush(stdout);
    }
    std::fflush(stdout);

    for (const Banco& b : todos) {
        const std::string s = b.engine + "/" + std::to_string(b.consumidores);
        const int poucas = b.consumidores >= 1'000'000 ? 3 : b.consumidores >= 100'000 ? 5 : 20;
        auto reg = [&](const std::string& nome, auto fn) {
            return benchmark::RegisterBenchmark((nome + "/" + s).c_str(), fn)->Unit(benchmark::kMillisecond);
        };
        auto ident = [&](const std::string& nome, Forma forma, int vezes) {
            reg(nome, [b, forma](benchmark::State& st) { identificacao(st, b, forma); })->Iterations(vezes);
        };
        ident("Identify_direct", Forma::Direta, kTelefones);
        ident("Identify_directPrepared", Forma::DiretaPreparada, kTelefones);
        ident("Identify_directPainted", Forma::DiretaPintada, kTelefones);
        ident("Identify_directPaintedFresh", Forma::DiretaPintadaNova, 200);
        ident("Identify_screen", Forma::Tela, kTelefones);
        ident("Identify_screenPainted", Forma::TelaPintada, kTelefones);
        ident("Identify_screenFresh", Forma::TelaNova, 200);
        ident("Identify_serviceCalls", Forma::Servico, kTelefones);
        ident("Identify_deskStatementsPrepared", Forma::TelaPreparada, kTelefones);
        ident("Identify_wholeList", Forma::ListaInteira, poucas);
        reg("Startup_desk", [b](benchmark::State& st) { inicio(st, b, false); })->Iterations(20);
        reg("Startup_wholeList", [b](benchmark::State& st) { inicio(st, b, true); })->Iterations(poucas);
        reg("SearchOpen_desk", [b](benchmark::State& st) { pesquisaAbre(st, b); })->Iterations(20);
        reg("SearchKeystroke_desk", [b](benchmark::State& st) { pesquisaDigita(st, b); })->Iterations(10);
        reg("SearchKeystroke_direct", [b](benchmark::State& st) { pesquisaDireta(st, b); })->Iterations(10);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tela.reset();
    delete rdmVendas;
    rdmVendas = nullptr;
    return 0;
}
