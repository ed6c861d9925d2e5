// Order changes and item cancellation: adding products through the host's
// sale screen with the subgroup quantity discount, cancelling products after
// the drawer and access checks.
#include <gtest/gtest.h>

#include "desk/field_list.h"
#include "support/screen_fixture.h"

namespace alteracao_pedido_test {
namespace {

using platform::Variant;
using test_support::Answer;

// Ana's open order 0000000002 (DLV_IFO, status "1", discount 2): P1 2 x 10.00
// pending and P2 1 x 5.50 cancelled. P1 and P2 are in group G1, subgroup S1;
// P3 has no subgroup.
class AlteracaoPedidoTest : public test_support::ScreenTest {
  protected:
    // The base rows go in first, then a product with no PRSUBGRPROD row, so P3 can stand for items
    // outside the subgroup discount. The payment type '01' is the one pagamento() refers to.
    void carregaDados() override {
        ScreenTest::carregaDados();
        for (const char* c : {
                 "INSERT INTO PRODUTO (CDPRODUTO, NMPRODUTO) VALUES ('P3', 'Sobremesa')",
                 "INSERT INTO PRSUBGRPROD (CDPRODUTO, CDGRUPPROD, CDSUBGRPROD) VALUES"
                 " ('P1', 'G1', 'S1'), ('P2', 'G1', 'S1')",
                 "INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE) VALUES ('01', 'Dinheiro')",
             })
            db().execute(c);
    }
    // Adds one quantity band to subgroup S1 unless another is named; the group is fixed to G1. The
    // discount cases treat de and ate as inclusive bounds, and perc is a percentage, so 10 means a
    // tenth of the amount.
    void faixa(const char* nr, double de, double ate, double perc, const char* sub = "S1") {
        db().execute("INSERT INTO DESCQTDESUB (CDGRUPPROD, CDSUBGRPROD, NRFAIXADESC, QTINICIALFX,"
                     " QTFINALFX, QTPERCDESC) VALUES ('G1', :P_SUB, :P_NR, :P_DE, :P_ATE, :P_PERC)",
                     {platform::db::Parameter::text("P_SUB", sub),
                      platform::db::Parameter::text("P_NR", nr),
                      platform::db::Parameter::number("P_DE", de),
                      platform::db::Parameter::number("P_ATE", ate),
                      platform::db::Parameter::number("P_PERC", perc)});
    }
    // Clearing the host at the end makes later call counts start from zero, without the calls made
    // while identifying the consumer. A failed ASSERT returns from this helper alone, so the
    // calling test still runs on.
    void identificaAna() {
        ASSERT_TRUE(tela().ValidaConsumidor("11911110001", "", ""));
        ASSERT_EQ(pedidoAtual(), "0000000002");
        host.clear();
    }
    // Reads the discount stored on the order, not the one on the screen, so a test can tell a
    // recorded discount from a displayed one.
    double descontoNoBanco(const char* nrVendaRest = "0000000002") {
        return db().query(sqlDoPedido("VRDESCOMANDA", nrVendaRest)).rows.at(0).at(0).asFloat();
    }
    std::string situacaoNoBanco() { return noPedido("IDSTCOMANDA", "0000000002"); }
    // A product added by the sale screen.
    Answer vendaAdiciona(const char* item, const char* produto, double qt, double preco) {
        // The insert runs when the host screen is called, in the middle of dxfAlterarPedidoClick,
        // so the steps after the call already find the new item. The lambda copies the pointers
        // item and produto, not their text, so the strings must outlive the call; string literals
        // do.
        return Answer().withAction([=, this] {
            db().execute("INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN,"
                         " CDLOJA, CDPRODUTO, QTPRODCOMVEN, VRPRECCOMVEN, VRDESCCOMVEN, VRACRCOMVEN,"
                         " IDSTPRCOMVEN) VALUES ('0001', '0000000002', '0000000002', :P_IT, '01',"
                         " :P_PR, :P_QT, :P_VR, 0, 0, '1')",
                         {platform::db::Parameter::text("P_IT", item),
                          platform::db::Parameter::text("P_PR", produto),
                          platform::db::Parameter::number("P_QT", qt),
                          platform::db::Parameter::number("P_VR", preco)});
        });
    }
    // The sequence number is fixed, so a second call in the same test would insert the same number
    // for the order again.
    void pagamento(double valor) {
        db().execute("INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, IDTIPOMOVIVEDLV,"
                     " VRMOVIVENDDLV, CDTIPORECE, CDCLIENTE, CDCONSUMIDOR) VALUES ('0001',"
                     " '0000000002', '0000000001', 'E', :P_VR, '01', 'C1', '1')",
                     {platform::db::Parameter::number("P_VR", valor)});
    }
    // Counts the stored rows. The list on the screen, cdsMovCaixa, can differ from them until the
    // order is loaded again, and the payment test relies on that difference.
    int linhasPagamento() {
        return std::stoi(value("SELECT COUNT(*) FROM MOVCAIXADLV WHERE NRVENDAREST = '0000000002'"));
    }
    // Every Mensagem shown: text and kind.
    std::vector<std::pair<std::string, int>> mensagens() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& c : host.callsOf("Mensagem"))
            out.emplace_back(c.args[0].asString(), static_cast<int>(c.args[1].asInteger()));
        return out;
    }
    // Takes the expected wording from the screen's own message table, so a test names a key and
    // does not repeat the text.
    std::string msg(const char* chave) { return tela().msgPadrao.Msg(chave); }
};

