// The demo branch and the synthetic branch on every engine.
#include <gtest/gtest.h>

#include "host/proxcodigo.h"
#include "schema/demo.h"
#include "schema/schema.h"
#include "support/db_test.h"

using host::TdtmQorProxCodigo;
using platform::DateTime;
using platform::db::EDatabaseError;

namespace {

class Data : public test_support::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        schema::createSchema(db(), false);
    }
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> out;
        for (const auto& r : db().query(sql).rows) out.push_back(r[0].isNull() ? "(null)" : r[0].asString());
        return out;
    }
};

TEST_P(Data, DemoBranchShowsTheCasesOfTheDesk) {
    platform::ScopedClock clock(DateTime::fromDateTime(2026, 3, 10, 18, 30, 0));
    schema::loadDemo(db());
    EXPECT_EQ(schema::checkSchema(db()), std::vector<std::string>{});

    // Shared number: two active consumers of the branch's clients.
    EXPECT_EQ(column("SELECT NMCONSUMIDOR FROM CONSUMIDOR WHERE NRTELECONS = '1132145678' "
                     "AND IDSITCONSUMI = '1' ORDER BY CDCONSUMIDOR"),
              (std::vector<std::string>{"Maria Aparecida dos Santos", "João Carlos Pereira"}));
    EXPECT_EQ(column("SELECT NMCONSUMIDOR FROM CONSUMIDOR WHERE IDSITCONSUMI = '2'"),
              std::vector<std::string>{"Francisco de Assis Lima"});
    EXPECT_EQ(column("SELECT NMCONSUMIDOR FROM CONSUMIDOR WHERE NRTELECONS IS NULL AND "
                     "NRTELE2CONS IS NULL AND NRCELULARCONS IS NOT NULL"),
              std::vector<std::string>{"Luana Ferreira Costa"});
    // Birthdays follow the clock: exactly one consumer is born in March.
    int born = 0;
    for (const auto& r : db().query("SELECT DTNASCCONS FROM CONSUMIDOR WHERE DTNASCCONS IS NOT NULL").rows)
        born += r[0].asDateTime().month() == 3;
    EXPECT_EQ(born, 1);
    // The club's consumers may not be served at the branch.
    EXPECT_EQ(column("SELECT CDCLIENTE FROM CLIENFILIAL WHERE CDFILIAL = '0001' AND IDPERMVENDAQOR = 'S' "
                     "ORDER BY CDCLIENTE"),
              (std::vector<std::string>{"1001", "1002"}));
    EXPECT_EQ(column("SELECT CDCAIXA FROM CAIXA WHERE IDIMPAUTCUPQOR = 'S'"), std::vector<std::string>{"002"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOJA WHERE CDFILIAL = '0001'"), 2);
    // Every delivery order carries the address reference of its consumer.
    EXPECT_EQ(count("SELECT COUNT(*) FROM COMANDAVEN CV JOIN VENDAREST VR ON VR.CDFILIAL = CV.CDFILIAL "
                    "AND VR.NRVENDAREST = CV.NRVENDAREST JOIN CONSUMIDOR C ON C.CDCLIENTE = VR.CDCLIENTE "
                    "AND C.CDCONSUMIDOR = VR.CDCONSUMIDOR WHERE CV.IDRETBALLOJA = 'N' "
                    "AND C.DSREFERENDECONS IS NOT NULL AND (CV.DSREFENDCONSCOM IS NULL "
                    "OR CV.DSREFENDCONSCOM <> C.DSREFERENDECONS)"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM COMANDAVEN WHERE DSREFENDCONSCOM IS NOT NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ITCOMANDAVEN WHERE IDSTPRCOMVEN = '6'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VENDA WHERE IDSITUVENDA = 'O'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM COMANDAVEN WHERE DSCOMANDA LIKE 'ENC_%' AND IDSINCAGENDA = 'N' "
                    "AND DTHRAGENDADA IS NOT NULL"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ITMENUCONFTE I JOIN TIPORECE T ON T.CDTIPORECE = I.CDIDENTBUTON "
                    "WHERE I.CDFILIAL = '0001' AND I.NRCONFTELA = '1' "
                    "AND (T.IDMOSTRARECE = 'N' OR I.IDTPBUTTON = '5')"), 5);
    // Payment lines are received payments ("E") or the change line ("S"): the
    // desk lists only the former.
    EXPECT_EQ(column("SELECT DISTINCT IDTIPOMOVIVEDLV FROM MOVCAIXADLV ORDER BY IDTIPOMOVIVEDLV"),
              (std::vector<std::string>{"E", "S"}));

    // New numbers follow the demo's own.
    TdtmQorProxCodigo n(db());
    EXPECT_EQ(n.PrxVendaRest("0001"), "0000000006");
    EXPECT_EQ(n.PrxComandaVen("0001"), "0000000006");
    EXPECT_EQ(n.PrxItemComanda("0001", "0000000002", 1), "004");
    EXPECT_EQ(n.PrxMovCaixa("0001", "002", DateTime::now(), 1), "0000000002");

    try {
        schema::loadDemo(db());
        FAIL() << "the demo was loaded twice";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("0001"), std::string::npos) << e.what();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONSUMIDOR"), 8);
}

TEST_P(Data, SynthFillsABranchWithUniqueTelephones) {
    std::vector<int64_t> seen;
    schema::SynthResult r = schema::synth(db(), 2500, 2, [&](const std::string& what, int64_t done, int64_t) {
        if (what == "consumers") seen.push_back(done);
    });
    EXPECT_TRUE(r.indexesRebuilt);
    EXPECT_EQ(r.orders, 5000);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 2500);
    EXPECT_EQ(schema::checkSchema(db()), std::vector<std::string>{});

    EXPECT_EQ(count("SELECT COUNT(*) FROM CONSUMIDOR C JOIN CLIENFILIAL L ON L.CDCLIENTE = C.CDCLIENTE "
                    "WHERE L.CDFILIAL = '0900' AND L.IDPERMVENDAQOR = 'S'"), 2500);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VENDAREST WHERE CDFILIAL = '0900'"), 5000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM COMANDAVEN WHERE CDFILIAL = '0900'"), 5000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ITCOMANDAVEN WHERE CDFILIAL = '0900'"), 10000);
    // No telephone is used twice, in any of the three columns.
    const std::string phones = "SELECT NRTELECONS AS T FROM CONSUMIDOR UNION ALL SELECT NRTELE2CONS FROM "
                               "CONSUMIDOR WHERE NRTELE2CONS IS NOT NULL UNION ALL SELECT NRCELULARCONS "
                               "FROM CONSUMIDOR";
    EXPECT_EQ(count("SELECT COUNT(*) FROM (" + phones + ") P"),
              count("SELECT COUNT(DISTINCT T) FROM (" + phones + ") P"));
    // A realistic fill: most columns of a consumer hold a value.
    auto row = db().query("SELECT * FROM CONSUMIDOR WHERE CDCONSUMIDOR = '4'");
    int filled = 0;
    for (const auto& v : row.rows.at(0)) filled += !v.isNull();
    EXPECT_GE(filled, 32);

    TdtmQorProxCodigo n(db());
    EXPECT_EQ(n.PrxVendaRest("0900"), "0000005001");
    EXPECT_EQ(n.PrxItemComanda("0900", "0000000007", 1), "003");
    EXPECT_THROW(schema::synth(db(), 10, 1), EDatabaseError);
}

