// The consumer list that searches in the database gives what the whole list
// filtered in memory gives: the same rows for every filter the identification
// builds, the same row after a locate, and every row once when paged.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/data/filter.h"
#include "schema/schema.h"
#include "service/consumidor_query.h"
#include "service/exports.h"
#include "service/rdmvendas.h"
#include "support/data_service.h"
#include "support/db_test.h"

namespace {

using platform::Variant;
using platform::quoteFilterText;
using platform::db::Query;
using service::ConsumidorQuery;

// The branch's consumers in one situation, restricted by consumer and client
// ("T": any), with optional place rows: the shape of the desk's consumer list.
std::string consumidores(const char* situacao) {
    // The situation is written into the text as a literal, while branch, consumer and client stay
    // parameters. The join on CLIENFILIAL drops clients the branch may not sell to, and the left
    // join keeps consumers that have no BAIRRO row. There is no ORDER BY, so nothing may rely on
    // the row order of a plain query.
    return std::string(
               "SELECT C.CDCLIENTE AS CDCLIENTE, C.CDCONSUMIDOR AS CDCONSUMIDOR,"
               " C.NMCONSUMIDOR AS NMCONSUMIDOR, C.IDSITCONSUMI AS IDSITCONSUMI,"
               " C.NRTELECONS AS NRTELECONS, C.NRTELE2CONS AS NRTELE2CONS,"
               " C.NRCELULARCONS AS NRCELULARCONS, B.NMBAIRRO AS NMBAIRRO,"
               " B.VRTXENTREGA AS VRTXENTREGA, C.DTNASCCONS AS DTNASCCONS, F.NMFILIAL AS NMFILIAL"
               " FROM CONSUMIDOR C"
               " JOIN CLIENFILIAL CF ON CF.CDCLIENTE = C.CDCLIENTE AND CF.CDFILIAL = :P_CDFILIAL"
               " AND CF.IDPERMVENDAQOR = 'S'"
               " JOIN FILIAL F ON F.CDFILIAL = CF.CDFILIAL"
               " LEFT JOIN BAIRRO B ON B.CDPAIS = C.CDPAIS AND B.SGESTADO = C.SGESTADO"
               " AND B.CDMUNICIPIO = C.CDMUNICIPIO AND B.CDBAIRRO = C.CDBAIRRO"
               " WHERE C.IDSITCONSUMI = '") +
           situacao +
           "' AND (C.CDCONSUMIDOR = :P_CDCONSUMIDOR OR :P_CDCONSUMIDOR = 'T')"
           " AND (C.CDCLIENTE = :P_CDCLIENTE OR :P_CDCLIENTE = 'T')";
}

// One seeded row. A null telephone is stored as SQL null, not as an empty string, which matters
// for the negated filter below.
struct Consumidor {
    const char* cliente;
    const char* codigo;
    const char* nome;
    const char* situacao;
    const char* tele;
    const char* tele2;
    const char* celular;
};

// Six of these rows form the active list of branch 0001: Ana, Bruno, Carla, Davi, Elsa and Gil.
// Fábio has situation 2, and Hugo's client 3 has IDPERMVENDAQOR 'N'. The expected counts in the
// tests rest on this, so a new row may change them.
const Consumidor kConsumidores[] = {
    {"1", "5", "Ana Souza", "1", "1133334444", "1155556666", "11999990000"},
    {"1", "6", "Bruno Lima", "1", nullptr, nullptr, "11988887777"},  // only a mobile
    {"1", "7", "Carla Dias", "1", "1122223333", nullptr, nullptr},    // shares a number
    {"2", "8", "Davi Reis", "1", "1122223333", nullptr, nullptr},
    {"2", "5", "Elsa Prado", "1", "1144445555", nullptr, nullptr},   // code 5 of another client
    {"1", "9", "Fábio Melo", "2", "1177778888", nullptr, nullptr},   // inactive
    {"1", "O'1", "Gil O'Hara", "1", "1166667777", nullptr, nullptr},  // a code with a quote
    {"3", "1", "Hugo Alves", "1", "1133334444", nullptr, nullptr},   // client not sold to here
};

class ConsumidorQueryTest : public test_support::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        schema::createSchema(db(), false);
        db().execute("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0001', 'Centro')");
        for (const char* c : {"1", "2", "3"})
            db().execute("INSERT INTO CLIENTE (CDCLIENTE, NMFANTCLIE) VALUES ('" + std::string(c) + "', 'C')");
        db().execute("INSERT INTO CLIENFILIAL (CDCLIENTE, CDFILIAL, IDPERMVENDAQOR) VALUES ('1', '0001', 'S')");
        db().execute("INSERT INTO CLIENFILIAL (CDCLIENTE, CDFILIAL, IDPERMVENDAQOR) VALUES ('2', '0001', 'S')");
        db().execute("INSERT INTO CLIENFILIAL (CDCLIENTE, CDFILIAL, IDPERMVENDAQOR) VALUES ('3', '0001', 'N')");
        for (const Consumidor& c : kConsumidores) insere(c);
        // The data service, for its own consumer lists.
        servico = std::make_unique<test_support::DataService>(connectionString());
    }

    void TearDown() override {
        servico.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<test_support::DataService> servico;

    void insere(const Consumidor& c) {
        auto p = [](const char* name, const char* v) {
            platform::db::Parameter x;
            x.name = name;
            if (v) x.setAsString(v);
            else x.setNull();
            return x;
        };
        db().execute(
            "INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, IDSITCONSUMI, NRTELECONS,"
            " NRTELE2CONS, NRCELULARCONS) VALUES (:A, :B, :C, :D, :E, :F, :G)",
            {p("A", c.cliente), p("B", c.codigo), p("C", c.nome), p("D", c.situacao), p("E", c.tele),
             p("F", c.tele2), p("G", c.celular)});
    }

    // An empty texto takes the statement above. A given one is run as it stands and must name the
    // same three parameters, because they are bound in either case.
    void abre(Query& q, const char* situacao, const std::string& consumidor, const std::string& cliente,
              const std::string& texto = {}) {
        q.connection = &db();
        q.setSQL(texto.empty() ? consumidores(situacao) : texto);
        q.paramByName("P_CDFILIAL").setAsString("0001");
        q.paramByName("P_CDCONSUMIDOR").setAsString(consumidor);
        q.paramByName("P_CDCLIENTE").setAsString(cliente);
        q.open();
    }

    // The filter is off while its text changes, so the new text takes effect when it is switched
    // on. The case of changing it while on is tested separately.
    static void filtra(platform::ClientDataSet& ds, const std::string& filtro) {
        ds.setFiltered(false);
        ds.setFilter(filtro);
        ds.setFiltered(true);
    }

    // Every visible row as text, in key order, walked with the cursor.
    static std::vector<std::string> linhas(platform::ClientDataSet& ds) {
        std::vector<std::string> out;
        for (ds.first(); !ds.eof(); ds.next()) {
            std::string linha;
            for (platform::Field* f : ds.fields()) linha += f->fieldName() + "=" + f->asString() + "|";
            out.push_back(linha);
        }
        // Makes the comparison independent of the order in which each list yields its rows. The
        // walk has left the cursor past the last row, which callers must allow for.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Client and consumer together, since a consumer code alone is not unique: code 5 exists as
    // 1/5 and 2/5.
    static std::string atual(platform::ClientDataSet& ds) {
        return ds.fieldByName("CDCLIENTE").asString() + "/" + ds.fieldByName("CDCONSUMIDOR").asString();
    }
};

// A match in one of the three columns is enough: 11988887777 finds Bruno, whose other two are
// null. quoteFilterText keeps a quote as part of the value, so 1' OR '1'='1 matches no row.
std::string telefone(const std::string& t) {
    const std::string q = quoteFilterText(t);
    return "NRTELECONS    = " + q + " OR NRTELE2CONS   = " + q + " OR NRCELULARCONS = " + q;
}

struct Caso {
    const char* nome;
    const char* situacao;
    std::string consumidor, cliente;  // the list's restriction
    std::string filtro;
    // Written by hand, so that two lists agreeing on a wrong answer still fail.
    size_t linhas;
    ConsumidorQuery::Mode modo;
    const char* localiza = nullptr;  // CDCONSUMIDOR to move to afterwards
};

TEST_P(ConsumidorQueryTest, SelectsWhatTheWholeListFilteredInMemorySelects) {
    using M = ConsumidorQuery::Mode;
    // The counts follow from the seeded rows. 1133334444 gives 1, Ana, because Hugo's client is
    // not sold to; 1122223333 gives 2, Carla and Davi, or 1 when the list is limited to client 1.
    // The negation gives 4 of the 6: Carla and Davi drop out, while Bruno stays although his
    // NRTELECONS is null.
    const Caso casos[] = {
        {"main telephone", "1", "T", "T", telefone("1133334444"), 1, M::Indexed},
        {"second telephone", "1", "T", "T", telefone("1155556666"), 1, M::Indexed},
        {"mobile only", "1", "T", "T", telefone("11988887777"), 1, M::Indexed},
        {"shared number", "1", "T", "T", telefone("1122223333"), 2, M::Indexed, "8"},
        {"shared number, code not among them", "1", "T", "T", telefone("1122223333"), 2, M::Indexed, "5"},
        {"inactive on the active list", "1", "T", "T", telefone("1177778888"), 0, M::Indexed},
        {"inactive on the inactive list", "2", "T", "T", telefone("1177778888"), 1, M::Indexed},
        {"unknown number", "1", "T", "T", telefone("1100000000"), 0, M::Indexed},
        {"empty code fallback", "1", "T", "T", "CDCONSUMIDOR = " + quoteFilterText(""), 0, M::Indexed},
        {"code without client", "1", "T", "T", "CDCONSUMIDOR = '5'", 2, M::Indexed, "5"},
        {"code and client", "1", "T", "T", "CDCONSUMIDOR = '5'AND CDCLIENTE = '1'", 1, M::Indexed},
        {"code and client of the search", "1", "T", "T", telefone("2") , 0, M::Indexed},
        {"code with a quote", "1", "T", "T", "CDCONSUMIDOR = " + quoteFilterText("O'1"), 1, M::Indexed},
        {"quote in a telephone", "1", "T", "T", telefone("1' OR '1'='1"), 0, M::Indexed},
        {"list of one client", "1", "T", "1", telefone("1122223333"), 1, M::Indexed},
        {"list of one consumer", "1", "5", "T", "CDCONSUMIDOR = '5'", 2, M::Indexed},
        {"other columns: in memory", "1", "T", "T", "NMCONSUMIDOR = 'Ana Souza'", 1, M::InMemory},
        {"negation: in memory", "1", "T", "T", "NOT NRTELECONS = '1122223333'", 4, M::InMemory},
        {"empty filter", "1", "T", "T", "", 6, M::WholeList},
    };
    for (bool doServico : {false, true})
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + (doServico ? " (data service's list)" : ""));
        Query legado;
        ConsumidorQuery propria;
        ConsumidorQuery* lista = &propria;
        if (doServico) {
            // The data service's own list against its statement run whole.
            const bool ativos = std::string(c.situacao) == "1";
            platform::db::Query* q = ativos ? GetTodosCons("0001", c.consumidor, c.cliente)
                                            : GetStatusCons("0001", c.consumidor, c.cliente);
            // The functions return the base type; the cast checks that the service really hands
            // out the searching list.
            lista = dynamic_cast<ConsumidorQuery*>(q);
            ASSERT_NE(lista, nullptr);
            // The plain query runs the service's own statement, so both sides read the same SQL
            // and differ in how the filter is applied.
            abre(legado, c.situacao, c.consumidor, c.cliente,
                 (ativos ? rdmVendas->adqTodosCons : rdmVendas->adqStatusCons).sql());
        } else {
            abre(legado, c.situacao, c.consumidor, c.cliente);
            abre(propria, c.situacao, c.consumidor, c.cliente);
        }
        ConsumidorQuery& nova = *lista;
        filtra(legado, c.filtro);
        filtra(nova, c.filtro);
        EXPECT_EQ(nova.mode(), c.modo);
        EXPECT_EQ(nova.recordCount(), legado.recordCount());
        EXPECT_EQ(static_cast<size_t>(nova.recordCount()), c.linhas);
        EXPECT_TRUE(nova.filtered());
        EXPECT_EQ(nova.filter(), c.filtro);
        EXPECT_EQ(linhas(nova), linhas(legado));
        if (c.localiza) {
            // Both cursors stand at the end after linhas. Code 8 is among the rows and code 5 is
            // not; either way the two lists must return the same result and stop on the same row.
            EXPECT_EQ(nova.locate("CDCONSUMIDOR", Variant(c.localiza)),
                      legado.locate("CDCONSUMIDOR", Variant(c.localiza)));
            EXPECT_EQ(atual(nova), atual(legado));
        }
    }
}

