// The host's balance service: a credit purchase recorded by a sibling module
// that leaves the balance update to the host ends with the consumer's
// statement and balance right, on each engine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/till/consumer_balance.h"
#include "app/till/qt_host.h"
#include "host/conexao.h"
#include "platform/data/format.h"
#include "schema/schema.h"
#include "service/exports.h"
#include "service/rdmvendas.h"
#include "support/db_test.h"
#include "support/scripted_host.h"

namespace {

using platform::DataPacket;
using platform::DateTime;
using platform::FieldDef;
using platform::FieldType;
using platform::Variant;

// Runs a credit purchase through the data service with a real QtHost behind one of its host
// services, and checks the balances stored in the statement. SetUp builds the schema, two
// statement lines with unusable balances, the host services and the global rdmVendas, in that
// order. The tests then trigger a recomputation, through the purchase or by a direct call, and
// compare what saldos reads back. TearDown undoes the global state, which would otherwise leak
// into later tests.
class ConsumerBalanceTest : public test_support::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        schema::createSchema(db(), false);
        db().execute("INSERT INTO PARAVEND (CDFILIAL, CDCLIENTE) VALUES ('0001', 'C1')");
        db().execute("INSERT INTO FAMSALDOFILI (CDFILIAL, CDFAMILISALD) VALUES ('0001', 'CRD')");
        // A credit of 50 and a debit of 20 whose balances were never computed.
        linha("2025-03-01 10:00:00", "C", 50);
        linha("2025-03-02 12:00:00", "D", 20);
        qtHost = std::make_unique<app::QtHost>(db(), tempDir());
        qtHost->log = [this](const std::string& l) { hostLog.push_back(l); };
        scripted.folder = tempDir();
        // The scripted services fill the whole table, then the balance entry alone is replaced by
        // the real host. The table is a member because its address is installed and has to stay
        // valid until TearDown.
        services = scripted.services();
        services.hbq00002 = qtHost.get();
        host::installHostServices(&services);
        ::setenv("DESK_DB_URL", connectionString().c_str(), 1);
        rdmVendas = new TrdmVendas();
        rdmVendas->adcVendas.open();
    }
    void TearDown() override {
        // TearDown also runs when SetUp returned early; deleting a null pointer does nothing. The
        // module goes first, while the host services and the database still exist.
        delete rdmVendas;
        rdmVendas = nullptr;
        ::unsetenv("DESK_DB_URL");
        host::installHostServices(nullptr);
        DbTest::TearDown();
    }
    // Binds the amount as the balance too, so the debit of 20 starts with balance 20 where 30 is
    // right. NRSEQMOVEXT is the same in each line, so lines of one consumer need different times.
    void linha(const char* quando, const char* tipo, double valor) {
        db().execute(
            "INSERT INTO EXTRATOCONS (CDCLIENTE, CDCONSUMIDOR, CDFAMILISALD, DTMOVEXTCONS,"
            " NRSEQMOVEXT, CDTIPORECE, IDTPMOVEXT, VRMOVEXTCONS, VRSALDCONEXT, CDFILIAL)"
            " VALUES ('C1', 'K1', 'CRD', :P_DT, '001', '001', :P_TIPO, :P_VALOR, :P_VALOR, '0001')",
            {platform::db::Parameter::dateTime("P_DT", DateTime::fromIso(quando)),
             platform::db::Parameter::text("P_TIPO", tipo),
             platform::db::Parameter::number("P_VALOR", valor)});
    }
    // Gives one text per line, made of type, amount and balance, oldest first. The order matters
    // because each balance builds on the line before it.
    std::vector<std::string> saldos() {
        std::vector<std::string> out;
        for (const auto& r : db().query("SELECT IDTPMOVEXT, VRMOVEXTCONS, VRSALDCONEXT FROM EXTRATOCONS"
                                        " WHERE CDCLIENTE = 'C1' AND CDCONSUMIDOR = 'K1'"
                                        " ORDER BY DTMOVEXTCONS")
                                 .rows)
            out.push_back(r[0].asString() + " " + platform::FormatFloat("0.00", r[1].asFloat()) +
                          " " + platform::FormatFloat("0.00", r[2].asFloat()));
        return out;
    }
    test_support::ScriptedHost scripted;
    host::HostServices services;
    std::unique_ptr<app::QtHost> qtHost;
    std::vector<std::string> hostLog;
};

// Builds a packet of one row. Values are matched to fields by position, so a field added or moved
// above needs the same change in the row below.
DataPacket compraDe(double valor) {
    std::vector<FieldDef> campos;
    auto campo = [&](const char* nome, FieldType tipo) {
        FieldDef f;
        f.name = nome;
        f.type = tipo;
        campos.push_back(f);
    };
    for (const char* n : {"IDTIPOMOVIVE", "DSMOVIVEND"}) campo(n, FieldType::String);
    campo("VRMOVIVEND", FieldType::Float);
    campo("CDTIPORECE", FieldType::String);
    campo("DTHRINCMOV", FieldType::DateTime);
    for (const char* n : {"NMTIPORECEORIG", "CDAGECHEQVEN", "CDBANCHEQVEN", "CDCNTCHEQVEN",
                          "NRCHEQUEVEND", "NRCARTBANCO", "CDNSUHOSTTEF"})
        campo(n, FieldType::String);
    campo("VRMOVIVEOUT", FieldType::Float);
    campo("VRCOTINDOUT", FieldType::Float);
    campo("DTDEPCHEQVEN", FieldType::DateTime);
    campo("DSOPEEXTCONS", FieldType::String);
    const Variant vazio{std::string()};
    return DataPacket(campos, {{Variant("4"), Variant("Crédito"), Variant(valor), Variant("001"),
                                Variant(DateTime::now()), Variant("Dinheiro"), vazio, vazio, vazio,
                                vazio, vazio, vazio, Variant(0.0), Variant(1.0), Variant::null(),
                                vazio}});
}

TEST_P(ConsumerBalanceTest, ACreditPurchaseLeftToTheHostLeavesTheBalancesRight) {
    const DateTime abertura = DateTime::now().date();
    const Variant r = setGravaCompCred(Variant(compraDe(25)), "0001", "002", "C1", "K1", "CRD",
                                       "", "N", "S", abertura, abertura);
    EXPECT_EQ(r, Variant(true));
    // The running balance is 50, then 50 - 20 = 30, then 30 + 25 = 55. The two older lines are
    // corrected as well, so the whole statement was recomputed and not just the new line.
    EXPECT_EQ(saldos(), (std::vector<std::string>{"C 50,00 50,00", "D 20,00 30,00",
                                                  "C 25,00 55,00"}));
    // Stops the test here if nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(hostLog.empty());
    EXPECT_EQ(hostLog.back(), "balances of consumer C1/K1 (branch 0001): 1 family recomputed");
}

TEST_P(ConsumerBalanceTest, AConsumerWithoutStatementLinesIsLeftAlone) {
    EXPECT_EQ(app::recomputeConsumerBalances(db(), "C1", "OUTRO"), 0);
    // The result counts families, not lines: both lines of K1 belong to CRD, which gives 1.
    EXPECT_EQ(app::recomputeConsumerBalances(db(), "C1", "K1"), 1);
    EXPECT_EQ(saldos(), (std::vector<std::string>{"C 50,00 50,00", "D 20,00 30,00"}));
}

INSTANTIATE_DB_TEST_SUITE_P(ConsumerBalanceTest);

}  // namespace
