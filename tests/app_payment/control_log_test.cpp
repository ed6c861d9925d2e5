// The access log of LogControleAcess on each engine: what an entry keeps,
// that rows are only ever added, and the payment lines a change replaced.
#include <gtest/gtest.h>

#include "app/payment/control_log.h"
#include "schema/schema.h"
#include "support/db_test.h"

namespace {

using app::payment::ControlLogEntry;
using platform::Variant;
using platform::db::EDatabaseError;
using platform::db::Parameter;

class ControlLogTest : public test_support::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it must be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        schema::createSchema(db(), false);
    }
    // Adds one payment line to the order. An empty card is stored as NULL, not as an empty string.
    void linha(const std::string& pedido, const std::string& seq, const std::string& tipo,
               double valor, const std::string& cartao = {}) {
        db().execute(
            "INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, IDTIPOMOVIVEDLV,"
            " VRMOVIVENDDLV, CDTIPORECE, NRCARTBANCODLV) VALUES ('0001', :P_NR, :P_SEQ, :P_TIPO,"
            " :P_VALOR, '001', :P_CARTAO)",
            {Parameter::text("P_NR", pedido), Parameter::text("P_SEQ", seq),
             Parameter::text("P_TIPO", tipo), Parameter::number("P_VALOR", valor),
             cartao.empty() ? Parameter::null("P_CARTAO") : Parameter::text("P_CARTAO", cartao)});
    }
    // Deleting is what produces the history: a trigger on MOVCAIXADLV copies the removed lines to
    // MOVCAIXADLVREMOV.
    void removeLinhas(const std::string& pedido) {
        db().execute("DELETE FROM MOVCAIXADLV WHERE CDFILIAL = '0001' AND NRVENDAREST = :P_NR",
                     {Parameter::text("P_NR", pedido)});
    }
    // Filled by position, with the 3 as the entry's number and the last three zeros as n12 to n14.
    // The order named here, 0000000009, is one that no test adds payment lines for.
    static ControlLogEntry entrada(const std::string& operacao) {
        return {"0001", "002", operacao, "0001", "Atendente Um", 3, "Alterar recebimento delivery",
                "Alterar recebimento delivery do pedido: DLV_9", "0000000009", "0000000008", "DLV_9",
                0, 0, 0};
    }
    // Flattens each line to one string with the amount in cents, so 6.5 appears as 650. A line
    // without a card ends in a space.
    std::vector<std::string> substituidas(int64_t entrada) {
        std::vector<std::string> out;
        for (const auto& l : app::payment::replacedPaymentLines(db(), entrada))
            out.push_back(l.nrVendaRest + " " + l.nrSeqMovDlv + " " + l.kind + " " +
                          std::to_string(static_cast<int>(l.amount * 100)) + " " + l.cardEnd);
        return out;
    }
};

TEST_P(ControlLogTest, AnEntryKeepsItsFourteenValuesTheMomentAndTheHostAccount) {
    // A fixed moment is passed in so that the value read back can be compared exactly.
    const auto momento = platform::DateTime::fromDateTime(2026, 12, 20, 18, 45, 10);
    ControlLogEntry e = entrada("ALT_REC");
    // Three different values, so that columns swapped on writing or reading would show.
    e.n12 = 12;
    e.n13 = 13;
    e.n14 = 14;
    const int64_t nr = app::payment::appendControlLog(db(), e, "caixa02", momento);
    const auto lidas = app::payment::readControlLog(db());
    ASSERT_EQ(lidas.size(), 1u);
    const auto& s = lidas[0];
    EXPECT_EQ(s.sequence, nr);
    EXPECT_EQ(s.moment, momento);
    EXPECT_EQ(s.hostUser, "caixa02");
    const ControlLogEntry& l = s.entry;
    EXPECT_EQ((std::vector<std::string>{l.cdFilial, l.cdCaixa, l.operation, l.cdOperador,
                                        l.nmOperador, l.text1, l.text2, l.nrVendaRest, l.nrComanda,
                                        l.dsComanda}),
              (std::vector<std::string>{"0001", "002", "ALT_REC", "0001", "Atendente Um",
                                        "Alterar recebimento delivery",
                                        "Alterar recebimento delivery do pedido: DLV_9",
                                        "0000000009", "0000000008", "DLV_9"}));
    EXPECT_EQ((std::vector<int64_t>{l.number, l.n12, l.n13, l.n14}),
              (std::vector<int64_t>{3, 12, 13, 14}));
    // The account depends on the machine running the test, so only its presence can be checked.
    EXPECT_FALSE(app::payment::hostAccountName().empty());

    // Newest first; a text longer than its column is cut, not refused.
    ControlLogEntry longa = entrada("OUTRA");
    longa.dsComanda = std::string(80, 'x');
    app::payment::appendControlLog(db(), longa, "caixa02");
    const auto depois = app::payment::readControlLog(db());
    ASSERT_EQ(depois.size(), 2u);
    EXPECT_EQ(depois[0].entry.operation, "OUTRA");
    EXPECT_EQ(depois[0].entry.dsComanda, std::string(50, 'x'));
}