TEST_P(ConsumidorQueryTest, FilterSwitchedOffAndChangedWhileOnGivesTheWholeListAgain) {
    Query legado;
    ConsumidorQuery nova;
    abre(legado, "1", "T", "T");
    abre(nova, "1", "T", "T");
    filtra(nova, telefone("1122223333"));
    nova.setFilter("CDCONSUMIDOR = '6'");  // changed while on
    filtra(legado, "CDCONSUMIDOR = '6'");
    EXPECT_EQ(linhas(nova), linhas(legado));
    // linhas left the cursor at the end of a one-row result; switching the filter off has to bring
    // back the whole list and stand on its first row.
    nova.setFiltered(false);
    legado.setFiltered(false);
    EXPECT_EQ(nova.mode(), ConsumidorQuery::Mode::WholeList);
    // Read at once, without a move: the first row of the whole list (client and consumer order).
    EXPECT_EQ(atual(nova), "1/5");
    EXPECT_FALSE(nova.eof());
    EXPECT_EQ(nova.recordCount(), legado.recordCount());
    EXPECT_EQ(linhas(nova), linhas(legado));
    // Reopened with the filter on, as each identification reopens the list.
    filtra(nova, telefone("1122223333"));
    filtra(legado, telefone("1122223333"));
    // Closing keeps the filter text and its switch, so opening applies the filter again without
    // another call.
    for (Query* q : {static_cast<Query*>(&nova), &legado}) {
        q->close();
        q->paramByName("P_CDFILIAL").setAsString("0001");
        q->paramByName("P_CDCONSUMIDOR").setAsString("T");
        q->paramByName("P_CDCLIENTE").setAsString("T");
        q->open();
    }
    EXPECT_EQ(nova.mode(), ConsumidorQuery::Mode::Indexed);
    EXPECT_EQ(linhas(nova), linhas(legado));
    nova.setFiltered(false);
    legado.setFiltered(false);
    // A bad filter text fails as on any data set and leaves the list as it was.
    nova.setFilter("NRTELECONS = ");
    EXPECT_THROW(nova.setFiltered(true), platform::EFilterError);
    EXPECT_FALSE(nova.filtered());
    EXPECT_EQ(linhas(nova), linhas(legado));
}