// ---------------------------------------------------------------- the discount

struct ItemDesconto {
    const char* produto;
    double quantidade;
    double preco;
    const char* situacao;
};
// One row of DESCQTDESUB: lowest quantity, highest quantity and percentage.
struct FaixaDesconto {
    double de, ate, perc;
};
// The items of one order, the bands in force and the discount they must give together.
struct CasoDesconto {
    const char* nome;
    std::vector<ItemDesconto> itens;
    std::vector<FaixaDesconto> faixas;
    double desconto;
};

// Feeds CalculaDescSubGrupo a dataset built by hand, so neither an identified consumer nor a
// loaded order plays a part. The quantities of a subgroup are summed first, and that sum picks the
// bands whose percentage is taken from the items' amounts.
TEST_P(AlteracaoPedidoTest, CalculaDescSubGrupoCountsTheSubgroupAgainstItsBands) {
    // In the first row the quantity is 2 + 3 = 5, which band 5-10 covers, so 10% of 20.00 and of
    // 12.00 gives 2.00 + 1.20 = 3.20. With two matching bands the rates add to 15%, and 32.00
    // gives 4.80. In the last row 3 x 3.33 = 9.99, and 15% of it is 1.4985, which is cut to 1.49
    // where rounding would give 1.50.
    const CasoDesconto casos[] = {
        {"quantities 2 and 3 at 10.00 and 4.00, band 5-10 at 10%",
         {{"P1", 2, 10, "1"}, {"P2", 3, 4, "1"}}, {{5, 10, 10}}, 3.20},
        {"lowest quantity of the band equals the total", {{"P1", 5, 10, "1"}}, {{5, 9, 10}}, 5.00},
        {"highest quantity of the band equals the total", {{"P1", 5, 10, "1"}}, {{1, 5, 10}}, 5.00},
        {"no band matches", {{"P1", 5, 10, "1"}}, {{6, 10, 10}}, 0},
        {"several matching bands add", {{"P1", 2, 10, "1"}, {"P2", 3, 4, "1"}},
         {{5, 10, 10}, {1, 5, 5}}, 4.80},
        {"a cancelled item counts too", {{"P1", 2, 10, "1"}, {"P2", 3, 4, "6"}}, {{5, 10, 10}}, 3.20},
        {"a product without subgroup gives none", {{"P3", 9, 10, "1"}}, {{1, 99, 10}}, 0},
        {"the share is cut, not rounded", {{"P1", 3, 3.33, "1"}}, {{1, 5, 15}}, 1.49},
    };
    // Runs on across the cases, so the bands of one case get different NRFAIXADESC values.
    int n = 0;
    for (const CasoDesconto& c : casos) {
        // Removes the bands of the previous case, which would otherwise match too and add their
        // percentage.
        db().execute("DELETE FROM DESCQTDESUB");
        for (const FaixaDesconto& f : c.faixas)
            faixa(std::to_string(++n).c_str(), f.de, f.ate, f.perc);
        platform::ClientDataSet itens;
        // The dataset needs the fields the calculation may read; NMPRODUTO is declared but left
        // unset, as no expected value depends on it.
        desk::declareFields(itens, "itens",
                            "CDPRODUTO:s10,NMPRODUTO:s50,QTPRODCOMVEN:f,VRPRECCOMVEN:f,IDSTPRCOMVEN:s1");
        itens.createDataSet();
        for (const ItemDesconto& i : c.itens) {
            itens.append();
            itens.fieldByName("CDPRODUTO").setAsString(i.produto);
            itens.fieldByName("QTPRODCOMVEN").setAsFloat(i.quantidade);
            itens.fieldByName("VRPRECCOMVEN").setAsFloat(i.preco);
            itens.fieldByName("IDSTPRCOMVEN").setAsString(i.situacao);
            itens.post();
        }
        EXPECT_DOUBLE_EQ(tela().CalculaDescSubGrupo(itens), c.desconto) << c.nome;
        // The calculation must leave no rows behind in the screen's own product dataset.
        EXPECT_TRUE(tela().cdsProdutos.isEmpty()) << c.nome;
    }
}

