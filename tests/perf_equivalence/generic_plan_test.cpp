// The consumer list's statements are kept prepared on PostgreSQL, so the server
// may run them with one generic plan for every value. Forced to that plan,
// every way the desk reads the list (an identification by any of the three
// telephones, the fallback by code, the search's pages, the narrowing by name
// and by number) still reads a handful of consumer rows, never the whole list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/clientdataset.h"
#include "platform/data/filter.h"
#include "schema/demo.h"
#include "schema/schema.h"
#include "service/exports.h"
#include "service/rdmvendas.h"
#include "support/data_service.h"
#include "support/db_test.h"

namespace {

constexpr int kConsumidores = 20'000;
// Far under the list; a page of the search reads about 100 keys and 100 rows.
constexpr int64_t kLidasNoMaximo = 1'000;

class GenericPlanTest : public test_support::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (isSQLite()) GTEST_SKIP() << "SQLite's plans never depend on the values";
        schema::synth(db(), kConsumidores, 1);
        db().execute("ANALYZE");
        servico = std::make_unique<test_support::DataService>(connectionString());
        rdmVendas->adcVendas.execute("SET plan_cache_mode = force_generic_plan");
    }
    void TearDown() override {
        servico.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<test_support::DataService> servico;

    // Consumer rows and index entries read so far by the desk's connection.
    int64_t lidas() {
        rdmVendas->adcVendas.query("SELECT pg_stat_force_next_flush()");
        const auto r = db().query(
            "SELECT (SELECT COALESCE(SUM(seq_tup_read), 0) FROM pg_stat_user_tables"
            "        WHERE schemaname = current_schema() AND relname = 'consumidor')"
            "     + (SELECT COALESCE(SUM(idx_tup_read), 0) FROM pg_stat_user_indexes"
            "        WHERE schemaname = current_schema() AND relname = 'consumidor')");
        return r.rows.at(0).at(0).asInteger();
    }

    // What `passo` read of the consumer table, each time of six (the server
    // settles on a plan after five runs).
    template <typename F>
    void lePoucas(const std::string& passo, F&& f) {
        for (int vez = 0; vez < 6; ++vez) {
            const int64_t antes = lidas();
            f(vez);
            const int64_t lido = lidas() - antes;
            EXPECT_LE(lido, kLidasNoMaximo) << passo << ", time " << vez + 1;
        }
    }
};

std::string telefone(int i, int qual) {
    switch (qual) {
        case 1: return "11" + std::to_string(40'000'000 + i);
        case 2: return "119" + std::to_string(50'000'000 + i);
        default: return "11" + std::to_string(20'000'000 + i);
    }
}

void filtra(platform::ClientDataSet& ds, const std::string& f) {
    ds.setFiltered(false);
    ds.setFilter(f);
    ds.setFiltered(true);
}

TEST_P(GenericPlanTest, EveryReadOfTheConsumerListStaysOnItsIndexes) {
    lePoucas("identification", [&](int vez) {
        const std::string t = platform::quoteFilterText(telefone(4 * (vez + 1) * 797, vez % 3));
        platform::db::Query* c = GetTodosCons(schema::kSynthFilial, "T", "T");
        filtra(*c, "NRTELECONS    = " + t + " OR NRTELE2CONS   = " + t + " OR NRCELULARCONS = " + t);
        ASSERT_EQ(c->recordCount(), 1) << telefone(4 * (vez + 1) * 797, vez % 3);
        EXPECT_FALSE(c->fieldByName("NMCONSUMIDOR").asString().empty());
    });
    lePoucas("fallback by code", [&](int) {
        platform::db::Query* c = GetTodosCons(schema::kSynthFilial, "T", "T");
        filtra(*c, "CDCONSUMIDOR = " + platform::quoteFilterText(""));
        EXPECT_EQ(c->recordCount(), 0);
    });
    lePoucas("search, first pages", [&](int) {
        platform::db::Query* c = GetTodosCons(schema::kSynthFilial, "T", "T");
        c->setFiltered(false);
        c->setRecNo(150);  // into the second page
        EXPECT_FALSE(c->fieldByName("CDCONSUMIDOR").asString().empty());
    });
    const char* const digitados[] = {"M", "MAR", "1120", "11200", "119500", "Z"};
    lePoucas("narrowing", [&](int vez) {
        platform::db::Query* c = GetTodosCons(schema::kSynthFilial, "T", "T");
        c->setFiltered(false);
        c->pagedRows()->narrow(digitados[vez]);
        for (int r = 0; r < 30 && r < c->pagedRows()->fetchedCount(); ++r) c->valueAt(r, 0);
    });
}

INSTANTIATE_DB_TEST_SUITE_P(GenericPlanTest);

}  // namespace
