// The data module frame: components, statement texts by engine, connection
// set-up at every connect and the transaction helpers.
#include <filesystem>
#include <stdexcept>

#include "servico_fixture.h"
#include "service/statements.h"

namespace service_test {
namespace {

using platform::db::Engine;

class RdmVendasTest : public ServiceTest {};

TEST_P(RdmVendasTest, HasEveryStatementOfTheCatalogueByName) {
    // The names are looked up as strings at run time, so the compiler cannot notice a component
    // that was renamed or left out of the lookup.
    const char* consultas[] = {
        "AdqBaixaTConsumid", "adqHistoricoVendas", "adqHistItemVenda", "adqHistoricoPed",
        "adqHistItemPed", "adqEnderecos", "adqTodosCons", "adqStatusCons", "adqEndeFili",
        "adqCliDlv", "adqDsComanda", "adqImpAutCupQor", "adqVerificaStatus2", "adqVerificaStatus",
        "adqValPedExiste", "adqBuscaPagamento", "adqTotalVenda", "adqTotalPagto", "adqTipoRece",
        "adqMaxMovCaixaDlv", "adqSubGrProd", "adqDescQtdeSub", "adqParaVend",
        "adqMinDtMovExtCons", "adqFamiliaSaldo"};
    const char* comandos[] = {
        "acmVendaRest", "acmAbreComanda", "acmCancItComandaVen", "acmCancComandaVen",
        "acmCancVendaRest", "acmCancMovCaixaDlv", "acmUpdEndEntr", "acmUpdComandaAux",
        "acmUpdDataEntrega", "acmUpdDataHoraEntrega", "acmUpdComandaVen", "acmUpdOrigemPed",
        "acmUpdNumPed", "acmUpdItComandaVen", "acmAlteraTroco", "acmCriaMovCaixaDlv",
        "acmCriaMovCaixaEnc", "acmUpdDescQtdeSub", "acmCriaMovCaixa", "acmInsEXTRATOCONS"};
    const char* lojas[] = {"assBaixaTConsumid", "assHistoricoVendas", "assHistItemVenda",
                           "assHistoricoPed", "assHistItemPed", "assEnderecos", "assTodosCons",
                           "assStatusCons", "assDsComanda", "assUpdDataEntrega", "assTotalVenda",
                           "assTipoRece", "adsInsEXTRATOCONS"};
    // EXPECT rather than ASSERT lets one run name all the components that are missing.
    for (const char* n : consultas) EXPECT_NE(rdmVendas->findQuery(n), nullptr) << n;
    for (const char* n : comandos) EXPECT_NE(rdmVendas->findCommand(n), nullptr) << n;
    for (const char* n : lojas) EXPECT_NE(rdmVendas->findStore(n), nullptr) << n;
}

// Every registered text is in its statement, in the dialect of the engine reached.
void expectTextsOf(Engine engine) {
    // With nothing registered the loop would check nothing and pass. A failed ASSERT leaves this
    // helper, not the calling test.
    ASSERT_FALSE(service::registeredStatements().empty());
    for (const service::StatementText& t : service::registeredStatements()) {
        const std::string& want = t.textFor(engine);
        // A registered name may belong to a query or to a command, so both are tried before it
        // counts as missing.
        if (platform::db::Query* q = rdmVendas->findQuery(t.statement))
            EXPECT_EQ(q->sql(), want) << t.statement;
        else if (platform::db::Command* c = rdmVendas->findCommand(t.statement))
            EXPECT_EQ(c->commandText(), want) << t.statement;
        else
            ADD_FAILURE() << "no statement " << t.statement;
    }
}

TEST_P(RdmVendasTest, StatementsCarryTheTextOfTheEngineInUse) {
    expectTextsOf(engine());
    // The consumer lists read the long reference text as text in each engine's own way.
    const std::string& sql = rdmVendas->adqTodosCons.sql();
    // One spelling tells the dialects apart: VARCHAR(2000) on PostgreSQL, AS TEXT otherwise.
    EXPECT_NE(sql.find(isPostgreSQL() ? "VARCHAR(2000)" : "AS TEXT"), std::string::npos);
}

TEST_P(RdmVendasTest, EveryConnectTakesTheSettingsAgain) {
    // The settings are taken at connect, so the module is disconnected before the variable
    // changes.
    rdmVendas->MtsDataModuleDeactivate();
    EXPECT_FALSE(rdmVendas->adcVendas.connected());
    // The settings now name another database; the next connect goes there and
    // the statements follow its engine.
    const std::string outro = "sqlite:" + (std::filesystem::path(tempDir()) / "outro.db").string();
    {
        // The block ends this connection object before the service opens the same file.
        platform::db::Connection criacao;  // an empty database, made on purpose
        criacao.connectionString = outro;
        criacao.createIfMissing = true;
        criacao.open();
    }
    ::setenv("DESK_DB_URL", outro.c_str(), 1);
    // On a PostgreSQL run this goes over to SQLite, so the statement texts have to be replaced
    // along with the connection string.
    rdmVendas->MtsDataModuleActivate();
    EXPECT_EQ(rdmVendas->adcVendas.connectionString, outro);
    EXPECT_EQ(rdmVendas->adcVendas.engine(), Engine::SQLite);
    expectTextsOf(Engine::SQLite);
    // On a SQLite run the engine is the same before and after; the missing tables show that calls
    // reach the new file and not the old one.
    EXPECT_EQ(falha(getEndeFili()).empty(), false) << "the other database has no tables";
}

TEST_P(RdmVendasTest, TransactionHelpersActOnlyWhenTheyCan) {
    platform::db::Connection& c = rdmVendas->adcVendas;
    // With no transaction open, commit and rollback do nothing and do not throw.
    EXPECT_NO_THROW(rdmVendas->CommitTrans());
    EXPECT_NO_THROW(rdmVendas->RollbackTrans());
    rdmVendas->StartTrans();
    EXPECT_NO_THROW(rdmVendas->StartTrans());  // one is open: nothing happens
    EXPECT_TRUE(c.inTransaction());
    c.execute("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0009', 'Desfeita')");
    // One rollback has to end it all: the second StartTrans opened no inner level that would need
    // its own.
    rdmVendas->RollbackTrans();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_TRUE(c.query("SELECT * FROM FILIAL WHERE CDFILIAL = '0009'").rows.empty());

    rdmVendas->StartTrans();
    c.execute("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0008', 'Gravada')");
    rdmVendas->CommitTrans();
    EXPECT_FALSE(c.inTransaction());
    // This reads through the test's own connection, which sees the row only once the service's
    // connection has committed it.
    EXPECT_EQ(db().query("SELECT * FROM FILIAL WHERE CDFILIAL = '0008'").rows.size(), 1u);
}

TEST_P(RdmVendasTest, CallsBeforeTheServiceExistsFailClearly) {
    // Null stands for a service that is not there. The fixture's TearDown deletes the pointer
    // again, which does nothing on null.
    delete rdmVendas;
    rdmVendas = nullptr;
    EXPECT_NE(falha(getEndeFili()), "");
    EXPECT_NE(falha(GetPedidos("C1", "K1")), "");
    EXPECT_NE(falha(getDsComandaExist("0001", "0000000001")), "");
    // Here the failure is an exception and not a text, as with the numbering wrappers when the
    // database fails.
    EXPECT_THROW(PrxComanda("0001"), std::logic_error);
    // The write side answers the same way (the screen's row change reaches the payments).
    EXPECT_NE(falha(getRecebimentoPedido("0001", "0000000001")), "");
    EXPECT_NE(falha(getTipoRece("1", "0001")), "");
    EXPECT_NE(falha(getSubGrProd("P1")), "");
    EXPECT_NE(falha(setCancelaPedido("0001", "0000000001", "C1", "K1")), "");
    EXPECT_NE(falha(setStatusPedidos("0001", "0000000001", "0000000001")), "");
    EXPECT_NE(falha(setAlteraNumPed("0001", "01", "0000000001", "0000000001", "DLV_1")), "");
    // The consumer lists stay usable: open, empty, on their fields.
    for (platform::db::Query* q : {GetTodosCons("0001", "T", "T"), GetStatusCons("0001", "T", "T")}) {
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(q->active());
        EXPECT_EQ(q->recordCount(), 0);
        // The 53 columns have to be there without a database to describe them, so that reading a
        // field of the empty list still finds it.
        EXPECT_EQ(q->fieldCount(), 53);
    }
}

INSTANTIATE_DB_TEST_SUITE_P(RdmVendasTest);

}  // namespace
}  // namespace service_test
