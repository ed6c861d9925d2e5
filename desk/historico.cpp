// The order history panel: the consumer's orders and the items of the current
// one, what their cells show, and what making an order current fills.
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTableView>

#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/consiste.h"
#include "host/mensagem.h"
#include "host/services.h"
#include "platform/data/filter.h"
#include "platform/data/format.h"
#include "service/exports.h"

namespace desk {

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;

namespace {

// Pairs an order's origin code with the short text its cell shows. Codes may share a text, so a
// text does not lead back to one code.
struct Origem {
    const char* codigo;
    const char* texto;
};

constexpr Origem kOrigens[] = {
    {"DLV_IFO", "IFOOD"},  {"DLV_PJA", "PEDJA"},  {"DLV_SIT", "SITE"},     {"DLV_CAL", "CALL"},
    {"DLV_INT", "INTEG"},  {"DLV_APP", "APP"},    {"DLV_QOR", "QOR"},      {"DLV_FNC", "QOR"},
    {"DLV_SAT", "QOR"},    {"DLV_TAA", "TAA"},    {"TGO_APP", "TGAPP"},    {"BGR_APP", "BGAPP"},
    {"TGO_TAA", "TGTAA"},  {"BGR_TAA", "BGTAA"},  {"DLV_ABF", "ABRAFOOD"}, {"DLV_SPO", "SPOON"},
    {"DLV_ADR", "ANDROID"}, {"DLV_IOS", "IOS"},   {"DLV_ONY", "ONYO"},     {"DLV_WZP", "WPP"},
    {"DLV_YAN", "YANDEH"}, {"DLV_UBR", "UBER"},   {"DLV_RAP", "RAPPI"},    {"DLV_ORD", "ORDER"},
    {"DLV_99F", "99FOOD"}, {"DLV_4AL", "4ALL"},   {"TGO_4AL", "4ALL"},     {"BGR_4AL", "4ALL"},
    {"DLV_JAM", "JAMES"},  {"DLV_NMO", "NEEMO"},  {"DLV_PED", "PRONTO"},   {"DLV_ALP", "NAPP"},
    {"BAL_ALP", "NAPP"},   {"DLV_DDI", "DIRETO"}, {"DLV_ANT", "Anota Ai"},
};

// Pairs a status code with the message key under which msgPadrao is asked for its text.
struct Situacao {
    const char* codigo;
    const char* chave;
};

constexpr Situacao kSituacoesPedido[] = {
    {"0", "PROCESSANDO"}, {"1", "PENDENTE"}, {"2", "EM_PRODUCAO"}, {"3", "PRODUZIDO"},
    {"P", "IMPRESSO"},    {"5", "EXPEDIDO"}, {"6", "FECHADO"},     {"4", "CANCELADO"},
};

// The item keys are asked in lower case; the catalogue decides what they give.
constexpr Situacao kSituacoesItem[] = {
    {"1", "pendente"}, {"2", "em_producao"}, {"3", "produzido"}, {"4", "entregue"}, {"6", "cancelado"},
};

// The array size is deduced, so one search serves tables of different lengths. An unknown code
// gives nullptr, which the callers turn into an empty cell.
template <size_t N>
const char* chaveDe(const Situacao (&tabela)[N], const std::string& codigo) {
    for (const Situacao& s : tabela)
        if (codigo == s.codigo) return s.chave;
    return nullptr;
}

// The number shown right-aligned in value columns.
QString valorGrade(const Variant& v) {
    return QString::fromStdString(platform::FormatFloat("##0.00", v.asFloat()));
}

// Gives nullptr when the index has no model or its model is not a DataSetModel; the cell functions
// then leave the cell undrawn by the hook.
const DataSetModel* modeloDe(const QModelIndex& index) {
    return qobject_cast<const DataSetModel*>(index.model());
}

void mostraPicture(Picture* destino, const Picture* origem) { destino->setPicture(origem->picture()); }

}  // namespace

void TfrmPedido::CarregaPedidos(const std::string& cdCliente, const std::string& cdConsumidor) {
    const Variant dados =
        host::MensagemMetodo(GetPedidos(cdCliente, cdConsumidor), true, 0, "getPedidos",
                             "Cli_Ped04700", cdCliente + "-" + cdConsumidor + "-", FIdEsquema);
    const VariantArray& pacotes = dados.asArray();
    // The first packet holds the orders, the second their items. A short answer throws before
    // either data set is touched, so the panel keeps the lists it had.
    if (pacotes.size() < 2) throw platform::EConvertError("getPedidos: expected two packets");
    const platform::DataPacket itens = pacotes[1].asPacket();  // check both before loading either
    cdsHistoricoVendas.setData(pacotes[0].asPacket());  // the newest order's row change runs here
    if (FIdTipoPedido != "E") {
        const std::string entrega = screen::text(cdsHistoricoVendas, "DTENTREGA");
        lblDtEntrega->setCaption(!entrega.empty() ? entrega
                                                  : screen::text(cdsHistoricoVendas, "DTHRAGENDADA"));
    }
    cdsHistItemVendas.setData(itens);  // the item filter of the row change stays in force
}

// Fills the panel from the order that has just become current. The mode, address codes, house
// number and fee are members that AlteraEndereco() and the address commands read later, so they
// are set before AlteraEndereco() is called.
void TfrmPedido::cdsHistoricoVendasAfterScroll() {
    ClientDataSet& h = cdsHistoricoVendas;
    // The filter is switched off while its text changes, then applied once with the new order
    // number.
    cdsHistItemVendas.setFiltered(false);
    cdsHistItemVendas.setFilter("NRVENDAREST = " + platform::quoteFilterText(screen::text(h, "NRVENDAREST")));
    cdsHistItemVendas.setFiltered(true);

    // "S" marks only imgRetBalc, "C" only imgComeLocal, and "N" neither. Any other value, an empty
    // one included, leaves the mode and both marks as they were.
    const std::string modo = screen::text(h, "IDRETBALLOJA");
    if (modo == "S") {
        FIdRetBalLoja = "S";
        mostraPicture(imgRetBalc, imgMarcado);
        mostraPicture(imgComeLocal, imgClear);
    } else if (modo == "N") {
        FIdRetBalLoja = "N";
        mostraPicture(imgRetBalc, imgClear);
        mostraPicture(imgComeLocal, imgClear);
    } else if (modo == "C") {
        FIdRetBalLoja = "C";
        mostraPicture(imgRetBalc, imgClear);
        mostraPicture(imgComeLocal, imgMarcado);
    }

    const std::string dsComanda = screen::text(h, "DSCOMANDA");
    if (dsComanda.rfind("ENC", 0) == 0)
        lblNrPedido->setCaption(msgPadrao.Msg("ENCOMENDA") + " " + screen::removeAll(dsComanda, "ENC_"));
    else
        lblNrPedido->setCaption(msgPadrao.Msg("PEDIDO") + " " + screen::removeAll(dsComanda, "DLV_"));

    const std::string nome = screen::text(h, "DSCONSUMIDOR");
    bldNmCons->setCaption(!host::EmptyString(nome) ? nome : screen::text(adqConsumidor, "NMCONSUMIDOR"));

    // The other address captions are AlteraEndereco's, below.
    bldNumero->setCaption(screen::text(h, "NRENDECONSCOMAN"));
    // The screen shows names, not codes. The codes are kept in members because
    // PreencheEndereco(true) writes them into the address record together with the captions.
    keepAddressCodes(&h);
    // The order's house number is part of the address on screen: an address
    // stored again on the order (which takes FNrEndeCons) must keep it.
    FNrEndeCons = screen::text(h, "NRENDECONSCOMAN");

    // AlteraEndereco() compares this fee and the mode with those on the order and calls
    // GravaModoTaxa() when they differ. A fee left over from the previous order could therefore
    // cause a write just from moving through the list.
    FVrTaxaEntrega = taxaDoModo(&h);

    lblReferencia->setCaption(screen::text(h, "DSREFENDCONSCOM"));
    lblValorEntrega->setCaption(platform::FormatCurrency(FVrTaxaEntrega));
    lblTempoEntrega->setCaption(screen::deliveryTime(screen::text(h, "QTHORAENTREGA")));
    const std::string entrega = screen::text(h, "DTENTREGA");
    lblDtEntrega->setCaption(!entrega.empty() ? entrega : screen::text(h, "DTHRAGENDADA"));
    FVrDesconto = screen::number(h, "VRDESCOMANDA");
    lblValorDesconto->setCaption(platform::FormatCurrency(FVrDesconto));

    AlteraEndereco();
    PreencheTotal(screen::number(h, "VALOR"));
    PreencheMovCaixa();
    ControleBotoes();
}

std::string TfrmPedido::cdsHistoricoVendasIDSTCOMANDAGetText(const platform::Field& field) {
    const char* chave = chaveDe(kSituacoesPedido, field.asString());
    return chave ? msgPadrao.Msg(chave) : std::string();
}

// Only the displayed text is replaced. The field keeps its code, which celulaHistoricoItens()
// compares to choose the colour.
std::string TfrmPedido::cdsHistItemVendasIDSTPRCOMVENGetText(const platform::Field& field) {
    const char* chave = chaveDe(kSituacoesItem, field.asString());
    return chave ? msgPadrao.Msg(chave) : std::string();
}

std::string TfrmPedido::cdsHistoricoVendasDSCOMANDAGetText(const platform::Field& field) {
    const std::string ds = field.asString();
    // The mark is looked for anywhere in the text, "DLV_" first: "DLV_0012" shows as 0012. A text
    // with neither mark gives an empty cell.
    if (ds.find("DLV_") != std::string::npos) return screen::removeAll(ds, "DLV_");
    if (ds.find("ENC_") != std::string::npos) return screen::removeAll(ds, "ENC_");
    return {};
}

std::string TfrmPedido::cdsHistoricoVendasIDORGCMDVENDAGetText(const platform::Field& field) {
    const std::string codigo = field.asString();
    for (const Origem& o : kOrigens)
        if (codigo == o.codigo) return o.texto;
    return {};
}

// Works out a cell's text and indent without painting, and leaves the drawing to desenhaCelula().
TfrmPedido::CellPaint TfrmPedido::celulaHistorico(const QModelIndex& index,
                                                      const QStyleOptionViewItem& option) const {
    CellPaint c;
    const DataSetModel* m = modeloDe(index);
    if (!m || !index.isValid()) return c;
    c.draw = true;
    c.text = index.data(Qt::DisplayRole).toString();
    const platform::Field* f = m->fieldOf(index.column());
    if (f && f->fieldName() == "VALOR") {
        const Variant v = m->valueAt(index.row(), index.column());
        // An empty value keeps its display text, so it is not turned into a zero amount.
        if (!v.isEmpty() && !(v.isText() && v.asString().empty())) {
            c.text = valorGrade(v);
            // The indent right-aligns the number with 2 pixels to spare: in a cell 80 wide, a text
            // 30 wide starts at 48. A text wider than the cell gives a negative indent, and the
            // clip rectangle cuts off its left end.
            c.left = option.rect.width() - option.fontMetrics.horizontalAdvance(c.text) - 2;
        }
    }
    return c;
}

TfrmPedido::CellPaint TfrmPedido::celulaHistoricoItens(const QModelIndex& index,
                                                           const QStyleOptionViewItem& option) const {
    CellPaint c;
    const DataSetModel* m = modeloDe(index);
    if (!m || !index.isValid() || !screen::hasRow(&m->dataSet())) return c;
    c.draw = true;
    ClientDataSet& ds = m->dataSet();
    // The status is read from the data set by field name, not from the cell's column, so every
    // column of an item gets the same colour, even when the grid has no status column.
    const platform::Field* situacao = ds.findField("IDSTPRCOMVEN");
    const std::string codigo =
        situacao ? ds.valueAt(index.row(), situacao->index()).asString() : std::string();
    unsigned bgr = 0;  // item colours, written blue-high (see bgrToRgb)
    if (codigo == "1") bgr = 51914;
    else if (codigo == "2") bgr = 32768;
    else if (codigo == "3") bgr = 8388736;
    else if (codigo == "6") bgr = 255;
    // Zero means no colour of its own, as for code "4", and the palette's text colour is used. In
    // blue-high order the low byte is red, so 255 for code "6" gives pure red once converted.
    if (bgr) c.colour = QColor::fromRgb(bgrToRgb(bgr));
    c.text = index.data(Qt::DisplayRole).toString();
    const platform::Field* f = m->fieldOf(index.column());
    if (f && f->fieldName() == "VRTOTAL") {
        const Variant v = m->valueAt(index.row(), index.column());
        if (!v.isEmpty() && !(v.isText() && v.asString().empty())) {
            c.text = valorGrade(v);
            c.left = option.rect.width() - option.fontMetrics.horizontalAdvance(c.text) - 2;
        }
    }
    return c;
}

// Draws one prepared cell. The answer follows GridDelegate's hook: true means the cell is
// complete, false that nothing was painted and the default drawing is still needed.
bool TfrmPedido::desenhaCelula(QPainter* painter, const QStyleOptionViewItem& option,
                               const CellPaint& celula) {
    if (!celula.draw) return false;
    const bool selecionada = option.state & QStyle::State_Selected;
    // Clip, pen and font are changed below, and the same painter goes on to other cells, so its
    // state is restored before returning.
    painter->save();
    painter->setClipRect(option.rect);
    // The background is painted here because the delegate skips its own drawing when the answer is
    // true.
    painter->fillRect(option.rect, selecionada ? option.palette.highlight() : option.palette.base());
    QColor cor = celula.colour;
    // A status colour also stays in use on a selected row; only cells without one switch to the
    // highlighted text colour.
    if (!cor.isValid())
        cor = option.palette.color(selecionada ? QPalette::HighlightedText : QPalette::Text);
    painter->setPen(cor);
    painter->setFont(option.font);
    const QRect area = option.rect.adjusted(celula.left, 2, 0, 0);
    // QRect::right() is left plus width minus 1, hence the + 1. A cell at x 100, 80 wide, has its
    // right at 179; with an indent of 48 the text area starts at 148 and is 32 wide, the 30 of the
    // text plus the 2 spare.
    painter->drawText(QRect(area.left(), area.top(), option.rect.right() - area.left() + 1,
                            area.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, celula.text);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect foco;
        // The qualified call copies just the common part, such as rectangle, state and palette,
        // and leaves the focus option's own type in place.
        foco.QStyleOption::operator=(option);
        foco.backgroundColor = option.palette.color(QPalette::Highlight);
        const QWidget* w = option.widget;
        // An option may carry no widget; the application's style then draws the frame.
        QStyle* estilo = w ? w->style() : QApplication::style();
        estilo->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, painter, w);
    }
    painter->restore();
    return true;
}