class ConsumidorPagingTest : public ConsumidorQueryTest {
protected:
    // Two full pages and part of a third, on top of the six active rows of the base fixture. The
    // counts expected below fit pages of 100 rows: 237 rows, coded P1000 to P1236.
    static constexpr int kMuitos = 2 * ConsumidorQuery::kPageRows + 37;
    void SetUp() override {
        ConsumidorQueryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Without the commit the batch is rolled back when tx is destroyed, and the list would
        // hold just the six base rows.
        platform::db::Transaction tx(db());
        for (int i = 0; i < kMuitos; ++i) {
            // Odd numbers go to client 1 and even ones to client 2, so the list's order, client
            // first, is not the order of insertion. Number 1005 gets telephone 2191005.
            const std::string n = std::to_string(1000 + i);
            db().execute("INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, IDSITCONSUMI,"
                         " NRTELECONS) VALUES ('" + std::string(i % 2 ? "1" : "2") + "', 'P" + n +
                         "', 'Paulo " + n + "', '1', '219" + n + "')");
        }
        tx.commit();
    }
};

TEST_P(ConsumidorPagingTest, VisitsEveryRowOnceFetchingOnlyWhatIsVisited) {
    Query legado;
    ConsumidorQuery nova;
    abre(legado, "1", "T", "T");
    abre(nova, "1", "T", "T");
    // Opening fetched the first row only; asking for the count of a long list
    // fetches a page and gives the rows fetched so far.
    EXPECT_EQ(nova.fetchedCount(), ConsumidorQuery::kFirstPageRows);
    // On a partly fetched list recordCount is a lower bound, not a total: code that needs the full
    // number must walk to the end first, as the loop below does.
    EXPECT_GE(nova.recordCount(), ConsumidorQuery::kPageRows);
    EXPECT_LT(nova.recordCount(), legado.recordCount());
    EXPECT_EQ(nova.recordCount(), nova.fetchedCount());
    std::vector<std::string> vistas;
    std::set<std::string> unicas;
    for (nova.first(); !nova.eof(); nova.next()) {
        vistas.push_back(atual(nova));
        unicas.insert(atual(nova));
    }
    EXPECT_EQ(vistas.size(), static_cast<size_t>(legado.recordCount()));
    EXPECT_EQ(nova.recordCount(), legado.recordCount());
    EXPECT_EQ(unicas.size(), vistas.size());
    EXPECT_TRUE(std::is_sorted(vistas.begin(), vistas.end()));
    EXPECT_EQ(linhas(nova), linhas(legado));

    // A grid fetching on demand gets the same rows, page by page.
    ConsumidorQuery grade;
    abre(grade, "1", "T", "T");
    platform::PagedRows* paginas = grade.pagedRows();
    ASSERT_NE(paginas, nullptr);
    int rodadas = 0;
    while (paginas->canFetchMore()) {
        paginas->fetchMore();
        ++rodadas;
    }
    EXPECT_GE(rodadas, 2);
    EXPECT_EQ(paginas->fetchedCount(), legado.recordCount());
    std::set<std::string> chaves;
    // Columns 0 and 1 are the first two of the SELECT, CDCLIENTE and CDCONSUMIDOR, so the keys
    // have the form atual gives.
    for (int r = 0; r < paginas->fetchedCount(); ++r)
        chaves.insert(grade.valueAt(r, 0).asString() + "/" + grade.valueAt(r, 1).asString());
    EXPECT_EQ(chaves, unicas);
}

