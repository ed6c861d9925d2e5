// The payment screen and the advance dialog of the reference host, driven
// offscreen by the keyboard as the attendant does.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include "app/payment/advance_dialog.h"
#include "app/payment/payment_panel.h"
#include "app/payment/payment_screen.h"
#include "payment_keys.h"
#include "platform/data/clientdataset.h"
#include "platform/data/format.h"
#include "support/modal.h"

namespace {

using app::payment::PaymentForm;
using app::payment::PaymentPanel;
using app::payment::PaymentScreen;
using platform::Variant;

// The list is out of code order, so finding 001 first on the screen shows that the screen sorts
// it. Pix has an empty change code.
const std::vector<PaymentForm> kFormas = {{"005", "Vale-Refeição", "001", "5"},
                                          {"002", "Cartão de Crédito", "001", "2"},
                                          {"001", "Dinheiro", "001", "1"},
                                          {"003", "Pix", "", "4"}};

// Widgets are found by object name, so renaming one in the screen breaks these tests. findChild
// gives null for an unknown name, and label() dereferences the result without checking.
QLineEdit* edit(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
QString label(QWidget* w, const char* name) { return w->findChild<QLabel*>(name)->text(); }

using namespace payment_keys;

// The forms as the desk hands them (recebimentos) or the till keeps them
// (cdsConfTipoRece): code, name, change form, kind.
void preencheFormas(platform::ClientDataSet& formas) {
    // The order of definition does not matter to the loop below, which addresses the fields by
    // name.
    formas.addFieldDef("CDTIPORECE", platform::FieldType::String, 3, "Código");
    formas.addFieldDef("NMTIPORECE", platform::FieldType::String, 40, "Nome");
    formas.addFieldDef("CDTIPOTROCO", platform::FieldType::String, 3);
    formas.addFieldDef("IDTIPORECE", platform::FieldType::String, 1);
    formas.createDataSet();
    for (const PaymentForm& f : kFormas) {
        formas.append();
        formas.fieldByName("CDTIPORECE").setAsString(f.code);
        formas.fieldByName("NMTIPORECE").setAsString(f.name);
        formas.fieldByName("CDTIPOTROCO").setAsString(f.changeCode);
        formas.fieldByName("IDTIPORECE").setAsString(f.kind);
        formas.post();
    }
}

// "kind amount code" of each row of a payment packet.
std::vector<std::string> linhas(const platform::DataPacket& p) {
    // The text also ends with the form's name. Amounts are compared as formatted text with two
    // decimals and a comma, such as "E 20,00 002 Cartão de Crédito", which avoids comparing
    // floats.
    std::vector<std::string> out;
    for (size_t r = 0; r < p.rowCount(); ++r)
        out.push_back(p.value(r, "IDTIPOMOVIVEDLV").asString() + " " +
                      platform::FormatFloat("0.00", p.value(r, "VRMOVIVENDDLV").asFloat()) + " " +
                      p.value(r, "CDTIPORECE").asString() + " " + p.value(r, "NMTIPORECE").asString());
    return out;
}

class PaymentScreenTest : public ::testing::Test {
  protected:
    // The events pending after show() and activateWindow() are processed before the focus is set.
    // The focus has to be on edtForma at the start because digita types into whichever box holds
    // it; with no focus widget the keys would go to the dialog itself.
    void SetUp() override {
        screen = std::make_unique<PaymentScreen>(kFormas, 6350);
        screen->show();
        screen->activateWindow();
        QTest::qWait(0);
        panel = screen->panel();
        edit(screen.get(), "edtForma")->setFocus();
    }
    // The fixture owns the screen. panel is a plain pointer obtained from it and must not be used
    // once the screen is gone.
    std::unique_ptr<PaymentScreen> screen;
    PaymentPanel* panel = nullptr;
};

TEST_F(PaymentScreenTest, CardThenCashWithTrocoPara) {
    auto* lista = screen->findChild<QListWidget*>("lstFormas");
    ASSERT_EQ(lista->count(), 4);
    EXPECT_EQ(lista->item(0)->text(), "001  Dinheiro") << "listed by code";
    EXPECT_EQ(label(screen.get(), "lblFalta"), "R$ 63,50");

    // The code may be typed without its leading zeros: "2" finds 002. Enter then moves the focus
    // to the amount, which is why the next digita lands there.
    digita(screen.get(), "2");
    EXPECT_EQ(label(screen.get(), "lblFormaEscolhida"), "Cartão de Crédito");
    EXPECT_EQ(label(screen.get(), "lblValor"), "Valor:");
    // digita selects this offered text before typing, so "20" replaces it instead of being added
    // to the end of "63,50".
    EXPECT_EQ(edit(screen.get(), "edtValor")->text(), "63,50") << "what is missing, offered";
    digita(screen.get(), "20");
    EXPECT_EQ(label(screen.get(), "lblFalta"), "R$ 43,50");
    // Taking a payment returns the focus to the code box, and the next digita relies on that to
    // choose a form.
    EXPECT_EQ(screen->focusWidget(), edit(screen.get(), "edtForma"));

    digita(screen.get(), "1");
    // For cash the box asks for the amount handed over, which may exceed what is missing; for the
    // card above it was plain "Valor:".
    EXPECT_EQ(label(screen.get(), "lblValor"), "Troco para:");
    digita(screen.get(), "50,00");
    EXPECT_EQ(label(screen.get(), "lblFalta"), "R$ 0,00");
    // 63,50 - 20,00 leaves 43,50 to pay, and 50,00 - 43,50 gives 6,50 of change.
    EXPECT_EQ(label(screen.get(), "lblTroco"), "R$ 6,50");
    EXPECT_EQ(panel->notice(), "Valor coberto. Troco: R$ 6,50. F12 confirma.");
    EXPECT_EQ(screen->findChild<QTableWidget*>("grdPagamentos")->rowCount(), 2);

    tecla(screen.get(), Qt::Key_F12);
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    // The packet keeps the cash as handed over and gives the change a row of its own, marked S.
    // The E rows less the S row make the debt: 20,00 + 50,00 - 6,50 = 63,50.
    EXPECT_EQ(linhas(app::payment::paymentRows(panel->ledger(), panel->forms())),
              (std::vector<std::string>{"E 20,00 002 Cartão de Crédito", "E 50,00 001 Dinheiro",
                                        "S 6,50 001 Dinheiro"}));
}

TEST_F(PaymentScreenTest, ConfirmIsRefusedWhileSomethingIsMissing) {
    digita(screen.get(), "3");
    digita(screen.get(), "60");
    // Enter with no code typed is taken as an attempt to confirm, and goes through the same check
    // of what is missing. Here 63,50 - 60,00 leaves 3,50.
    tecla(screen.get(), Qt::Key_Return);  // Enter on an empty code
    EXPECT_TRUE(screen->isVisible());
    EXPECT_NE(screen->result(), QDialog::Accepted);
    EXPECT_EQ(panel->notice(), "Os pagamentos não cobrem o valor a pagar: faltam R$ 3,50.");
    // A form without change cannot take more than what is missing.
    digita(screen.get(), "002");
    // 5,00 is above the 3,50 missing, so no line is added and the focus stays in the amount box.
    // The "3,50" typed next therefore replaces the refused amount, without the form being chosen
    // again.
    digita(screen.get(), "5");
    EXPECT_EQ(panel->notice(), "Em Cartão de Crédito o valor não pode passar do que falta (R$ 3,50).");
    digita(screen.get(), "3,50");
    tecla(screen.get(), Qt::Key_F12);
    EXPECT_EQ(screen->result(), QDialog::Accepted);
}

TEST_F(PaymentScreenTest, EscBacksOutOfTheAmountThenLeavesWithoutPayment) {
    digita(screen.get(), "9");
    // The unknown code leaves the focus in the code box, so the "1" that follows overwrites the
    // "9".
    EXPECT_EQ(panel->notice(), "Não há forma de pagamento com o código 9.");
    digita(screen.get(), "1");
    // The Esc below must start from the amount box, since the same key pressed in the code box
    // leaves the screen.
    ASSERT_EQ(screen->focusWidget(), edit(screen.get(), "edtValor"));
    QTest::keyClick(edit(screen.get(), "edtValor"), Qt::Key_Escape);
    EXPECT_TRUE(screen->isVisible()) << "Esc in the amount goes back to the code";
    EXPECT_EQ(screen->focusWidget(), edit(screen.get(), "edtForma"));
    // This second Esc, now from the code box, closes the screen as rejected. That is the result a
    // caller sees when the attendant gives up.
    QTest::keyClick(edit(screen.get(), "edtForma"), Qt::Key_Escape);
    EXPECT_EQ(screen->result(), QDialog::Rejected);
}

TEST_F(PaymentScreenTest, DelRemovesAPaymentLine) {
    digita(screen.get(), "3");
    digita(screen.get(), "10");
    auto* grade = screen->findChild<QTableWidget*>("grdPagamentos");
    ASSERT_EQ(grade->rowCount(), 1);
    grade->setFocus();
    // The current cell tells Del which payment to remove. Focus alone does not name a row.
    grade->setCurrentCell(0, 0);
    QTest::keyClick(grade, Qt::Key_Delete);
    EXPECT_EQ(grade->rowCount(), 0);
    // Removing the only payment restores the full amount due, so the ledger changed and not just
    // the grid.
    EXPECT_EQ(label(screen.get(), "lblFalta"), "R$ 63,50");
}

TEST(PaymentScreenService, AnswersThePacketOrAnEmptyOneWhenLeft) {
    // The first element is a placeholder, replaced below by the packet of forms once that is
    // filled; the second is the amount to pay, 22,00. The 3 passed with the array is the index of
    // its last element.
    platform::VariantArray params{Variant(platform::DataPacket()), Variant(22.0),
                                  Variant(std::string()), Variant(false)};
    platform::ClientDataSet formas;
    preencheFormas(formas);
    params[0] = Variant(formas.data());
    Variant result = Variant::array(10), payment;
    // The keys are arranged before the call because CriaTelaPed04702 does not return until its
    // dialog closes. fecha at the end rejects a dialog that F12 failed to close, so the test fails
    // on its result instead of waiting.
    test_support::whenModal([](QWidget* w) {
        digita(w, "1");
        digita(w, "22");
        tecla(w, Qt::Key_F12);
        fecha(w);
    }, 1000);
    app::payment::CriaTelaPed04702(params, 3, result, payment);
    ASSERT_TRUE(payment.isPacket());
    EXPECT_EQ(linhas(payment.asPacket()), std::vector<std::string>{"E 22,00 001 Dinheiro"});
    EXPECT_EQ(payment.asPacket().fieldCount(), 12u) << "the columns of cdsRecebimento";

    test_support::whenModal([](QWidget* w) { tecla(w, Qt::Key_Escape); }, 1000);
    // payment still holds the packet of the first run, so the zero rows checked below show that
    // leaving the screen overwrites it. The caller gets a packet with its columns, not a null
    // value.
    app::payment::CriaTelaPed04702(params, 3, result, payment);
    ASSERT_TRUE(payment.isPacket());
    EXPECT_EQ(payment.asPacket().rowCount(), 0u);
    EXPECT_EQ(payment.asPacket().fieldCount(), 12u);
}

TEST(AdvanceDialog, TakesTheAdvanceAndFillsTheMovements) {
    // movimentos is handed over without any field defined; the columns read back further down come
    // from Recebimento. The three data sets are passed by address and must outlive the calls that
    // use a.
    platform::ClientDataSet config, movimentos, parametros;
    preencheFormas(config);
    parametros.addFieldDef("CDFILIAL", platform::FieldType::String, 4);
    parametros.createDataSet();
    parametros.append();
    parametros.fieldByName("CDFILIAL").setAsString("0001");
    parametros.post();
    host::RecebimentoArgs a;
    a.parametrosQor = &parametros;
    a.confTipoRece = &config;
    a.movCaixa = &movimentos;
    a.cdCliente = "C1";
    a.cdConsumidor = "1";
    a.nmConsumidor = "Ana Souza";

    test_support::whenModal([](QWidget* w) {
        auto* valor = w->findChild<QLineEdit*>("edtAdiantamento");
        valor->setFocus();
        // Zero is refused with a notice and the focus stays in the box, so the "30" typed next
        // replaces it and sets the amount the payments must cover.
        digita(w, "0");
        EXPECT_EQ(w->findChild<QLabel*>("lblAvisoAdiantamento")->text(),
                  "Informe um valor de adiantamento maior que zero.");
        digita(w, "30");
        // From here the keys drive the payment part: 10 on the card leaves 20 missing, which cash
        // then covers with a note of 50.
        digita(w, "2");
        digita(w, "10");
        digita(w, "1");
        digita(w, "50");  // troco para 50: 30 of change handed over at once
        tecla(w, Qt::Key_F12);
        fecha(w);
    }, 1000);
    ASSERT_TRUE(app::payment::Recebimento(a));
    EXPECT_EQ(a.recebimentoRet, 2);
    EXPECT_EQ(a.text14, "");
    // Two rows and not three: the change has no movement of its own here, unlike in paymentRows.
    // The cash is recorded net, 50 - 30 = 20, and with the card's 10 it makes the advance of 30.
    ASSERT_EQ(movimentos.recordCount(), 2);
    std::vector<std::string> lidas;
    for (movimentos.first(); !movimentos.eof(); movimentos.next())
        lidas.push_back(movimentos.fieldByName("IDTIPOMOVIVE").asString() + " " +
                        movimentos.fieldByName("CDTIPORECE").asString() + " " +
                        movimentos.fieldByName("NMTIPORECE").asString() + " " +
                        platform::FormatFloat("0.00", movimentos.fieldByName("VRMOVIVEND").asFloat()) +
                        " " + movimentos.fieldByName("CDFILIAL").asString() + " " +
                        movimentos.fieldByName("CDCONSUMIDOR").asString());
    // The 0001 comes from parametros and the final 1 from a.cdConsumidor, so each movement carries
    // the branch and the consumer it was taken for.
    EXPECT_EQ(lidas, (std::vector<std::string>{"E 002 Cartão de Crédito 10,00 0001 1",
                                               "E 001 Dinheiro 20,00 0001 1"}));

    test_support::whenModal(
        [](QWidget* w) { QTest::keyClick(w->findChild<QLineEdit*>("edtAdiantamento"), Qt::Key_Escape); },
        1000);
    // The same arguments are used again with two movements already present. A cancelled dialog
    // returns false and neither adds to them nor clears them.
    EXPECT_FALSE(app::payment::Recebimento(a));
    EXPECT_EQ(movimentos.recordCount(), 2) << "a cancelled dialog leaves the movements alone";
}

}  // namespace