bool TfrmPedido::dbgHistoricoDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) {
    return desenhaCelula(painter, option, celulaHistorico(index, option));
}

bool TfrmPedido::dbgHistoricoItensDrawColumnCell(QPainter* painter,
                                                 const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) {
    return desenhaCelula(painter, option, celulaHistoricoItens(index, option));
}

// Remembers the grid entered last, 1 for orders and 2 for items, so that the scroll buttons know
// which list to move.
void TfrmPedido::dbgHistoricoColEnter() { FGridAtivo = 1; }
void TfrmPedido::dbgHistoricoItensColEnter() { FGridAtivo = 2; }

void TfrmPedido::dtsHistoricoVendasDataChange() {
    // Setting the policy lays the grid out again even when it does not change.
    if (dbgHistorico->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        dbgHistorico->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TfrmPedido::dtsHistItemVendasDataChange() {
    if (dbgHistoricoItens->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        dbgHistoricoItens->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Moves the record, not the scroll position; the view follows through its model. With no grid
// entered yet, or the chosen data set closed, nothing happens. A move in the orders also changes
// the current order, and with it the items listed.
void TfrmPedido::dxfRolaCimaClick() {
    if (FGridAtivo == 1 && cdsHistoricoVendas.active()) cdsHistoricoVendas.prior();
    else if (FGridAtivo == 2 && cdsHistItemVendas.active()) cdsHistItemVendas.prior();
}

void TfrmPedido::dxfRolaBaixoClick() {
    if (FGridAtivo == 1 && cdsHistoricoVendas.active()) cdsHistoricoVendas.next();
    else if (FGridAtivo == 2 && cdsHistItemVendas.active()) cdsHistItemVendas.next();
}

void TfrmPedido::dxfHistoricoPedidosClick() {
    // The member is shared with the address command, so a fresh array keeps an earlier screen's
    // answer out of this call.
    FRetornoTela = Variant::array(10);
    host::hbq00004().CriaTelaPed04701(
        VariantArray{Variant(screen::text(adqConsumidor, "CDCLIENTE")),
                     Variant(screen::text(adqConsumidor, "CDCONSUMIDOR"))},
        1, FRetornoTela);
}

}  // namespace desk
