// The order screen with the reference host's own services: a new order (F12)
// opens the host's sale screen through QtHost::VendaCons, which is driven
// offscreen with the keyboard over the demo menu; back on the desk the order
// shows the products, on each engine.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/dialogs/message_dialogs.h"
#include "app/sale/sale_dialog.h"
#include "app/till/qt_host.h"
#include "schema/demo.h"
#include "support/modal.h"
#include "support/screen_fixture.h"

namespace {

using platform::Variant;

class VendaConsTest : public test_support::ScreenTest {
  protected:
    void carregaDados() override { schema::loadDemo(db()); }

    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qtHost = std::make_unique<app::QtHost>(db(), tempDir());
        qtHost->till.cdFilial = "0001";
        qtHost->till.cdLoja = "01";
        qtHost->till.cdCaixa = "001";
        qtHost->till.cdOperador = "0001";
        qtHost->log = [this](const std::string& line) { log.push_back(line); };
        services = app::servicesOf(*qtHost, dialogs);
        host::installHostServices(&services);
        tela().FCdOperador = "0001";
    }

    // Types a search, picks the row `down` places below the first, gives the
    // quantity and the remark and adds the line.
    static void addLine(app::SaleDialog& d, const char* search, int down, const char* quantity,
                        const char* remark) {
        d.searchBox()->clear();
        QTest::keyClicks(d.searchBox(), QString::fromUtf8(search));
        for (int i = 0; i < down; ++i) QTest::keyClick(d.searchBox(), Qt::Key_Down);
        QTest::keyClick(d.searchBox(), Qt::Key_Return);
        d.quantityBox()->selectAll();
        QTest::keyClicks(d.quantityBox(), quantity);
        QTest::keyClick(d.quantityBox(), Qt::Key_Return);
        QTest::keyClicks(d.remarkBox(), QString::fromUtf8(remark));
        QTest::keyClick(d.remarkBox(), Qt::Key_Return);
    }

    app::QtDialogs dialogs;
    std::unique_ptr<app::QtHost> qtHost;
    host::HostServices services;
    std::vector<std::string> log;
};

TEST_P(VendaConsTest, ProductsAddedOnTheHostsSaleScreenAreOnTheNewOrder) {
    desk::TfrmPedido& t = tela();
    ASSERT_TRUE(t.ValidaConsumidor("11987654321", "", ""));  // Maria
    QString firstFound, title;
    test_support::whenModal([&](QWidget* w) {
        auto* d = qobject_cast<app::SaleDialog*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        title = d->windowTitle();
        QTest::keyClicks(d->searchBox(), "acai");  // part of "Açaí", without its accents
        firstFound = d->productsView()->model()->index(0, 1).data().toString();
        addLine(*d, "acai", 0, "2", "sem granola");
        addLine(*d, "calab", 2, "1", "sem cebola");  // Pizza Calabresa
        // Confirmed with its button: the offscreen platform leaves the desk the
        // active window, so the screen's window shortcuts (F12) do not reach it.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "Confirmar (F12)") b->click();
    });
    QTest::keyClick(t.edtTelefone, Qt::Key_F12);

    EXPECT_EQ(title.toStdString(), "Venda - DLV_0000000006");
    EXPECT_EQ(firstFound.toStdString(), "Açaí com Banana e Granola 500ml");
    const auto items = db().query(
        "SELECT NRPRODCOMVEN, CDPRODUTO, QTPRODCOMVEN, TXPRODCOMVEN, CDLOJA FROM ITCOMANDAVEN"
        " WHERE CDFILIAL = '0001' AND NRVENDAREST = '0000000006' ORDER BY NRPRODCOMVEN");
    ASSERT_EQ(items.rows.size(), 2u);
    EXPECT_EQ(items.rows[0][0].asString(), "001");
    EXPECT_EQ(items.rows[0][1].asString(), "3012");
    EXPECT_DOUBLE_EQ(items.rows[0][2].asFloat(), 2);
    EXPECT_EQ(items.rows[0][3].asString(), "sem granola");
    EXPECT_EQ(items.rows[1][0].asString(), "002");
    EXPECT_EQ(items.rows[1][1].asString(), "1002");
    EXPECT_EQ(items.rows[1][3].asString(), "sem cebola");
    EXPECT_EQ(items.rows[1][4].asString(), "01");

    // The desk: the new order current, its items listed, value, fee and total.
    EXPECT_EQ(t.cdsHistoricoVendas.fieldByName("NRVENDAREST").asString(), "0000000006");
    EXPECT_EQ(texto(t.lblNrPedido), "Pedido Nr. 0000000006");
    EXPECT_EQ(colunaGrade(t.dtsHistItemVendas, "NMPRODUTO"),
              (std::vector<std::string>{"Açaí com Banana e Granola 500ml", "Pizza Calabresa"}));
    EXPECT_DOUBLE_EQ(t.cdsHistoricoVendas.fieldByName("VALOR").asFloat(), 107.90);
    EXPECT_EQ(texto(t.lblValorPedido), "R$107,90");
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 5,00");
    EXPECT_EQ(texto(t.lblMensagemValorTotal), "R$112,90");
    EXPECT_EQ(t.FRetorno[0], "");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("items 001 to 002"), std::string::npos) << log[0];
}

INSTANTIATE_DB_TEST_SUITE_P(VendaConsTest);

}  // namespace
