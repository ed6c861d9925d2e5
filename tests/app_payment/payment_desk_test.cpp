// The desk paying an order through the reference host's own payment screen
// and access log: the attendant pays 63,50 with 20,00 by card and "troco
// para" 50,00 in cash, then changes the payment; the log keeps the change and
// the lines it replaced, and its view shows them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "app/payment/control_log.h"
#include "app/payment/control_log_dialog.h"
#include "app/till/qt_host.h"
#include "pagamento_fixture.h"
#include "payment_keys.h"
#include "support/modal.h"

namespace pagamento_test {
namespace {

using namespace payment_keys;

class PaymentDeskTest : public PagamentoTest {
  protected:
    void SetUp() override {
        PagamentoTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qtHost = std::make_unique<app::QtHost>(db(), std::string());
        qtHost->log = [this](const std::string& line) { hostLog.push_back(line); };
        qtHost->preparePaymentLog();  // as the host does when it starts
        services = host.services();
        services.hbq00002 = qtHost.get();
        services.hbq00004 = qtHost.get();
        host::installHostServices(&services);
        // Items of 61,50, fee 4,00, discount 2,00: 63,50 due.
        db().execute("UPDATE ITCOMANDAVEN SET VRPRECCOMVEN = 30.75 WHERE NRVENDAREST = '0000000002'"
                     " AND NRPRODCOMVEN = '001'");
        tela().FDsComandaParam = "ENC_7";
        tela().FNrVendaRest = "0000000002";
    }
    void TearDown() override {
        host.install();  // the scripted host's own services again
        PagamentoTest::TearDown();
    }
    std::unique_ptr<app::QtHost> qtHost;
    host::HostServices services;
    std::vector<std::string> hostLog;
};

TEST_P(PaymentDeskTest, CardAndCashWithChangeThenAChangedPaymentInTheLog) {
    identificaAna();
    desk::TfrmPedido& t = tela();
    test_support::whenModal([](QWidget* w) {
        digita(w, "2");
        digita(w, "20");
        digita(w, "1");
        digita(w, "50");
        tecla(w, Qt::Key_F12);
        fecha(w);
    }, 1000);
    t.dxfRecebimentoClick();
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(linhasDoPedido(), (std::vector<std::string>{"0000000001 E 20,00 002",
                                                          "0000000002 E 50,00 001",
                                                          "0000000003 S 6,50 001"}));
    EXPECT_EQ(texto(t.lblMensagemTroco), "R$6,50");
    EXPECT_EQ(colunaGrade(t.dtsMovCaixa, "NMTIPORECE"),
              (std::vector<std::string>{"Dinheiro", "Cartão de Crédito"}));
    EXPECT_TRUE(app::payment::readControlLog(db()).empty()) << "a first payment is no change";

    // The consumer will pay it all by Pix instead.
    test_support::whenModal([](QWidget* w) {
        digita(w, "3");
        digita(w, "63,50");
        tecla(w, Qt::Key_F12);
        fecha(w);
    }, 1000);
    t.dxfRecebimentoClick();
    EXPECT_EQ(linhasDoPedido(), std::vector<std::string>{"0000000001 E 63,50 003"});
    EXPECT_EQ(texto(t.lblMensagemTroco), "R$0,00");
    const auto log = app::payment::readControlLog(db());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].entry.operation, "ALT_REC");
    EXPECT_EQ(log[0].entry.text2, "Alterar recebimento delivery do pedido: ENC_7");
    EXPECT_EQ(log[0].entry.nrVendaRest, "0000000002");
    EXPECT_EQ(log[0].hostUser, app::payment::hostAccountName());
    EXPECT_EQ(log[0].replacedLines, 3);

    // The log's view lists the entry and, selected, the lines it replaced.
    app::payment::ControlLogDialog view(db());
    ASSERT_EQ(view.entries()->rowCount(), 1);
    EXPECT_EQ(view.entries()->item(0, 5)->text(), "ALT_REC");
    ASSERT_EQ(view.replaced()->rowCount(), 3);
    EXPECT_EQ(view.replaced()->item(0, 4)->text(), "002 Cartão de Crédito");
    EXPECT_EQ(view.replaced()->item(2, 3)->text(), "Troco");
    EXPECT_EQ(view.replaced()->item(2, 5)->text(), "R$ 6,50");
}

INSTANTIATE_DB_TEST_SUITE_P(PaymentDeskTest);

}  // namespace
}  // namespace pagamento_test
