// Item cancellation in the reference host: the data (whole and partial lines,
// refusals, all or nothing) and the screens driven offscreen through the
// host's services, with the access check before them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "access_fixture.h"
#include "app/cancellation/cancellation_store.h"
#include "app/sale/sale_order.h"
#include "app/till/qt_host.h"
#include "support/modal.h"

namespace access_test {
namespace {

using app::cancellation::CancelRequest;
using app::cancellation::CancellationRefused;

// The three parts are branch, sale and order number, and must match the rows inserted by
// AccessDbTest::SetUp.
const app::SaleOrderKey kPedido{"0001", "0000000010", "0000000020"};
const app::cancellation::Reason kMotivo{"02", "Produto em falta"};
// The first code is the operator who cancels and the second the one who authorised it. They end up
// in CDOPERADOR and CDOPERAUTOR of ITCANCCOMANDA.
const app::cancellation::CancelledBy kPor{"0001", "0002"};

class CancellationTest : public AccessDbTest {
  protected:
    // The column name and line number are joined into the SQL text, so pass only fixed names and
    // numbers from the tests.
    std::string item(const char* nr, const char* column) {
        return value(std::string("SELECT ") + column +
                     " FROM ITCOMANDAVEN WHERE NRVENDAREST = '0000000010' AND NRPRODCOMVEN = '" + nr +
                     "'");
    }
    // Read as a number rather than through item(), so the comparison does not depend on how a
    // database writes decimals as text. A missing line makes at() throw instead of giving a zero
    // quantity.
    double quantidade(const char* nr) {
        return db().query(std::string("SELECT QTPRODCOMVEN FROM ITCOMANDAVEN WHERE NRPRODCOMVEN = '") +
                          nr + "'")
            .rows.at(0).at(0).asFloat();
    }
    double valor() { return app::orderTotal(app::readItems(db(), kPedido)); }
    // Needs no WHERE because the fixture creates a single order. A second one would make the
    // answer ambiguous.
    std::string situacao() { return value("SELECT IDSTCOMANDA FROM COMANDAVEN"); }
};

TEST_P(CancellationTest, WholeAndPartialLinesKeepTheirRowsAndAreRecorded) {
    EXPECT_DOUBLE_EQ(valor(), 46);
    const std::vector<std::string> cancelled = app::cancellation::cancelLines(
        db(), kPedido, {{"002", 1}, {"001", 1}}, kMotivo, kPor);
    EXPECT_EQ(cancelled, (std::vector<std::string>{"002", "004"}));

    EXPECT_EQ(item("002", "IDSTPRCOMVEN"), "6") << "a whole line keeps its row";
    EXPECT_DOUBLE_EQ(quantidade("001"), 3) << "the rest of a partial line stays active";
    EXPECT_EQ(item("001", "IDSTPRCOMVEN"), "2");
    EXPECT_DOUBLE_EQ(quantidade("004"), 1) << "the cancelled part is a new line";
    EXPECT_EQ(item("004", "IDSTPRCOMVEN"), "6");
    EXPECT_EQ(item("004", "CDPRODUTO"), "P1");
    EXPECT_EQ(item("004", "IDORIGEMVENDA"), "DLV");
    // Discount 2 and surcharge 1 of the 4 pizzas, shared by quantity.
    EXPECT_DOUBLE_EQ(db().query("SELECT VRDESCCOMVEN + 0 FROM ITCOMANDAVEN WHERE NRPRODCOMVEN = '004'")
                         .rows[0][0].asFloat(), 0.5);
    // One pizza of four takes 2 x 1/4 = 0.5 of the discount and the rest keeps 1.5. The two shares
    // must add up to the original 2.
    EXPECT_DOUBLE_EQ(db().query("SELECT VRDESCCOMVEN + 0 FROM ITCOMANDAVEN WHERE NRPRODCOMVEN = '001'")
                         .rows[0][0].asFloat(), 1.5);
    EXPECT_DOUBLE_EQ(valor(), 30);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ITCOMANDAVEN"), 4) << "no line deleted";
    EXPECT_EQ(situacao(), "2") << "a pizza is still in production";

    EXPECT_EQ(count("SELECT COUNT(*) FROM ITCANCCOMANDA WHERE CDMOTIVOCANC = '02'"
                    " AND DSMOTIVOCANC = 'Produto em falta' AND CDOPERADOR = '0001'"
                    " AND CDOPERAUTOR = '0002' AND DTHRCANCEL IS NOT NULL"),
              2);
    // NRPRODORIGEM leads from a split-off line back to the line it was taken from; a line
    // cancelled whole names itself.
    EXPECT_EQ(value("SELECT NRPRODORIGEM FROM ITCANCCOMANDA WHERE NRPRODCOMVEN = '004'"), "001");
    EXPECT_EQ(value("SELECT NRPRODORIGEM FROM ITCANCCOMANDA WHERE NRPRODCOMVEN = '002'"), "002");

    // The last live line gone: nothing left but cancelled items.
    app::cancellation::cancelLines(db(), kPedido, {{"001", 3}}, kMotivo, kPor);
    EXPECT_EQ(item("001", "IDSTPRCOMVEN"), "6");
    EXPECT_EQ(situacao(), "3");
    EXPECT_DOUBLE_EQ(valor(), 0);
}

TEST_P(CancellationTest, RefusedRequestsCancelNothing) {
    struct Caso {
        const char* nome;
        std::vector<CancelRequest> pedidos;
        app::cancellation::Reason motivo;
        const char* texto;
    };
    const Caso casos[] = {
        {"nothing marked", {}, kMotivo, "Marque ao menos um produto"},
        {"no reason", {{"002", 1}}, {}, "Escolha o motivo"},
        {"more than the line", {{"002", 1}, {"001", 5}}, kMotivo, "no máximo 4"},
        {"zero", {{"001", 0}}, kMotivo, "maior que zero"},
        {"already cancelled", {{"002", 1}, {"003", 1}}, kMotivo, "já está cancelado"},
        {"twice in one request", {{"002", 1}, {"002", 1}}, kMotivo, "já está cancelado"},
        {"unknown line", {{"009", 1}}, kMotivo, "não existe"},
    };
    // The data is not reset between cases. Each one relies on the refusal before it having left
    // the order exactly as it was.
    for (const Caso& c : casos) {
        // Caught by hand instead of with EXPECT_THROW because the message has to be checked too.
        // ADD_FAILURE does not stop the loop, so the remaining cases still run.
        try {
            app::cancellation::cancelLines(db(), kPedido, c.pedidos, c.motivo, kPor);
            ADD_FAILURE() << c.nome << ": not refused";
        } catch (const CancellationRefused& e) {
            EXPECT_NE(std::string(e.what()).find(c.texto), std::string::npos) << c.nome << ": " << e.what();
        }
        EXPECT_EQ(item("002", "IDSTPRCOMVEN"), "1") << c.nome;
        EXPECT_DOUBLE_EQ(quantidade("001"), 4) << c.nome;
        EXPECT_EQ(count("SELECT COUNT(*) FROM ITCANCCOMANDA"), 0) << c.nome;
        // A transaction left open by a refusal would swallow the work of the next case.
        EXPECT_FALSE(db().inTransaction()) << c.nome;
    }
    // Here the line and the reason are valid; the order's own status is what forbids the
    // cancellation.
    db().execute("UPDATE COMANDAVEN SET IDSTCOMANDA = '5'");
    EXPECT_THROW(app::cancellation::cancelLines(db(), kPedido, {{"002", 1}}, kMotivo, kPor),
                 CancellationRefused);
    EXPECT_EQ(item("002", "IDSTPRCOMVEN"), "1");
}

// ---------------------------------------------------------------- the screens

// Runs action on the dialog of that object name once it is the modal widget.
void quandoAberto(const char* nome, std::function<void(QWidget*)> action) {
    // Call this before the call that opens the dialog. That call does not return until the dialog
    // is closed, so the action registered here is what drives it.
    test_support::whenModalNamed(nome, std::move(action), 300);
}

// Finds the widgets by object name, so those names are part of what the dialog must keep. click()
// emits its signal before it returns, which lets a caller read the warning label straight
// afterwards.
void autoriza(QWidget* dialog, const char* operador, const char* senha) {
    dialog->findChild<QLineEdit*>("operador")->setText(operador);
    dialog->findChild<QLineEdit*>("senha")->setText(senha);
    dialog->findChild<QPushButton*>("confirmar")->click();
}

// Runs the same order through QtHost, so the access check, the dialogs and the stored result are
// tested together.
class HostCancellationTest : public CancellationTest {
  protected:
    void SetUp() override {
        CancellationTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qtHost = std::make_unique<app::QtHost>(db(), tempDir());
        qtHost->log = [](const std::string&) {};
        qtHost->till.cdFilial = "0001";
        qtHost->till.cdCaixa = "001";
        qtHost->till.cdOperador = "0001";
        // The same access code that the tests pass to VerificaAcesso and that operator 0002 holds.
        qtHost->till.ctCancItemGen = 1;
        // Kept well below the 80 ms after which the tests type a second password, so the wait
        // after a refusal is over by then.
        qtHost->accessOptions.refusalDelayMs = 20;
    }
    // Held by pointer because the host needs db(), which is ready only once the base SetUp has
    // run, after the fixture object was constructed.
    std::unique_ptr<app::QtHost> qtHost;
};

TEST_P(HostCancellationTest, AttendantWithoutTheRightIsAuthorisedByTheManagerAndCancels) {
    QString aviso;
    quandoAberto("autorizacao", [&](QWidget* dialog) {
        // The warning is copied out at once, while the dialog still exists; the second attempt
        // closes it and VerificaAcesso returns.
        autoriza(dialog, "0002", "0000");
        aviso = dialog->findChild<QLabel*>("aviso")->text();
        // After the wait the manager types the right password.
        QTimer::singleShot(80, dialog, [dialog] { autoriza(dialog, "0002", "9876"); });
    });
    std::string resposta;
    ASSERT_TRUE(qtHost->VerificaAcesso(1, "0001", resposta));
    EXPECT_EQ(aviso, "Operador ou senha inválidos.");
    // The answer is the operator who authorised, not the attendant who asked.
    EXPECT_EQ(resposta, "0002");

    quandoAberto("cancelamento", [&](QWidget* dialog) {
        auto* linhas = dialog->findChild<QTableView*>("linhas");
        // The line that was already cancelled is listed too, as the third row, so row numbers
        // follow the order's line numbers.
        EXPECT_EQ(linhas->model()->rowCount(), 3);
        EXPECT_EQ(linhas->model()->index(2, 5).data().toString(), "Cancelado");
        // Line 001: one pizza of four; line 002 whole, with Space.
        linhas->setCurrentIndex(linhas->model()->index(0, 0));
        // The quantity box acts on the current row, so the row has to be selected first.
        dialog->findChild<QDoubleSpinBox*>("quantidade")->setValue(1);
        linhas->setCurrentIndex(linhas->model()->index(1, 0));
        QTest::keyClick(linhas, Qt::Key_Space);
        EXPECT_EQ(dialog->findChild<QLabel*>("valor")->text(), "Valor do pedido: R$ 46,00 → R$ 30,00");
        // Without a reason the button only shows the warning and the dialog stays open with its
        // marks, which is why the steps below can finish the same request.
        dialog->findChild<QPushButton*>("confirmar")->click();
        EXPECT_EQ(dialog->findChild<QLabel*>("aviso")->text(), "Escolha o motivo do cancelamento.");
        auto* motivo = dialog->findChild<QComboBox*>("motivo");
        motivo->setCurrentIndex(motivo->findText("Produto em falta"));
        QTest::keyClick(dialog, Qt::Key_F10);
    });
    // No handler waits for an authorisation dialog here: the grant obtained by VerificaAcesso
    // above covers this call.
    qtHost->CancelaProduto("0000000020", "DLV_0000000031", "DLV");

    EXPECT_EQ(item("002", "IDSTPRCOMVEN"), "6");
    EXPECT_EQ(item("004", "IDSTPRCOMVEN"), "6");
    EXPECT_DOUBLE_EQ(valor(), 30) << "the order's value drops";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ITCANCCOMANDA WHERE CDMOTIVOCANC = '02'"
                    " AND CDOPERADOR = '0001' AND CDOPERAUTOR = '0002'"),
              2);
    // The log: the refused password, then the authorisation.
    const platform::db::ResultSet log = db().query(
        "SELECT IDRESULTADO, CDOPERADOR, CDOPERAUTOR, CDACESSO, CDFILIAL, CDCAIXA FROM LOGACESSO"
        " ORDER BY NRSEQLOG");
    ASSERT_EQ(log.rows.size(), 2u);
    // 'R' marks a refused attempt and 'A' an authorisation by another operator. The row keeps both
    // codes, the one who asked and the one who authorised.
    EXPECT_EQ(log.rows[0][0].asString(), "R");
    EXPECT_EQ(log.rows[1][0].asString(), "A");
    EXPECT_EQ(log.rows[1][1].asString(), "0001");
    EXPECT_EQ(log.rows[1][2].asString(), "0002");
    EXPECT_EQ(log.rows[1][3].asInteger(), 1);
    EXPECT_EQ(log.rows[1][4].asString(), "0001");
    EXPECT_EQ(log.rows[1][5].asString(), "001");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOGACESSO WHERE DSTEXTO1 LIKE '%9876%'"
                    " OR DSTEXTO1 LIKE '%0000%'"),
              0)
        << "no password in the log";
}