TEST_P(ConsumidorPagingTest, NarrowsByTheStartOfTheNameOrOfTheTelephone) {
    ConsumidorQuery nova;
    abre(nova, "1", "T", "T");
    platform::PagedRows& paginas = *nova.pagedRows();
    // The counts come from the codes: "paulo 10" covers 1000 to 1099, so 100 rows; "219100" covers
    // 1000 to 1009, so 10; "21912" covers 1200 to 1236, so 37. The brackets in "(21)9100" are
    // ignored, which gives the same 10 rows.
    struct Estreita {
        const char* texto;
        int linhas;
    } casos[] = {
        {"paulo 10", 100},             // case-insensitive, many pages
        {"PAULO 1005", 1},
        {"ana", 1},
        {"219100", 10},              // a telephone start
        {"(21)9100", 10},            // typed with the mask
        {"21912", 37},
        {"2191005", 1},
        {"zz", 0},
        {"", 6 + kMuitos},           // the whole list again
    };
    for (const Estreita& c : casos) {
        SCOPED_TRACE(c.texto);
        paginas.narrow(c.texto);
        EXPECT_FALSE(nova.filtered());
        std::set<std::string> unicas;
        int vistas = 0;
        for (nova.first(); !nova.eof(); nova.next(), ++vistas) unicas.insert(atual(nova));
        EXPECT_EQ(vistas, c.linhas);
        // Asked after the walk, when every row has been fetched; earlier, the count of a long
        // result could be partial.
        EXPECT_EQ(nova.recordCount(), c.linhas);
        EXPECT_EQ(static_cast<int>(unicas.size()), c.linhas);
    }
    // The identification's filter still selects on the narrowed list.
    paginas.narrow("paulo");
    // Paulo telephones begin with 219, so the one match is Ana: the filter finds her although
    // "paulo" does not fit her name.
    filtra(nova, telefone("1133334444"));
    EXPECT_EQ(nova.recordCount(), 1);
    EXPECT_EQ(atual(nova), "1/5");
}

// GoogleTest runs TEST_P bodies only for instantiated suites, so the derived fixture needs a line
// of its own.
INSTANTIATE_DB_TEST_SUITE_P(ConsumidorQueryTest);
INSTANTIATE_DB_TEST_SUITE_P(ConsumidorPagingTest);

}  // namespace