TEST_P(ControlLogTest, TheLogOnlyTakesNewRows) {
    // Fills all three tables with one row each: the removal leaves a line in MOVCAIXADLVREMOV, and
    // the ALT_REC entry adds itself to LOGACESSO and its link to that line to LOGACESSOREC.
    // Without a row, a DELETE or UPDATE would touch nothing and a row trigger would not fire.
    linha("0000000001", "0000000001", "E", 10);
    removeLinhas("0000000001");
    app::payment::appendControlLog(db(), entrada("ALT_REC"), "caixa02");
    for (const char* tabela : {"LOGACESSO", "MOVCAIXADLVREMOV", "LOGACESSOREC"}) {
        SCOPED_TRACE(tabela);
        ASSERT_EQ(countRows(tabela), 1);
        EXPECT_THROW(db().execute(std::string("DELETE FROM ") + tabela), EDatabaseError);
        // The link table is updated through its log number, so the new value below is a number
        // there and quoted text for the others.
        const std::string coluna =
            std::string(tabela) == "LOGACESSOREC" ? "NRSEQLOG" : "CDFILIAL";
        EXPECT_THROW(db().execute(std::string("UPDATE ") + tabela + " SET " + coluna + " = " +
                                  (coluna == "NRSEQLOG" ? "7" : "'9999'")),
                     EDatabaseError);
        // SQLite has no TRUNCATE. Elsewhere it does not fire DELETE triggers, so it needs a
        // refusal of its own.
        if (!isSQLite()) {
            EXPECT_THROW(db().execute(std::string("TRUNCATE ") + tabela), EDatabaseError);
        }
        // Counts again to show that the refused statements left the row in place.
        EXPECT_EQ(countRows(tabela), 1);
    }
}

TEST_P(ControlLogTest, APaymentChangeKeepsTheLinesItReplaced) {
    linha("0000000001", "0000000001", "E", 30);
    linha("0000000002", "0000000001", "E", 20, "4111111111");
    linha("0000000002", "0000000002", "E", 50);
    linha("0000000002", "0000000003", "S", 6.5);
    removeLinhas("0000000001");  // an older removal of another order
    removeLinhas("0000000002");  // the change being logged
    // The entry names order 0000000009 but receives the lines of 0000000002, so lines are matched
    // by the latest removal and not by the entry's order number. The older removal of 0000000001
    // stays out.
    const int64_t alteracao = app::payment::appendControlLog(db(), entrada("ALT_REC"), "caixa02");
    EXPECT_EQ(substituidas(alteracao),
              (std::vector<std::string>{"0000000002 0000000001 E 2000 1111",
                                        "0000000002 0000000002 E 5000 ",
                                        "0000000002 0000000003 S 650 "}));
    EXPECT_EQ(app::payment::readControlLog(db())[0].replacedLines, 3);
    // Lines kept once are not kept again; other operations keep none.
    const int64_t outra = app::payment::appendControlLog(db(), entrada("ALT_REC"), "caixa02");
    EXPECT_EQ(substituidas(outra), std::vector<std::string>{});
    // A fresh removal is waiting this time, so the empty result below is due to the operation and
    // not to a lack of lines.
    linha("0000000003", "0000000001", "E", 5);
    removeLinhas("0000000003");
    const int64_t acesso = app::payment::appendControlLog(db(), entrada("VERIFICA_ACESSO"), "caixa02");
    EXPECT_EQ(substituidas(acesso), std::vector<std::string>{});
    // MAX compares text and ignores NULL. Had the whole number been kept, "4111111111" would sort
    // after "1111" and be returned instead.
    EXPECT_EQ(db().query("SELECT MAX(NRCARTBANCODLV) FROM MOVCAIXADLVREMOV").rows[0][0],
              Variant("1111"))
        << "no whole card number is kept";
}

TEST_P(ControlLogTest, PreparingAgainRestoresTheTriggerOfANewPaymentTable) {
    schema::createHostTables(db());  // nothing to do
    // MOVCAIXADLV created anew, without the trigger.
    db().execute(isSQLite() ? "DROP TRIGGER MOVCAIXADLV_REMOCAO"
                            : "DROP TRIGGER MOVCAIXADLV_REMOCAO ON MOVCAIXADLV");
    // With the trigger gone, the removal leaves no copy, which proves that the copy comes from the
    // trigger and not from the calling code.
    linha("0000000001", "0000000001", "E", 10);
    removeLinhas("0000000001");
    EXPECT_EQ(countRows("MOVCAIXADLVREMOV"), 0);
    // Restores the trigger for later removals only: the final count is 1, so the line deleted in
    // between is not recovered.
    schema::createHostTables(db());
    linha("0000000001", "0000000001", "E", 10);
    removeLinhas("0000000001");
    EXPECT_EQ(countRows("MOVCAIXADLVREMOV"), 1);
}

INSTANTIATE_DB_TEST_SUITE_P(ControlLogTest);

}  // namespace
