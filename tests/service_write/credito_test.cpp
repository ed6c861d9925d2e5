// Consumer credit purchase: movements, statement lines, balance update and log.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "escrita_fixture.h"
#include "platform/data/format.h"
#include "service/exports.h"

namespace service_write_test {
namespace {

// Runs the credit purchase export against a real database and checks the rows in MOVCAIXA and
// EXTRATOCONS, the running balance and the log text. The clock is pinned to 14/03/2025 09:30,
// which fixes both the log's time stamps and its file name. Cases go through compra(), whose
// defaults describe an ordinary purchase, so a case spells out just what differs. The failure
// cases separate an error before the commit, which leaves no rows, from one in the later balance
// update, which returns false although the purchase is stored.
const DateTime kAbertura = DateTime::fromDateTime(2025, 3, 14, 8, 0, 0);
const DateTime kMovimento = DateTime::fromDate(2025, 3, 14);

class CreditoTest : public WriteTest {
protected:
    void SetUp() override {
        WriteTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone; without this
        // check the inserts below would run on a fixture that was never prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        clock_ = std::make_unique<platform::ScopedClock>(DateTime::fromDateTime(2025, 3, 14, 9, 30, 0));
        // PADRAO is the branch's default client, which a purchase with an empty client falls back
        // to in its movements.
        exec("INSERT INTO PARAVEND (CDFILIAL, CDCLIENTE) VALUES ('0001', 'PADRAO')");
        exec("INSERT INTO FAMSALDOFILI (CDFILIAL, CDFAMILISALD) VALUES ('0001', '001')");
    }
    void TearDown() override {
        // The fixed clock goes away before the base class closes the service.
        clock_.reset();
        WriteTest::TearDown();
    }
    // semSaldo "S" leaves the balance update out; saldoHost "S" has the host do it through
    // AtuSaldoExtCons.
    Variant compra(const std::vector<Mov>& ms, const std::string& familia = "001",
                   const std::string& cliente = "C1", const std::string& semSaldo = "N",
                   const std::string& saldoHost = "N") {
        return setGravaCompCred(Variant(movimentos(ms)), "0001", "007", cliente, "K1", familia, "DEP5",
                                semSaldo, saldoHost, kAbertura, kMovimento);
    }
    // A log that cannot be opened reads as an empty string, not as an error.
    std::string log(const std::string& nome = "LogCompraCred0325.txt") {
        std::ifstream in(std::filesystem::path(tempDir()) / nome);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::unique_ptr<platform::ScopedClock> clock_;
};

TEST_P(CreditoTest, StoresMovementsAndStatementLinesAndUpdatesTheBalance) {
    EXPECT_EQ(compra({Mov(10.006), Mov(5, "Recarga app", "20/03/2025")}), Variant(true));

    ASSERT_EQ(conta("MOVCAIXA"), 2);
    // MIN and MAX find the first and second movement; with numbers of ten characters and leading
    // zeros, text order is also numeric order.
    const Variant primeiro = valor("SELECT MIN(NRSEQUMOVI) FROM MOVCAIXA");
    const Variant segundo = valor("SELECT MAX(NRSEQUMOVI) FROM MOVCAIXA");
    EXPECT_EQ(primeiro.asString().size(), 10u);
    EXPECT_EQ(segundo.asInteger(), primeiro.asInteger() + 1);
    // The two empty columns differ on purpose: NRSEQVENDA holds an empty string while
    // NRSERCAIXADOCNF is null.
    EXPECT_EQ(conta("MOVCAIXA WHERE NRSEQUMOVIMSDE = NRSEQUMOVI AND CDCLIENTE = 'C1' AND CDCAIXA = '007'"
                    " AND DSMOVIVEND = 'Crédito' AND NRSEQVENDA = '' AND NRSERCAIXADOCNF IS NULL"),
              2);
    EXPECT_TRUE(valor("SELECT DTDEPCHEQVEN FROM MOVCAIXA WHERE NRSEQUMOVI = '" + primeiro.asString() + "'").isNull());
    EXPECT_EQ(valor("SELECT DTDEPCHEQVEN FROM MOVCAIXA WHERE NRSEQUMOVI = '" + segundo.asString() + "'").asDateTime(),
              DateTime::fromDate(2025, 3, 20));

    ASSERT_EQ(conta("EXTRATOCONS"), 2);
    const std::string linha1 = "EXTRATOCONS WHERE NRSEQMOVEXT = '001' AND NRSEQMOVCAIXA = '" + primeiro.asString() + "'";
    EXPECT_EQ(conta(linha1 + " AND DSOPEEXTCONS = 'QOR - Crédito Caixa 007' AND IDTPMOVEXT = 'C'"
                             " AND CDFAMILISALD = '001' AND NRDEPOSICONS = 'DEP5' AND DTMOVEXTCONS IS NOT NULL"),
              1);
    // The statement stores the amount rounded to cents, 10.006 becoming 10.01, while the log keeps
    // 10,006 as it was given. The running balance adds the rounded figure: 10.01 + 5 = 15.01.
    EXPECT_DOUBLE_EQ(valor("SELECT VRMOVEXTCONS FROM " + linha1).asFloat(), 10.01);
    EXPECT_DOUBLE_EQ(valor("SELECT VRSALDCONEXT FROM " + linha1).asFloat(), 10.01);
    // A movement with its own description gets the till number appended; the one without takes the
    // default text checked above.
    EXPECT_EQ(conta("EXTRATOCONS WHERE NRSEQMOVEXT = '002' AND DSOPEEXTCONS = 'Recarga app 007'"), 1);
    // The balance procedure ran: the second line carries the running balance.
    EXPECT_DOUBLE_EQ(valor("SELECT VRSALDCONEXT FROM EXTRATOCONS WHERE NRSEQMOVEXT = '002'").asFloat(), 15.01);

    const std::string texto = log();
    EXPECT_NE(texto.find("Executou a EvoluiSaldo"), std::string::npos);
    EXPECT_NE(texto.find("VRMOVIVEND: 10,006"), std::string::npos);
    EXPECT_NE(texto.find("NRSEQVENDA: vazio"), std::string::npos);
    EXPECT_NE(texto.find("-------- Finalizando Compra Credito - Encomenda --------"), std::string::npos);
    // The card number never reaches the log whole.
    EXPECT_EQ(texto.find("4111991234"), std::string::npos);
    // Of the ten digits 4111991234 the last four stay and the first six become asterisks.
    EXPECT_NE(texto.find("NRCARTBANCO: ******1234"), std::string::npos);
}

TEST_P(CreditoTest, TopUpWritesMovementsOnly) {
    // This family value selects the top-up path: both movements are stored under a fixed
    // description, with no statement line and no balance update.
    EXPECT_EQ(compra({Mov(20), Mov(30)}, "RECARGATORVALINE"), Variant(true));
    EXPECT_EQ(conta("MOVCAIXA WHERE DSMOVIVEND = 'RECARGA TORVALINE'"), 2);
    EXPECT_EQ(conta("EXTRATOCONS"), 0);
    const std::string texto = log();
    EXPECT_EQ(texto.find("EvoluiSaldo"), std::string::npos);
    EXPECT_EQ(texto.find("adqMinDtMovExtCons"), std::string::npos);
    EXPECT_NE(texto.find("DSMOVIVEND: RECARGA TORVALINE"), std::string::npos);
}

TEST_P(CreditoTest, AnEmptyClientTakesTheBranchDefaultForMovementsOnly) {
    EXPECT_EQ(compra({Mov(10)}, "001", "", "S"), Variant(true));
    EXPECT_EQ(conta("MOVCAIXA WHERE CDCLIENTE = 'PADRAO'"), 1);
    // The statement line keeps the client empty, unlike the movement. Its balance is 10 although
    // the balance update was skipped, so that figure does not come from EvoluiSaldo.
    EXPECT_EQ(conta("EXTRATOCONS WHERE CDCLIENTE = '' AND VRSALDCONEXT = 10"), 1);
    EXPECT_EQ(log().find("EvoluiSaldo"), std::string::npos);  // skip flag
}

TEST_P(CreditoTest, HostFlagHandsTheBalanceToTheHost) {
    EXPECT_EQ(compra({Mov(10)}, "001", "C1", "N", "S"), Variant(true));
    const auto chamadas = host_.callsOf("AtuSaldoExtCons");
    // Exactly one call is expected, with branch, client and consumer in that order.
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].args[0], Variant("0001"));
    EXPECT_EQ(chamadas[0].args[1], Variant("C1"));
    EXPECT_EQ(chamadas[0].args[2], Variant("K1"));
}

TEST_P(CreditoTest, AFailureBeforeTheCommitStoresNothing) {
    // The first movement is written, then its statement line fails.
    exec("ALTER TABLE EXTRATOCONS RENAME TO EXTRATOCONS_FORA");
    EXPECT_EQ(compra({Mov(10), Mov(20)}), Variant(false));
    // The name has to be restored before the counts, since the count on EXTRATOCONS would fail
    // without it. Zero rows in MOVCAIXA then shows that the first movement was rolled back.
    exec("ALTER TABLE EXTRATOCONS_FORA RENAME TO EXTRATOCONS");
    EXPECT_EQ(conta("MOVCAIXA"), 0);
    EXPECT_EQ(conta("EXTRATOCONS"), 0);
    const std::string texto = log();
    EXPECT_NE(texto.find("Except : Result recebe False"), std::string::npos);
    // The word GRAVADA marks a failure after the commit, so it must be absent here.
    EXPECT_EQ(texto.find("GRAVADA"), std::string::npos);
}

TEST_P(CreditoTest, AFailedBalanceUpdateKeepsThePurchaseAndSaysItWasStored) {
    // With this table gone the purchase still commits and the balance update fails. A false result
    // therefore does not mean that nothing was stored; the log's "compra GRAVADA" tells the two
    // apart.
    exec("ALTER TABLE FAMSALDOFILI RENAME TO FAMSALDOFILI_FORA");
    EXPECT_EQ(compra({Mov(10)}), Variant(false));
    EXPECT_EQ(conta("MOVCAIXA"), 1);
    EXPECT_EQ(conta("EXTRATOCONS"), 1);
    const std::string texto = log();
    EXPECT_NE(texto.find("Except : Result recebe False - compra GRAVADA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("EvoluiSaldo"), std::string::npos);
}

TEST_P(CreditoTest, BalanceUpdateFailuresReachTheCaller) {
    exec("ALTER TABLE FAMSALDOFILI RENAME TO FAMSALDOFILI_FORA");
    // Called directly, EvoluiSaldo lets the exception out; inside a purchase the same failure
    // turns into a false result.
    EXPECT_THROW(EvoluiSaldo("C1", "K1", "0001", kAbertura), std::exception);
}

TEST_P(CreditoTest, LogGoesToOneFilePerMonthInTheProgramFolder) {
    LogCompraCred("março");
    // Assigning without this reset would construct the new clock first and destroy the old one
    // afterwards, while the new one is in force.
    clock_.reset();
    clock_ = std::make_unique<platform::ScopedClock>(DateTime::fromDateTime(2025, 4, 1, 0, 0, 5));
    LogCompraCred("abril");
    LogCompraCred("de novo");
    // The file name carries month and year, 0325 and 0425, so five seconds past midnight on 1
    // April starts a new file. The second April call appends to it.
    EXPECT_EQ(log(), "14/03/2025 09:30:00 - março\n");
    EXPECT_EQ(log("LogCompraCred0425.txt"), "01/04/2025 00:00:05 - abril\n01/04/2025 00:00:05 - de novo\n");

    // A missing program folder is not created; the call throws instead.
    host_.folder = (std::filesystem::path(tempDir()) / "nao-existe").string();
    EXPECT_THROW(LogCompraCred("x"), std::exception);
}

INSTANTIATE_DB_TEST_SUITE_P(CreditoTest);

}  // namespace
}  // namespace service_write_test