// ---------------------------------------------------------------- adding products

TEST_P(AlteracaoPedidoTest, AddingProductsRecordsTheStatusAndTheSubgroupDiscount) {
    faixa("1", 3, 10, 10);
    identificaAna();
    desk::TfrmPedido& t = tela();
    // The empty slot 0 is the answer that leaves the desk open; FECHA_SISTEMA in the same slot
    // closes it, as a later test shows.
    host.script("VendaCons", vendaAdiciona("003", "P1", 1, 10).withSlot(0, Variant("")));
    // Changed behind the screen's back after the order was loaded, so finding "1" afterwards
    // proves that the status was worked out again and written.
    db().execute("UPDATE COMANDAVEN SET IDSTCOMANDA = '3' WHERE NRVENDAREST = '0000000002'");
    t.dxfAlterarPedidoClick();

    ASSERT_EQ(host.count("VendaCons"), 1);
    // The first argument is itself an array of ten values. The comparison fixes both their order
    // and their types, so a flag passed as text in place of false would fail.
    const platform::VariantArray params = host.callsOf("VendaCons")[0].args[0].asArray();
    EXPECT_EQ(params, (platform::VariantArray{Variant("0000000002"), Variant("ENC_7"), Variant("C1"),
                                              Variant(""), Variant("0000000002"), Variant(""),
                                              Variant("D"), Variant("1"), Variant(false),
                                              Variant("N")}));
    EXPECT_EQ(host.callsOf("VendaCons")[0].args[1].asInteger(), 9);
    EXPECT_EQ(situacaoNoBanco(), "1") << "the status follows the items again";
    // Every item counts: 2 x 10 + 1 x 5.50 (cancelled) + 1 x 10, quantity 4.
    EXPECT_DOUBLE_EQ(descontoNoBanco(), 3.55);
    EXPECT_EQ(pedidoAtual(), "0000000002");
    EXPECT_EQ(t.FNrVendaRestSel, "0000000002");
    EXPECT_EQ(texto(t.lblValorDesconto), "R$ 3,55") << "the order was reloaded after the discount";
    EXPECT_TRUE(mensagens().empty());
    EXPECT_TRUE(t.isVisible());
}

TEST_P(AlteracaoPedidoTest, NoDiscountForOtherOriginsNorWhenNoBandMatches) {
    // The band would match the quantity of 3 and give 10% of 25.50 = 2.55. A stored discount still
    // at 2 therefore shows that the origin prevented it.
    faixa("1", 1, 10, 10);
    identificaAna();
    db().execute("UPDATE COMANDAVEN SET IDORGCMDVENDA = 'DLV_QOR' WHERE NRVENDAREST = '0000000002'");
    // The screen works on the order as loaded, so it has to be read again after the origin is
    // changed in the table.
    tela().CarregaPedidos("C1", "1");
    tela().dxfAlterarPedidoClick();
    EXPECT_DOUBLE_EQ(descontoNoBanco(), 2) << "DLV_QOR: no subgroup discount";

    db().execute("UPDATE COMANDAVEN SET IDORGCMDVENDA = 'DLV_SIT' WHERE NRVENDAREST = '0000000002'");
    // The origin now allows the discount, but the order's quantity is 2 + 1 = 3 and the band
    // starts at 4. Nothing is written in that case, not even a zero, so the discount of 2
    // survives.
    db().execute("UPDATE DESCQTDESUB SET QTINICIALFX = 4");
    tela().CarregaPedidos("C1", "1");
    tela().dxfAlterarPedidoClick();
    EXPECT_DOUBLE_EQ(descontoNoBanco(), 2) << "no band matches: the earlier discount stays";
    EXPECT_TRUE(mensagens().empty());
}

