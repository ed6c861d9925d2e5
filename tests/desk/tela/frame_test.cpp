// The order screen as the attendant first sees it: size, every named control
// with its caption, the grids' columns, and what starts hidden.
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include "desk/controls.h"
#include "desk/tfrmpedido.h"

namespace {

using desk::TfrmPedido;

// Builds the order screen with no order loaded and reads its widgets, by object name or through
// the form's members, to pin down what shows before any command runs. The later tests put the
// header, command button and text box into plain Qt widgets, where title, font, model and state
// can be changed one at a time. Captions are read from push buttons and labels; another kind of
// widget gives an empty string, which equals an expected empty caption, so for such a control the
// entry proves only that it exists.
QString captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QString();
}

TEST(Frame, HasTheScreenSizeAndEveryCaption) {
    TfrmPedido frm;
    EXPECT_EQ(frm.size(), QSize(798, 598));
    // Captions are compared as stored, not as drawn: the ampersand that marks a shortcut letter is
    // part of text(), so "Data (Alt+&V)" keeps it here.
    const struct {
        const char* name;
        const char* caption;
    } controls[] = {
        {"dxfPesqCons", " Pesquisa      Consu.    F2"},
        {"sbtEditarConsumidor", "Editar Consu. F3"},
        {"sbtEndEntrega", "Endereço Entrega F4"},
        {"sbtHistoricoEndereco", "Histórico/ Outros Endereços F5"},
        {"dxfHistoricoPedidos", "Histórico Pedidos F6"},
        {"dxfTelefone", "F7"},
        {"sbtNovoCons", "Novo Consumidor   F8"},
        {"dxfRecebimento", "Forma de Pagamento\nF9"},
        {"dxfAlterarPedido", "Adicionar Produto F10"},
        {"dxfCancelarProduto", "Cancelar Produto F11"},
        {"dxfNovoPedido", "Novo Pedido F12"},
        {"dxfDataEntrega", "Data de Entrega (Alt+D)"},
        {"dxfSair", "Voltar\nEsc"},
        {"dxfRolaCima", ""},
        {"dxfRolaBaixo", ""},
        {"sbtDataEncomenda", "Data (Alt+&V)"},
        {"lblMensagemAniversario", "Aniversariante do Mês"},
        {"lblRetBalcao", "Retirar no Balcão"},
        {"lblComeLocal", "Comer no local"},
        {"lblTit_VrPedido", "Valor Pedido"},
        {"lblDescTxEnt", "Taxa Entrega"},
        {"lblDescTimeEnt", "Tempo de Entrega"},
        {"lblTit_VrDesconto", "Vr. Desconto"},
        {"lblDescTotal", "Total"},
        {"lblEndereco", "Endereço"},
        {"lblTit_Numero", "Nº."},
        {"lblBairro", "Bairro"},
        {"lblCidade", "Cidade"},
        {"lblTit_Compl", "Compl."},
        {"lblCep", "CEP"},
        {"lblTit_ref", "Ref."},
        {"lblDataEntregue", "Data da Entrega"},
        {"lblTit_Troco", "Troco"},
        {"lblSaldoExtrato", "Informe a data/hora da entrega"},
        {"lblExData", "Data\nEx: 01/01/2023"},
        {"lblExHora", "Horário\nEx: 12:00"},
        // values start empty
        {"bldNmCons", ""}, {"bldEndereco", ""}, {"bldNumero", ""}, {"bldBairro", ""},
        {"bldMunicipio", ""}, {"bldComplemento", ""}, {"bldCep", ""}, {"lblReferencia", ""},
        {"lblResidencial", ""}, {"lblComercial", ""}, {"lblCelular", ""}, {"lblNrPedido", ""},
        {"lblDtEntrega", ""}, {"lblTempoEntrega", ""}, {"lblValorEntrega", ""},
        {"lblValorDesconto", ""}, {"lblValorPedido", ""}, {"lblMensagemValorTotal", ""},
        {"lblMensagemTroco", ""}, {"lblMensagemData", ""}, {"lblNRCONTATOCON", ""},
        {"lblConsumidor", "Consumidor"}, {"lblTelefone", "Telefone"},
    };
    // A missing control ends the test at once, while a wrong caption is reported and the loop goes
    // on to the next one.
    for (const auto& c : controls) {
        auto* w = frm.findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(captionOf(w), QString::fromUtf8(c.caption)) << c.name;
    }
    // These are checked for existence only. findChild searches the whole tree under the form, so
    // moving a control into another panel does not break this, but renaming it does.
    for (const char* name : {"imgLogo", "imgLogoPadrao", "imgCorvane", "imgMolbrastic",
                             "ImgQorNFCe", "imgZentalo", "imgRetBalc", "imgComeLocal",
                             "imgMarcado", "imgClear", "bvlTiecketB", "bvlComeLocal", "Shape2",
                             "panRecebimento", "edtDataEncomenda", "edtHoraEncomenda", "blbOk",
                             "blbSair"})
        EXPECT_NE(frm.findChild<QWidget*>(name), nullptr) << name;
    // 13 characters are typed (the key filter); a box maximum would also cut
    // a longer number that code puts into it.
    EXPECT_EQ(frm.findChild<QLineEdit*>("edtTelefone")->maxLength(), 32767);
    // 32767 is Qt's default length, so the limit on typing has to come from the validator.
    EXPECT_NE(frm.findChild<QLineEdit*>("edtTelefone")->validator(), nullptr);
    EXPECT_EQ(frm.dxfTelefone->toolTip(), "Digitar Telefone");
    EXPECT_EQ(frm.dxfPesqCons->toolTip(), "Pesquisar Consumidor");
    // Both images exist from the start, but only imgMarcado carries a picture; imgClear is there
    // with a null one.
    EXPECT_FALSE(frm.imgMarcado->picture().isNull());
    EXPECT_TRUE(frm.imgClear->picture().isNull());
    EXPECT_FALSE(frm.imgLogo->picture().isNull());
}