bool validCpf(const std::string& c) {
    if (c.size() != 11) return false;
    for (int k = 9; k <= 10; ++k) {
        int sum = 0;
        for (int i = 0; i < k; ++i) sum += (c[i] - '0') * (k + 1 - i);
        if ((sum * 10) % 11 % 10 != c[k] - '0') return false;
    }
    return true;
}

TEST_P(Data, SynthWritesTheSameRowsOnBothEngines) {
    platform::ScopedClock clock(DateTime::fromDateTime(2026, 3, 10, 18, 30, 0));
    schema::synth(db(), 8, 1);
    auto c = db().query("SELECT NMCONSUMIDOR, NRTELECONS, NRTELE2CONS, NRCELULARCONS, NRCPFRESPCON, "
                        "DTNASCCONS, DSEMAILCONS, NRCEPCONS, DSENDECONS, DSCOMPLENDECONS, CDEXCONSUMID, "
                        "VRMAXDEBCONS FROM CONSUMIDOR WHERE CDCONSUMIDOR = '8'").rows.at(0);
    EXPECT_EQ(c[0].asString(), "Isabela Silva Lima");
    EXPECT_EQ(c[1].asString(), "1120000008");
    EXPECT_EQ(c[2].asString(), "1140000008");
    EXPECT_EQ(c[3].asString(), "11950000008");
    EXPECT_TRUE(validCpf(c[4].asString())) << c[4].asString();
    EXPECT_EQ(c[5].asDateTime(), DateTime::fromDate(1958, 9, 9));
    EXPECT_EQ(c[6].asString(), "isabela.silva8@exemplo.com.br");
    EXPECT_EQ(c[7].asString(), "01308-008");
    EXPECT_EQ(c[8].asString(), "Rua Tutóia");
    EXPECT_EQ(c[9].asString(), "Apto 19");
    EXPECT_EQ(c[10].asString(), "EXT8");
    EXPECT_EQ(c[11].asFloat(), 150.0);
    EXPECT_TRUE(db().query("SELECT NRTELE2CONS FROM CONSUMIDOR WHERE CDCONSUMIDOR = '7'").rows.at(0).at(0).isNull());

    auto o = db().query("SELECT H.DTHRABERMESA, T.DSCOMANDA, T.VRACRCOMANDA, T.IDORGCMDVENDA, I.CDPRODUTO, "
                        "I.QTPRODCOMVEN, I.VRPRECCOMVEN FROM VENDAREST H JOIN COMANDAVEN T ON "
                        "T.CDFILIAL = H.CDFILIAL AND T.NRVENDAREST = H.NRVENDAREST JOIN ITCOMANDAVEN I ON "
                        "I.CDFILIAL = T.CDFILIAL AND I.NRVENDAREST = T.NRVENDAREST AND I.NRPRODCOMVEN = '001' "
                        "WHERE H.NRVENDAREST = '0000000001'").rows.at(0);
    EXPECT_EQ(o[0].asDateTime(), DateTime::fromDate(2026, 3, 10).addDays(-620).addMSecs(673 * 60000LL));
    EXPECT_EQ(o[1].asString(), "DLV_0000000001");
    EXPECT_EQ(o[2].asFloat(), 6.00);
    EXPECT_EQ(o[3].asString(), "DLV_IFO");
    EXPECT_EQ(o[4].asString(), "5002");
    EXPECT_EQ(o[5].asFloat(), 2.0);
    EXPECT_EQ(o[6].asFloat(), 54.90);
}

TEST_P(Data, SynthBesideTheDemoKeepsItsIndexes) {
    schema::loadDemo(db());
    schema::SynthResult r = schema::synth(db(), 50, 0);
    EXPECT_FALSE(r.indexesRebuilt);
    EXPECT_EQ(r.orders, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONSUMIDOR"), 58);
    EXPECT_EQ(schema::checkSchema(db()), std::vector<std::string>{});
}

INSTANTIATE_DB_TEST_SUITE_P(Data);

}  // namespace
