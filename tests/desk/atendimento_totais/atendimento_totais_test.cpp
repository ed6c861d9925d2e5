// Fulfilment mode, delivery fee and totals: the counter-pickup and eat-in
// boxes, the fee by mode and origin recorded on the order, the payment check,
// and the totals.
#include <gtest/gtest.h>

#include <QTest>

#include "support/screen_fixture.h"

namespace atendimento_totais_test {
namespace {

class AtendimentoTest : public test_support::ScreenTest {
  protected:
    void identifica(const std::string& telefone) {
        ASSERT_TRUE(tela().ValidaConsumidor(telefone, "", ""));
    }
    // Sends a mouse event to the widget, so the test also covers the link between the picture and
    // its handler.
    void clica(desk::Picture* caixa) { QTest::mouseClick(caixa, Qt::LeftButton); }
    // Qt gives copies of a picture the same cache key, so equal keys mean that the tick was
    // assigned from imgMarcado. A separately loaded image with the same pixels would not match.
    bool marcada(const desk::Picture* caixa) {
        return !caixa->picture().isNull() &&
               caixa->picture().cacheKey() == tela().imgMarcado->picture().cacheKey();
    }
    bool vazia(const desk::Picture* caixa) { return caixa->picture().isNull(); }
    // Appends its own WHERE, so the statement passed in must not have one.
    std::string doPedido2(const std::string& sql) {
        return value(sql + " WHERE CDFILIAL = '0001' AND NRVENDAREST = '0000000002'");
    }
    // The fee as stored on the order, to be held against the amount on the label.
    double taxaGravada(const std::string& nrVendaRest) {
        return numeroNoBanco(sqlDoPedido("VRACRCOMANDA", nrVendaRest));
    }
    // Reads the current row of the history in memory, so what it returns depends on which order is
    // selected.
    std::string historico(const char* campo) {
        return tela().cdsHistoricoVendas.fieldByName(campo).asString();
    }
};

TEST_P(AtendimentoTest, EatInWhilePickupIsTickedUnticksItClearsTheFeeAndShowsTheBranch) {
    identifica("11911110001");  // Ana: her newest order, DLV_IFO, fee 4, discount 2, value 20
    desk::TfrmPedido& t = tela();
    // Pickup first, so that the next click has to clear one box while ticking the other; the two
    // share the single value FIdRetBalLoja.
    clica(t.imgRetBalc);
    EXPECT_EQ(t.FIdRetBalLoja, "S");
    EXPECT_TRUE(marcada(t.imgRetBalc));
    EXPECT_TRUE(vazia(t.imgComeLocal));
    EXPECT_EQ(doPedido2("SELECT IDRETBALLOJA FROM COMANDAVEN"), "S");

    clica(t.imgComeLocal);
    EXPECT_EQ(t.FIdRetBalLoja, "C");
    EXPECT_TRUE(vazia(t.imgRetBalc));
    EXPECT_TRUE(marcada(t.imgComeLocal));
    EXPECT_EQ(texto(t.bldEndereco), "Av. da Filial");
    // The district is cut to 20 characters, which is why the last word is incomplete.
    EXPECT_EQ(texto(t.bldBairro), "Centro Velho da Cida");
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 0,00");
    // With the fee at zero the total is 20 - 2 = 18.
    EXPECT_EQ(texto(t.lblMensagemValorTotal), "R$18,00");
    EXPECT_EQ(historico("IDRETBALLOJA"), "C");
    EXPECT_EQ(doPedido2("SELECT IDRETBALLOJA FROM COMANDAVEN"), "C");
    EXPECT_DOUBLE_EQ(taxaGravada("0000000002"), 0);
    // One distinct value shows that all items of the order got the same origin. MAX alone would
    // hide an item that was left out.
    EXPECT_EQ(db().query("SELECT DISTINCT IDORIGEMVENDA FROM ITCOMANDAVEN WHERE NRVENDAREST ="
                         " '0000000002'")
                  .rows.size(),
              1u);
    EXPECT_EQ(doPedido2("SELECT MAX(IDORIGEMVENDA) FROM ITCOMANDAVEN"), "CNL_DLV");

    clica(t.imgComeLocal);  // off again: delivery, the origin cleared
    EXPECT_EQ(t.FIdRetBalLoja, "N");
    EXPECT_TRUE(vazia(t.imgComeLocal));
    EXPECT_EQ(doPedido2("SELECT MAX(IDORIGEMVENDA) FROM ITCOMANDAVEN"), "");
    EXPECT_EQ(texto(t.bldEndereco), "Rua Nova") << "the order's own address";
}

// Ticking pickup and unticking it again must bring back the fee that fits the origin. The DLV_IFO
// order returns to its own 4.00, so the total is 20 + 4 - 2 = 22, and the DLV_QOR order gets the
// district's 7.50.
TEST_P(AtendimentoTest, BackToDeliveryTheFeeFollowsTheOrdersOrigin) {
    const struct {
        const char* nome;
        bool anterior;  // the older order, DLV_QOR, instead of the newest, DLV_IFO
        const char* taxa;
        double gravada;
        const char* total;
    } casos[] = {
        {"an order of another channel keeps its surcharge", false, "R$ 4,00", 4, "R$22,00"},
        {"an order of the till takes the district's fee", true, "R$ 7,50", 7.5, "R$27,50"},
    };
    desk::TfrmPedido& t = tela();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        identifica("11911110001");
        t.FGridAtivo = 1;
        // Moves down one row from the newest order to the older one; FGridAtivo is set first
        // because the scroll button acts on the active grid.
        if (c.anterior) t.dxfRolaBaixoClick();
        // Remembered so the last check can show that switching the mode twice left the same order
        // selected.
        const std::string pedido = historico("NRVENDAREST");
        clica(t.imgRetBalc);
        EXPECT_EQ(texto(t.lblValorEntrega), "R$ 0,00");
        clica(t.imgRetBalc);
        EXPECT_EQ(t.FIdRetBalLoja, "N");
        EXPECT_TRUE(vazia(t.imgRetBalc));
        EXPECT_EQ(texto(t.lblValorEntrega), c.taxa);
        EXPECT_EQ(texto(t.lblMensagemValorTotal), c.total);
        EXPECT_DOUBLE_EQ(t.FVrTaxaEntrega, c.gravada);
        EXPECT_DOUBLE_EQ(taxaGravada(pedido), c.gravada);
        EXPECT_EQ(historico("NRVENDAREST"), pedido);
    }
}

// With no order there is nothing to record: the address and the fee change on the screen, but no
// history row appears and no stored order turns to 'C'.
TEST_P(AtendimentoTest, AConsumerWithoutOrdersSwitchesOnlyTheScreen) {
    identifica("11933330000");  // Carla
    desk::TfrmPedido& t = tela();
    clica(t.imgRetBalc);
    EXPECT_EQ(t.FIdRetBalLoja, "S");
    EXPECT_TRUE(marcada(t.imgRetBalc));
    EXPECT_EQ(texto(t.bldEndereco), "Rua das Flores") << "pickup leaves the address area";

    // Goes straight from pickup to eat-in, which puts the branch's address in place of the
    // customer's; the next click restores it.
    clica(t.imgComeLocal);
    EXPECT_EQ(t.FIdRetBalLoja, "C");
    EXPECT_EQ(texto(t.bldEndereco), "Av. da Filial");
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 0,00");
    clica(t.imgComeLocal);
    EXPECT_EQ(t.FIdRetBalLoja, "N");
    EXPECT_EQ(texto(t.bldEndereco), "Rua das Flores");
    EXPECT_EQ(texto(t.bldBairro), "Jardim São João das ");  // its first 20 characters
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 0,00") << "the surcharge of no order";

    EXPECT_EQ(t.cdsHistoricoVendas.recordCount(), 0) << "no row added to the history";
    EXPECT_EQ(value("SELECT COUNT(*) FROM COMANDAVEN WHERE IDRETBALLOJA = 'C'"), "0");
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
}

// Neither a ticked box nor a host call may result, so the clicks must be ignored before anything
// is read or reported.
TEST_P(AtendimentoTest, WithoutAConsumerTheBoxesIgnoreClicks) {
    desk::TfrmPedido& t = tela();
    clica(t.imgRetBalc);
    clica(t.imgComeLocal);
    EXPECT_EQ(t.FIdRetBalLoja, "N");
    EXPECT_TRUE(vazia(t.imgRetBalc));
    EXPECT_TRUE(vazia(t.imgComeLocal));
    EXPECT_EQ(host.calls.size(), 0u);
}

TEST_P(AtendimentoTest, PaymentsNoLongerCoveringTheOrderAreDroppedAndTheAttendantIsTold) {
    db().execute("INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE) VALUES ('001', 'Dinheiro')");
    db().execute(  // 18 covers the order only without its fee of 4
        "INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, IDTIPOMOVIVEDLV,"
        " VRMOVIVENDDLV, CDTIPORECE, CDCLIENTE, CDCONSUMIDOR) VALUES"
        " ('0001', '0000000002', '0000000001', 'E', 18, '001', 'C1', '1')");
    identifica("11911110001");
    desk::TfrmPedido& t = tela();
    // The payment is inserted before the consumer is identified, so that it is already in the
    // list; without this row the steps below would have nothing to drop.
    ASSERT_EQ(t.dtsMovCaixa->rowCount(), 1);

    clica(t.imgRetBalc);  // 20 - 2 = 18: still covered
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(t.dtsMovCaixa->rowCount(), 1);

    // The payment of 18 no longer covers 22, so the rows leave both the grid and the table and the
    // label asks for the payment again.
    clica(t.imgRetBalc);  // 20 + 4 - 2 = 22
    EXPECT_EQ(host.messages(),
              std::vector<std::string>{"O valor total da venda foi alterado. Você deve informar a "
                                       "forma de pagamento novamente."});
    EXPECT_EQ(t.dtsMovCaixa->rowCount(), 0);
    EXPECT_EQ(texto(t.lblMensagemTroco), "Informar");
    EXPECT_EQ(doPedido2("SELECT COUNT(*) FROM MOVCAIXADLV"), "0");
}

// Sets the fee and the discount directly, so PreencheTotal is checked apart from any order. In the
// last row 3 + 1 - 10 gives -6, which is kept and shown with its sign and not raised to zero.
TEST_P(AtendimentoTest, TotalIsValuePlusFeeMinusDiscountWithItsSign) {
    const struct {
        double valor, taxa, desconto, total;
        const char* textoTotal;
        const char* textoValor;
    } casos[] = {
        {10, 5, 2, 13, "R$13,00", "R$10,00"},
        {1234.5, 0, 0, 1234.5, "R$1.234,50", "R$1.234,50"},
        {3, 1, 10, -6, "R$-6,00", "R$3,00"},
    };
    desk::TfrmPedido& t = tela();
    for (const auto& c : casos) {
        t.FVrTaxaEntrega = c.taxa;
        t.FVrDesconto = c.desconto;
        t.PreencheTotal(c.valor);
        EXPECT_DOUBLE_EQ(t.FVrTotal, c.total);
        EXPECT_EQ(texto(t.lblMensagemValorTotal), c.textoTotal);
        EXPECT_EQ(texto(t.lblValorPedido), c.textoValor);
    }
}

INSTANTIATE_DB_TEST_SUITE_P(AtendimentoTest);

}  // namespace
}  // namespace atendimento_totais_test