TEST_P(HostCancellationTest, ManagerPassesAtOnceAndAGrantServesOneCancellationOnly) {
    qtHost->till.cdOperador = "0002";
    std::string resposta;
    ASSERT_TRUE(qtHost->VerificaAcesso(1, "0002", resposta)) << "no dialog: the manager holds the right";
    // Closes the screen with nothing cancelled, so ITCANCCOMANDA is still empty at the end of the
    // test.
    quandoAberto("cancelamento", [](QWidget* dialog) { dialog->close(); });
    qtHost->CancelaProduto("0000000020", "DLV_0000000031", "DLV");
    // 'P' is the result for an operator who passes on a right of their own, as opposed to 'A'.
    EXPECT_EQ(value("SELECT IDRESULTADO FROM LOGACESSO"), "P");

    // The grant is spent: a second screen asks again (the attendant gives up).
    qtHost->till.cdOperador = "0001";
    // Set by the handler, so the test can tell an authorisation dialog that was dismissed from one
    // that never appeared.
    bool asked = false;
    quandoAberto("autorizacao", [&](QWidget* dialog) {
        asked = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    qtHost->CancelaProduto("0000000020", "DLV_0000000031", "DLV");
    EXPECT_TRUE(asked);
    // Giving up with Escape is logged as a refusal as well, with its own text.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOGACESSO WHERE IDRESULTADO = 'R'"
                    " AND DSTEXTO1 = 'autorização cancelada'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ITCANCCOMANDA"), 0);
}