TEST_P(AlteracaoPedidoTest, CloseAnswerOfTheSaleScreenClosesTheDeskAfterTheOrderIsUpToDate) {
    faixa("1", 3, 10, 10);
    identificaAna();
    desk::TfrmPedido& t = tela();
    host.script("VendaCons", Answer().withSlot(0, Variant("FECHA_SISTEMA")));
    // A leftover value in the return array and a raised flag, to show that closing resets both and
    // does not merely fill its own slots.
    t.FRetorno[3] = "x";
    t.FRetornoFlag = true;
    t.dxfAlterarPedidoClick();
    EXPECT_EQ(t.FRetorno[0], "FECHA_SISTEMA");
    EXPECT_EQ(t.FRetorno[3], "");
    EXPECT_EQ(t.FRetorno[7], "B");
    EXPECT_FALSE(t.FRetornoFlag);
    EXPECT_FALSE(t.isVisible());
    // No item was added here, so the quantity is 3 and the discount is 10% of 20.00 + 5.50 = 2.55.
    // Closing on the answer at once would leave 2 in the table.
    EXPECT_DOUBLE_EQ(descontoNoBanco(), 2.55) << "the remaining steps still ran";
}

TEST_P(AlteracaoPedidoTest, PaymentCheckRunsOnlyWithAPaymentList) {
    identificaAna();
    desk::TfrmPedido& t = tela();
    // Lines recorded after the list was shown: the list is empty, no check.
    pagamento(1);
    // A payment of 1 is far below the order's total of 22, so the row would be dropped if the
    // check ran.
    t.dxfAlterarPedidoClick();
    EXPECT_EQ(linhasPagamento(), 1);
    EXPECT_TRUE(mensagens().empty());

    // Shown now (the reload filled the list); a product pushes the total above it.
    ASSERT_TRUE(t.cdsMovCaixa.recordCount() == 1);
    // P3 adds 30.00, which brings the total to 50 + 4 - 2 = 52 against a payment of 1. The stored
    // row and the list on the screen must both go, and the attendant gets one message.
    host.script("VendaCons", vendaAdiciona("003", "P3", 1, 30));
    t.dxfAlterarPedidoClick();
    EXPECT_EQ(linhasPagamento(), 0);
    EXPECT_EQ(mensagens(), (std::vector<std::pair<std::string, int>>{{msg("vrTot_Alterado"), 3}}));
    EXPECT_EQ(t.cdsMovCaixa.recordCount(), 0);
}

TEST_P(AlteracaoPedidoTest, SubgroupThatCannotBeReadIsShownAsALoadingFailure) {
    faixa("1", 1, 10, 10);
    identificaAna();
    // Makes the subgroup lookup fail after the order has been loaded without trouble. The band
    // 1-10 would otherwise match and change the discount.
    db().execute("DROP TABLE PRSUBGRPROD");
    tela().dxfAlterarPedidoClick();
    const auto shown = mensagens();
    ASSERT_EQ(shown.size(), 1u);
    // rfind with position 0 tests whether the text starts with this prefix. What follows the colon
    // is the detail of the failure and is left out of the comparison.
    EXPECT_EQ(shown[0].first.rfind("Não foi possível carregar o subgrupo do produto P1: ", 0), 0u)
        << shown[0].first;
    EXPECT_EQ(shown[0].second, 3);
    EXPECT_DOUBLE_EQ(descontoNoBanco(), 2);
}

// ---------------------------------------------------------------- cancelling products