TEST(Frame, ALongValueIsShownWithinItsBoxAndKeptWhole) {
    TfrmPedido frm;
    // Showing the form applies the final style and font, so the widths measured below are those of
    // the text as drawn.
    frm.show();
    const struct {
        const char* valor;
        bool reduzido;  // shown in a smaller font or cut
    } casos[] = {
        {"Ana", false},
        {"Maria Aparecida dos Santos", false},  // judged below by what fits
        {"Maria Aparecida dos Santos Nascimento Ferreira de Albuquerque", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        frm.bldNmCons->setCaption(c.valor);
        EXPECT_EQ(frm.bldNmCons->caption(), c.valor) << "the commands read the whole value";
        // Read as a plain QLabel, text() is the string drawn, which may be shortened, while
        // caption() still gives the whole value.
        const QLabel* l = frm.bldNmCons;
        // Measured in pixels with the label's present font, so a smaller font counts towards the
        // fit as much as a shorter text does.
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width());
        // For the long name the drawn text must end in an ellipsis (U+2026) and the tooltip must
        // hold the full value. A false entry asks for nothing beyond the fit.
        if (c.reduzido) {
            EXPECT_TRUE(l->text().endsWith(QChar(0x2026)));
            EXPECT_EQ(l->toolTip(), QString::fromUtf8(c.valor));
        }
    }
    // The same label has just held the long name, so this shows that a short caption brings back
    // the 13 pixel font and clears the tooltip.
    frm.bldNmCons->setCaption("Ana");
    EXPECT_EQ(frm.bldNmCons->font().pixelSize(), 13);
    EXPECT_EQ(frm.bldNmCons->toolTip(), QString());
}

TEST(Frame, StartsWithTheDateTimePanelAndNoticesHidden) {
    TfrmPedido frm;
    // isVisible is false for every child of a window that is not shown, so without this call the
    // hidden checks would pass whatever the form did. The history grid at the end confirms that
    // children really are visible.
    frm.show();
    EXPECT_FALSE(frm.panDataHora->isVisible());
    EXPECT_EQ(frm.panDataHora->size(), QSize(367, 190));
    EXPECT_FALSE(frm.edtDataEncomenda->isEnabled());
    // Ten characters hold a full date such as 01/01/2023.
    EXPECT_EQ(frm.edtDataEncomenda->maxLength(), 10);
    // An unfilled time is not an empty string: it is five characters, two blanks on each side of
    // the colon, and code that tests for a missing time has to expect that.
    EXPECT_EQ(frm.horaEncomenda(), "  :  ");
    for (QWidget* w : std::initializer_list<QWidget*>{frm.lblMensagemAniversario,
                                                      frm.lblMensagemData, frm.lblNRCONTATOCON,
                                                      frm.imgMarcado, frm.imgClear})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(frm.dbgHistorico->isVisible());
}

