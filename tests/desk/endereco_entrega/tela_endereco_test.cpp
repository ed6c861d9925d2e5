// The desk with the reference host's own address screen: the attendant picks
// a district by typing part of its name, sees its fee and time, saves, and the
// order shows the new address, fee and total after the reload.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/address/address_dialog.h"
#include "app/till/qt_host.h"
#include "desk/screen_read.h"
#include "endereco_fixture.h"
#include "support/modal.h"

namespace endereco_entrega_test {
namespace {

class TelaEnderecoTest : public EnderecoTest {
  protected:
    void SetUp() override {
        EnderecoTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qtHost_ = std::make_unique<app::QtHost>(db(), std::string());
        qtHost_->till.cdFilial = "0001";
        host.services().hbq00004 = qtHost_.get();  // the real screens of the family
    }
    void TearDown() override {
        host.services().hbq00004 = &host;
        qtHost_.reset();
        EnderecoTest::TearDown();
    }

  private:
    std::unique_ptr<app::QtHost> qtHost_;
};

TEST_P(TelaEnderecoTest, DistrictPickedByTypingIsStoredWithItsFee) {
    identificaAna();  // order 4, district B1 (7,50), 30 of items
    std::string taxa, tempo, cidade, numero;
    test_support::whenModal([&](QWidget* modal) {
        auto* tela = qobject_cast<app::AddressDialog*>(modal);
        ASSERT_NE(tela, nullptr);
        numero = tela->edit("NRENDECONS")->text().toStdString();
        tela->edit("DSCOMPLENDECONS")->setText(QStringLiteral("Casa 2"));
        tela->districtSearch()->setFocus();
        tela->districtSearch()->selectAll();
        QTest::keyClicks(tela->districtSearch(), QStringLiteral("esperanca"));
        taxa = tela->feeLabel()->text().toStdString();
        tempo = tela->timeLabel()->text().toStdString();
        cidade = tela->cityLabel()->text().toStdString();
        tela->findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
    });
    tela().sbtEndEntrega->click();

    EXPECT_EQ(numero, "4") << "the order's address was handed in";
    EXPECT_EQ(taxa, "R$ 9,00");
    EXPECT_EQ(tempo, "01:00");
    EXPECT_EQ(cidade, "São Paulo - SP");
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(noPedido("CDBAIRRO", "0000000004"), "B2");
    EXPECT_EQ(noPedido("DSENDECONSCOMAN", "0000000004"), "Rua Quatro");
    EXPECT_EQ(noPedido("DSCOMPLENDCOCOM", "0000000004"), "Casa 2");
    // The reloaded history shows the order with its new district.
    desk::TfrmPedido& t = tela();
    EXPECT_EQ(desk::screen::text(t.cdsHistoricoVendas, "NRVENDAREST"), "0000000004");
    EXPECT_EQ(desk::screen::text(t.cdsHistoricoVendas, "NMBAIRRO"), "Vila Esperança dos Campos Altos");
    EXPECT_EQ(texto(t.bldBairro), "Vila Esperança dos Campos Altos");
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 9,00");
    EXPECT_EQ(texto(t.lblTempoEntrega), "01:00");
    EXPECT_EQ(texto(t.lblMensagemValorTotal), "R$39,00");
}

TEST_P(TelaEnderecoTest, EscapeLeavesTheOrderAsItWas) {
    identificaAna();
    test_support::whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    tela().sbtEndEntrega->click();
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(noPedido("CDBAIRRO", "0000000004"), "B1");
    EXPECT_EQ(texto(tela().lblValorEntrega), "R$ 7,50");
}

INSTANTIATE_DB_TEST_SUITE_P(TelaEnderecoTest);

}  // namespace
}  // namespace endereco_entrega_test