TEST_P(AlteracaoPedidoTest, CancellingRunsTheHostScreenAndReloadsWithoutANewDiscount) {
    faixa("1", 1, 1, 50);  // would match once a pizza is gone
    identificaAna();
    desk::TfrmPedido& t = tela();
    t.FCtCancItemGen = 7;
    t.FCdOperador = "0001";
    pagamento(22);  // the order's total: 20 + fee 4 - discount 2
    // Loads the payment just inserted into the list; with an empty list the payment check would be
    // skipped and the test would prove nothing about it.
    t.CarregaPedidos("C1", "1");
    host.script("VerificaAcesso", Answer::yes());
    // Plays the part of the host's cancel screen by lowering item 001 from 2 to 1, so the reload
    // finds an order value of 10.00.
    host.script("CancelaProduto", Answer().withAction([this] {
        db().execute("UPDATE ITCOMANDAVEN SET QTPRODCOMVEN = 1 WHERE NRVENDAREST = '0000000002'"
                     " AND NRPRODCOMVEN = '001'");
    }));
    t.dxfCancelarProdutoClick();

    ASSERT_EQ(host.count("VerificaAcesso"), 1);
    EXPECT_EQ(host.callsOf("VerificaAcesso")[0].args,
              (platform::VariantArray{Variant(7), Variant("0001")}));
    ASSERT_EQ(host.count("CancelaProduto"), 1);
    EXPECT_EQ(host.callsOf("CancelaProduto")[0].args,
              (platform::VariantArray{Variant("0000000002"), Variant("ENC_7"), Variant("DLV")}));
    EXPECT_DOUBLE_EQ(descontoNoBanco(), 2) << "cancelling does not recompute the discount";
    EXPECT_EQ(pedidoAtual(), "0000000002");
    EXPECT_EQ(texto(t.lblValorPedido), "R$10,00");
    // The new total is 10 + 4 - 2 = 12 and the payment is 22, so the row stays and no message
    // appears.
    EXPECT_EQ(linhasPagamento(), 1) << "the payment still covers the lower total";
    EXPECT_TRUE(mensagens().empty());
}

// Access is granted on each pass, so the refusal can come from the order's status alone. The order
// is loaded again after each update because the screen has to hold the new status.
TEST_P(AlteracaoPedidoTest, ClosedOrdersRefuseCancellation) {
    identificaAna();
    desk::TfrmPedido& t = tela();
    for (const char* situacao : {"P", "4", "5", "6"}) {
        db().execute(std::string("UPDATE COMANDAVEN SET IDSTCOMANDA = '") + situacao +
                     "' WHERE NRVENDAREST = '0000000002'");
        t.CarregaPedidos("C1", "1");
        host.clear();
        host.script("VerificaAcesso", Answer::yes());
        // Refused cancellations go through executaComando, while the successful one above calls
        // the click handler directly.
        t.executaComando([&] { t.dxfCancelarProdutoClick(); });
        EXPECT_EQ(mensagens(), (std::vector<std::pair<std::string, int>>{{msg("CANCPROD_NAO"), 3}}))
            << situacao;
        EXPECT_EQ(host.count("CancelaProduto"), 0) << situacao;
    }
}

TEST_P(AlteracaoPedidoTest, RefusedAccessEndsWithoutAMessageOfTheScreen) {
    identificaAna();
    host.script("VerificaAcesso", Answer::no());
    // A refusal by the access check stops the command before the host's cancel screen opens, and
    // the screen adds no message of its own.
    tela().executaComando([&] { tela().dxfCancelarProdutoClick(); });
    EXPECT_EQ(host.count("VerificaAcesso"), 1);
    EXPECT_EQ(host.count("CancelaProduto"), 0);
    EXPECT_TRUE(mensagens().empty());
}

// Covers two refusals: a consumer with no order to select, and a number that is not among the
// listed orders. The first must come before the access check, which is why no VerificaAcesso call
// is expected.
TEST_P(AlteracaoPedidoTest, OrderWithoutTabOrNotListedIsRefused) {
    ASSERT_TRUE(tela().ValidaConsumidor("11955550000", "", ""));  // Eva: no orders
    host.clear();
    tela().executaComando([&] { tela().dxfCancelarProdutoClick(); });
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_FALSE(mensagens()[0].first.empty());
    EXPECT_EQ(mensagens()[0].second, 3);
    EXPECT_EQ(host.count("VerificaAcesso"), 0);

    identificaAna();
    // Calls CancelaItem directly, since the button works with the selected order and could not
    // pass an unknown number.
    tela().executaComando([&] { tela().CancelaItem("0000000099"); });
    EXPECT_EQ(mensagens(), (std::vector<std::pair<std::string, int>>{{msg("PED_NCAD"), 3}}));
}

// ---------------------------------------------------------------- the drawer