TEST(Frame, GridsHaveTheirColumnsTitlesAndWidths) {
    TfrmPedido frm;
    // The last column of each grid has width 0 here, so its title is compared but its width is
    // left free.
    const struct {
        QTableView* grid;
        std::vector<std::pair<const char*, int>> columns;  // title, width (0: any)
    } grids[] = {
        {frm.dbgHistorico,
         {{"Data/Hora", 131}, {"Nr. Pedido", 90}, {"Origem", 70}, {"Situação", 90},
          {"Valor Total", 0}}},
        {frm.dbgHistoricoItens,
         {{"Situação", 79}, {"Qtde.", 40}, {"Produto", 177}, {"Observação", 123},
          {"Valor Total", 0}}},
        {frm.dbgRecebe, {{"Tipo", 126}, {"Valor", 0}}},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.grid->objectName().toStdString());
        QAbstractItemModel* m = g.grid->model();
        // Stops before titles are read by index if the number of columns differs, so an extra or
        // missing column is reported as such.
        ASSERT_EQ(m->columnCount(), static_cast<int>(g.columns.size()));
        for (size_t i = 0; i < g.columns.size(); ++i) {
            const int c = static_cast<int>(i);
            EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(),
                      QString::fromUtf8(g.columns[i].first));
            if (g.columns[i].second) {
                EXPECT_EQ(g.grid->columnWidth(c), g.columns[i].second);
            }
        }
        EXPECT_EQ(g.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    // Single cells are selected in the order history, whole rows in the other two grids.
    EXPECT_EQ(frm.dbgHistorico->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_EQ(frm.dbgHistoricoItens->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(frm.dbgRecebe->selectionBehavior(), QAbstractItemView::SelectRows);
}

// Grid titles are measured once, and again when a title, the font or the model changes.
TEST(Frame, GridTitlesAreMeasuredAgainWhenTheyChange) {
    QTableView grade;
    auto* cabecalho = new desk::GridHeader(&grade);
    grade.setHorizontalHeader(cabecalho);
    QStandardItemModel curto(0, 1), longo(0, 1);
    curto.setHorizontalHeaderLabels({QStringLiteral("A")});
    longo.setHorizontalHeaderLabels({QStringLiteral("Um título bem mais comprido")});
    grade.setModel(&curto);
    const int a = cabecalho->sectionSizeHint(0);
    // Asking twice shows only that the answer is stable; it cannot tell a remembered width from
    // one measured again.
    EXPECT_EQ(cabecalho->sectionSizeHint(0), a);

    // The model announces this change through its headerDataChanged signal, and the width kept for
    // "A" must not survive it.
    curto.setHeaderData(0, Qt::Horizontal, QStringLiteral("Um título bem mais comprido"));
    const int comprido = cabecalho->sectionSizeHint(0);
    EXPECT_GT(comprido, a);

    const QFont original = cabecalho->font();
    QFont maior = original;
    maior.setPixelSize(40);
    cabecalho->setFont(maior);
    EXPECT_GT(cabecalho->sectionSizeHint(0), comprido);

    // The first font has to be back before the last comparison, or the width could not equal the
    // one measured at the start.
    cabecalho->setFont(original);
    grade.setModel(&longo);
    // The title goes back to "A" while the view is on the other model, so only the switch back can
    // make the header drop the old width. A header that remembered widths per model would still
    // answer with the long one.
    curto.setHeaderData(0, Qt::Horizontal, QStringLiteral("A"));
    grade.setModel(&curto);
    EXPECT_EQ(cabecalho->sectionSizeHint(0), a);
}

// The controls draw the screen's colours themselves: a command button in the
// theme colour, darker held down and grey while disabled; a text button white
// inside its border; a grid title band in the theme colour.
TEST(Frame, ControlsDrawTheScreensColoursInEachState) {
    QWidget janela;
    auto* botao = new desk::CommandButton("dxfTeste", QStringLiteral("Teste F1"), &janela);
    botao->setGeometry(0, 0, 126, 38);
    auto* caixa = new desk::TextButton("bldTeste", &janela);
    caixa->setGeometry(0, 50, 120, 24);
    // On the stack although it has a parent: declared after janela, it is destroyed first and
    // leaves the parent's child list, so it is not deleted twice. The button and the text box are
    // on the heap and are deleted by janela.
    QTableView grade(&janela);
    grade.setHorizontalHeader(new desk::GridHeader(&grade));
    QStandardItemModel modelo(0, 1);
    modelo.setHorizontalHeaderLabels({QStringLiteral("Tipo")});
    grade.setModel(&modelo);
    grade.setGeometry(0, 80, 200, 60);
    janela.resize(220, 150);
    janela.show();
    // A corner pixel, clear of the caption and of the rounded border.
    auto fundo = [](QWidget* w) { return w->grab().toImage().pixelColor(6, 4).rgb() & 0xFFFFFF; };
    // Enabled, held down and disabled, in that order. A button both disabled and down is not
    // covered.
    const struct {
        bool ativo, baixo;
        unsigned cor;
    } estados[] = {{true, false, desk::kThemeColour}, {true, true, desk::kPressedColour},
                   {false, false, desk::kDisabledColour}};
    for (const auto& e : estados) {
        botao->setEnabled(e.ativo);
        botao->setDown(e.baixo);
        // fundo masks off the alpha byte, since a grabbed opaque pixel reads 0xFFrrggbb and the
        // colour constants are compared without alpha.
        EXPECT_EQ(fundo(botao), e.cor) << "enabled " << e.ativo << ", down " << e.baixo;
    }
    caixa->setCaption("Rua Rui Barbosa");
    EXPECT_EQ(fundo(caixa), 0xFFFFFFu);
    EXPECT_EQ(fundo(grade.horizontalHeader()), desk::kThemeColour);
    // The band must be taller than its line of text, which leaves room above or below the title.
    EXPECT_GT(grade.horizontalHeader()->height(), QFontMetrics(grade.horizontalHeader()->font()).height());
}

}  // namespace
