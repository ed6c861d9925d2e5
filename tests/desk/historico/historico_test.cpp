// The order history panel: which order is current, the item grid, the scroll
// buttons, the cell drawing and the full history screen.
#include <gtest/gtest.h>

#include <QStyledItemDelegate>

#include <QFontMetrics>
#include <algorithm>
#include <QStyleOptionViewItem>
#include <QTableView>

#include "platform/data/datetime.h"
#include "support/screen_fixture.h"

namespace desk_test {
namespace {

using platform::Variant;
using test_support::Answer;

// The tests start from the data that ScreenTest loads, and each begins with a consumer identified.
// Row and column positions below rely on Ana's two orders standing newest first: 0000000002 in row
// 0, 0000000001 in row 1.
class HistoricoTest : public test_support::ScreenTest {
  protected:
    // A failed ASSERT returns from this helper only. The failure is recorded, but the calling test
    // goes on with its next line.
    void identificaAna() {
        ASSERT_TRUE(tela().ValidaConsumidor("11911110001", "", ""));
        // The scroll tests count on exactly two orders: one step down from the newest reaches the
        // last.
        ASSERT_EQ(tela().cdsHistoricoVendas.recordCount(), 2);
    }
};

TEST_P(HistoricoTest, GridsShowTheOrdersAndTheItemsOfTheCurrentOne) {
    identificaAna();
    desk::TfrmPedido& t = tela();
    // One column serves two kinds of number: the 7 is the order whose caption reads "Encomenda 7",
    // and 0000000123 is the one captioned "Pedido Nr. 0000000123".
    EXPECT_EQ(colunaGrade(t.dtsHistoricoVendas, "DSCOMANDA"), (std::vector<std::string>{"7", "0000000123"}));
    EXPECT_EQ(colunaGrade(t.dtsHistoricoVendas, "IDSTCOMANDA"),
              (std::vector<std::string>{"Pendente", "Fechado"}));
    EXPECT_EQ(colunaGrade(t.dtsHistoricoVendas, "IDORGCMDVENDA"), (std::vector<std::string>{"IFOOD", "QOR"}));
    // The item grid holds the items of the current order alone, here the newest with two. The
    // older order has just the pizza.
    EXPECT_EQ(colunaGrade(t.dtsHistItemVendas, "NMPRODUTO"),
              (std::vector<std::string>{"Pizza", "Refrigerante"}));
    EXPECT_EQ(colunaGrade(t.dtsHistItemVendas, "IDSTPRCOMVEN"),
              (std::vector<std::string>{"Pendente", "Cancelado"}));

    // Bruno's order: codes outside the tables show empty cells.
    host.script("CriaTelaPed05300", Answer().withSlot(8, Variant("2")));
    // Two consumers share this telephone, so the chooser opens. Slot 8 of its answer carries the
    // code of the consumer picked, here 2.
    ASSERT_TRUE(t.ValidaConsumidor("11922220000", "", ""));
    // One empty string is not an empty list: the order must still have its row, and only the text
    // of the cell is blank.
    EXPECT_EQ(colunaGrade(t.dtsHistoricoVendas, "DSCOMANDA"), std::vector<std::string>{""});
    EXPECT_EQ(colunaGrade(t.dtsHistoricoVendas, "IDSTCOMANDA"), std::vector<std::string>{""});
    EXPECT_EQ(colunaGrade(t.dtsHistoricoVendas, "IDORGCMDVENDA"), std::vector<std::string>{""});
    EXPECT_EQ(colunaGrade(t.dtsHistItemVendas, "IDSTPRCOMVEN"), std::vector<std::string>{"Em Produção"});
}

TEST_P(HistoricoTest, NewestOrderIsCurrentAfterEveryLoad) {
    identificaAna();
    desk::TfrmPedido& t = tela();
    EXPECT_EQ(pedidoAtual(), "0000000002");
    // FGridAtivo tells the scroll buttons which grid to move: 1 is the orders, 2 the items, and
    // with 0 neither moves.
    t.FGridAtivo = 1;
    t.dxfRolaBaixoClick();
    EXPECT_EQ(pedidoAtual(), "0000000001");
    EXPECT_EQ(texto(t.lblNrPedido), "Pedido Nr. 0000000123");
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 7,50") << "an order of the till: the district's fee";
    EXPECT_EQ(texto(t.lblDtEntrega), "01/12/2026");
    EXPECT_EQ(colunaGrade(t.dtsHistItemVendas, "NMPRODUTO"), std::vector<std::string>{"Pizza"});
    EXPECT_FALSE(t.dxfRecebimento->isEnabled()) << "a closed order";

    // The load starts while the older order is current. If it kept the old position, 0000000001
    // would still be current in the next check.
    t.CarregaPedidos("C1", "1");
    EXPECT_EQ(pedidoAtual(), "0000000002");
    EXPECT_EQ(texto(t.lblNrPedido), "Encomenda 7");
    // The items have to follow the order back: the grid held only the older order's pizza a moment
    // ago.
    EXPECT_EQ(colunaGrade(t.dtsHistItemVendas, "NMPRODUTO"),
              (std::vector<std::string>{"Pizza", "Refrigerante"}));
}

TEST_P(HistoricoTest, ScrollButtonsMoveTheActiveGrid) {
    identificaAna();
    desk::TfrmPedido& t = tela();
    t.FGridAtivo = 2;
    t.dxfRolaBaixoClick();
    EXPECT_EQ(pedidoAtual(), "0000000002") << "the item list moved, not the orders";
    EXPECT_EQ(t.cdsHistItemVendas.fieldByName("NMPRODUTO").asString(), "Refrigerante");
    t.dxfRolaCimaClick();
    EXPECT_EQ(t.cdsHistItemVendas.fieldByName("NMPRODUTO").asString(), "Pizza");
    // Both grids stand on their first row here, so a button that still moved either of them would
    // show in the next two checks.
    t.FGridAtivo = 0;
    t.dxfRolaBaixoClick();
    EXPECT_EQ(pedidoAtual(), "0000000002");
    EXPECT_EQ(t.cdsHistItemVendas.fieldByName("NMPRODUTO").asString(), "Pizza");
    t.FGridAtivo = 1;
    t.dxfRolaCimaClick();  // already on the first order
    EXPECT_EQ(pedidoAtual(), "0000000002");
    // Entering a column of the item grid makes it the active grid.
    t.dbgHistoricoItens->setCurrentIndex(t.dtsHistItemVendas->index(0, 1));
    // The field was 1 until now, so the 2 can only come from the item grid taking a new current
    // cell.
    EXPECT_EQ(t.FGridAtivo, 2);
    t.dbgHistorico->setCurrentIndex(t.dtsHistoricoVendas->index(0, 2));
    EXPECT_EQ(t.FGridAtivo, 1);
}

TEST_P(HistoricoTest, ReloadingAndMovingTheOrdersKeepTheActiveGrid) {
    // Every row change refilters the item grid, which then takes a current
    // cell again; that is not the attendant entering the item grid.
    identificaAna();
    desk::TfrmPedido& t = tela();
    t.FGridAtivo = 1;
    t.dxfRolaBaixoClick();
    EXPECT_EQ(t.FGridAtivo, 1);
    // This step also proves the value above in use. Had the refilter set the field to 2, the
    // button would move the items and 0000000001 would stay current.
    t.dxfRolaCimaClick();
    EXPECT_EQ(pedidoAtual(), "0000000002") << "the up button moves the orders back";
    t.CarregaPedidos("C1", "1");
    EXPECT_EQ(t.FGridAtivo, 1);
    t.dbgHistoricoItens->setCurrentIndex(t.dtsHistItemVendas->index(1, 2));
    ASSERT_EQ(t.FGridAtivo, 2);
    t.CarregaPedidos("C1", "1");
    // The reload must keep whatever grid was active, not put back a fixed 1.
    EXPECT_EQ(t.FGridAtivo, 2) << "and a reload does not take the item grid's turn away";
}

TEST_P(HistoricoTest, CellsDrawValuesRightAlignedAndItemsInStatusColours) {
    identificaAna();
    desk::TfrmPedido& t = tela();
    QStyleOptionViewItem opcao;
    // The rectangle starts at x 10 on purpose: the left positions expected below count from the
    // cell's own edge, so the 10 does not appear in them.
    opcao.rect = QRect(10, 20, 116, 22);
    // The expected position is computed with these same metrics, so the check holds whatever font
    // the machine has.
    opcao.fontMetrics = QFontMetrics(t.dbgHistorico->font());

    const QModelIndex valor = t.dtsHistoricoVendas->index(0, t.dtsHistoricoVendas->columnOf("VALOR"));
    const auto celula = t.celulaHistorico(valor, opcao);
    EXPECT_EQ(celula.text.toStdString(), "20,00");
    // Right aligned with a margin of 2: a text 30 pixels wide would start at 116 - 30 - 2 = 84.
    EXPECT_EQ(celula.left, 116 - opcao.fontMetrics.horizontalAdvance("20,00") - 2);
    const QModelIndex origem = t.dtsHistoricoVendas->index(0, t.dtsHistoricoVendas->columnOf("IDORGCMDVENDA"));
    EXPECT_EQ(t.celulaHistorico(origem, opcao).text.toStdString(), "IFOOD");
    EXPECT_EQ(t.celulaHistorico(origem, opcao).left, 2);

    const int total = t.dtsHistItemVendas->columnOf("VRTOTAL");
    const auto pendente = t.celulaHistoricoItens(t.dtsHistItemVendas->index(0, total), opcao);
    EXPECT_EQ(pendente.text.toStdString(), "20,00");
    // The colour is read from the total's cell, not from the status cell: it goes by the status of
    // the row's item.
    EXPECT_EQ(pendente.colour, QColor(202, 202, 0));
    const auto cancelado = t.celulaHistoricoItens(t.dtsHistItemVendas->index(1, 0), opcao);
    EXPECT_EQ(cancelado.text.toStdString(), "Cancelado");
    EXPECT_EQ(cancelado.colour, QColor(255, 0, 0));
    EXPECT_EQ(cancelado.left, 2);

    // A cell the hook draws is drawn once: the grids look as they would with
    // the view's own drawing under the hook's.
    t.dbgHistorico->setCurrentIndex(valor);  // a focused cell among them
    for (auto [grade, desenho] : {std::pair{t.dbgHistorico, t.dbgHistoricoDesenho},
                                  std::pair{t.dbgHistoricoItens, t.dbgHistoricoItensDesenho}}) {
        // The init-capture of grade is needed because C++17 does not let a lambda capture a
        // structured binding by its name.
        auto imagem = [&, grade = grade] {
            QImage i(grade->viewport()->size(), QImage::Format_ARGB32);
            // A new QImage has undefined pixels. Without the fill, areas the grid leaves unpainted
            // could differ between two equal renderings.
            i.fill(Qt::black);
            grade->viewport()->render(&i);
            return i;
        };
        const QImage uma = imagem();
        // A copy is kept because the replacement below calls the real hook and the delegate gets
        // it back afterwards.
        const desk::GridDelegate::DrawHook gancho = desenho->drawColumnCell;
        QStyledItemDelegate padrao;
        // The standard delegate paints each cell first and the real hook paints over it. Anything
        // of the standard drawing that the hook does not cover makes the second image differ from
        // the first. The hook's result is passed on, so the delegate acts on it as before.
        desenho->drawColumnCell = [&](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
            padrao.paint(p, o, i);
            return gancho(p, o, i);
        };
        const QImage duas = imagem();
        // The replacement holds references to padrao and gancho, which end with this pass of the
        // loop, so it must not stay in the delegate.
        desenho->drawColumnCell = gancho;
        EXPECT_EQ(uma, duas) << grade->objectName().toStdString();
    }
}

TEST_P(HistoricoTest, PaymentListShowsTheReceivedFormsAndTheChange) {
    db().execute("INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE) VALUES ('001', 'Dinheiro'), ('004', 'Pix')");
    // Two receipts (E) of 30 and 2 and one change row (S) of 10: 32 - 10 = 22, the total of this
    // order.
    db().execute(
        "INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, IDTIPOMOVIVEDLV, VRMOVIVENDDLV,"
        " CDTIPORECE, CDCLIENTE, CDCONSUMIDOR) VALUES"
        " ('0001', '0000000002', '0000000001', 'E', 30, '001', 'C1', '1'),"
        " ('0001', '0000000002', '0000000002', 'E', 2, '004', 'C1', '1'),"
        " ('0001', '0000000002', '0000000003', 'S', 10, '001', 'C1', '1')");
    // The identification loads the payments, so the rows have to be in the table before it.
    digitaTelefone("11988880001");
    confirma();
    desk::TfrmPedido& t = tela();
    EXPECT_EQ(texto(t.lblMensagemTroco), "R$10,00");
    EXPECT_EQ(t.dtsMovCaixa->rowCount(), 2) << "the change row is only in the label";
    std::vector<std::string> formas = colunaGrade(t.dtsMovCaixa, "NMTIPORECE");
    // Sorting keeps the order of the rows out of the check. The values below sort as text, where
    // "2,00" comes before "30,00" because 2 is less than 3.
    std::sort(formas.begin(), formas.end());
    EXPECT_EQ(formas, (std::vector<std::string>{"Dinheiro", "Pix"}));
    std::vector<std::string> valores = colunaGrade(t.dtsMovCaixa, "VRMOVIVENDDLV");
    std::sort(valores.begin(), valores.end());
    EXPECT_EQ(valores, (std::vector<std::string>{"2,00", "30,00"}));
    EXPECT_EQ(t.cdsMovCaixa.fieldByName("CDCONSUMIDOR").asString(), "1");
}

TEST_P(HistoricoTest, FullHistoryScreenGetsTheConsumer) {
    identificaAna();
    tela().dxfHistoricoPedidosClick();
    ASSERT_EQ(host.count("CriaTelaPed04701"), 1);
    const test_support::Call chamada = host.callsOf("CriaTelaPed04701")[0];
    EXPECT_EQ(chamada.args[0].asArray(), (platform::VariantArray{Variant("C1"), Variant("1")}));
    EXPECT_EQ(chamada.args[1].asInteger(), 1);
    // The field keeps the result of the last screen opened. Its size depends on the screen: ten
    // slots here, sixteen after the consumer chooser.
    EXPECT_EQ(tela().FRetornoTela.asArray().size(), 10u);
}

// A TEST_P suite runs only once it is instantiated; without this line none of the tests above
// would run.
INSTANTIATE_DB_TEST_SUITE_P(HistoricoTest);

}  // namespace
}  // namespace desk_test