TEST_P(HostCancellationTest, WrongPasswordsEndTheCheckAfterTheLastAttempt) {
    // Both attempts are used up below: the first has a wrong password, the second valid
    // credentials of an operator without the right. The second counts too, and the dialog then
    // ends by itself with false.
    qtHost->accessOptions.maxAttempts = 2;
    quandoAberto("autorizacao", [](QWidget* dialog) {
        autoriza(dialog, "0002", "1111");
        QTimer::singleShot(80, dialog, [dialog] { autoriza(dialog, "0001", "1234"); });
    });
    std::string resposta;
    EXPECT_FALSE(qtHost->VerificaAcesso(1, "0001", resposta));
    const platform::db::ResultSet log =
        db().query("SELECT IDRESULTADO, CDOPERAUTOR, DSTEXTO1 FROM LOGACESSO ORDER BY NRSEQLOG");
    ASSERT_EQ(log.rows.size(), 2u);
    EXPECT_EQ(log.rows[0][2].asString(), "operador ou senha inválidos");
    EXPECT_EQ(log.rows[1][1].asString(), "0001");
    EXPECT_EQ(log.rows[1][2].asString(), "operador sem permissão");
}

INSTANTIATE_DB_TEST_SUITE_P(CancellationTest);
// The derived fixture does not run the tests of CancellationTest again, since TEST_P registers
// each test under the suite it names. Both suites therefore need their own instantiation.
INSTANTIATE_DB_TEST_SUITE_P(HostCancellationTest);

}  // namespace
}  // namespace access_test