struct CasoGaveta {
    const char* nome;
    bool fiscal;
    const char* tipoGaveta;
    std::vector<std::string> estados;  // Estado_Gaveta_Imp answers, in order
    // Goes into FSistemaQorNfce; FSistemaQorSat stays false in each row.
    bool sat;
    const char* verGaveta;
    int statusGaveta;  // VerificaStatusGaveta answer
    bool aberta;
    int leituras;  // drawer reads expected (the access check answers no)
};

// In these rows a fiscal drawer of kind 1 is open when the first read gives 00, and no second read
// follows. One of kind 2 is open when the second read gives 01. Kind 0 is not read at all, and
// kind 3 is read twice but does not count as open. A non-fiscal drawer needs both its system flag
// and the "S" setting, and then a single read decides.
TEST_P(AlteracaoPedidoTest, OpenDrawerEndsTheCancellation) {
    const CasoGaveta casos[] = {
        {"fiscal, kind 1, 00: open", true, "1", {"00"}, false, "N", 0, true, 1},
        {"fiscal, kind 1, 01 then 00: closed", true, "1", {"01", "00"}, false, "N", 0, false, 2},
        {"fiscal, kind 2, 00 twice: closed", true, "2", {"00", "00"}, false, "N", 0, false, 2},
        {"fiscal, kind 2, 00 then 01: open", true, "2", {"00", "01"}, false, "N", 0, true, 2},
        {"fiscal, kind 3, 01 twice: never open", true, "3", {"01", "01"}, false, "N", 0, false, 2},
        {"fiscal, kind 0: not read", true, "0", {}, false, "N", 0, false, 0},
        {"non-fiscal, 1: open", false, "1", {}, true, "S", 1, true, 1},
        {"non-fiscal, 0: closed", false, "2", {}, true, "S", 0, false, 1},
        {"non-fiscal, not checked", false, "1", {}, true, "N", 1, false, 0},
        {"non-fiscal, neither system", false, "1", {}, false, "S", 1, false, 0},
    };
    identificaAna();
    desk::TfrmPedido& t = tela();
    for (const CasoGaveta& c : casos) {
        // The screen is shared by the rows, so the recorded calls are cleared and the settings are
        // written again on each pass.
        host.clear();
        t.FUtilizaImpFis = c.fiscal;
        t.FIdTipoGaveta = c.tipoGaveta;
        t.FSistemaQorSat = false;
        t.FSistemaQorNfce = c.sat;
        t.FIdVerGavetaNFis = c.verGaveta;
        t.FIdTipoImpNf3 = "2";
        t.FCdPortImpNf3 = "COM1";
        for (const std::string& e : c.estados) host.script("Estado_Gaveta_Imp", Answer().withText(e));
        host.defaultAnswer("VerificaStatusGaveta").number = c.statusGaveta;
        t.executaComando([&] { t.dxfCancelarProdutoClick(); });
        const int leituras = host.count("Estado_Gaveta_Imp") + host.count("VerificaStatusGaveta");
        EXPECT_EQ(leituras, c.leituras) << c.nome;
        if (c.aberta) {
            // The message kind depends on the printer: 3 for the fiscal one and 2 for the other.
            EXPECT_EQ(mensagens(), (std::vector<std::pair<std::string, int>>{
                                       {msg("Gaveta_Aberta"), c.fiscal ? 3 : 2}}))
                << c.nome;
            // The drawer comes before the access check, so an open drawer ends the command without
            // asking for access. The other branch uses the access call as proof that the drawer
            // check let the command go on.
            EXPECT_EQ(host.count("VerificaAcesso"), 0) << c.nome;
        } else {
            EXPECT_TRUE(mensagens().empty()) << c.nome;
            EXPECT_EQ(host.count("VerificaAcesso"), 1) << c.nome;
        }
        if (!c.fiscal && c.leituras) {
            EXPECT_EQ(host.callsOf("VerificaStatusGaveta")[0].args,
                      (platform::VariantArray{Variant("2"), Variant("COM1")}));
        }
        // A scripted answer left over would mean that the screen read the drawer fewer times than
        // the row describes.
        EXPECT_EQ(host.pending("Estado_Gaveta_Imp"), 0) << c.nome;
    }
}

// TEST_P only defines the cases; they need an instantiation to be run.
INSTANTIATE_DB_TEST_SUITE_P(AlteracaoPedidoTest);

}  // namespace
}  // namespace alteracao_pedido_test
