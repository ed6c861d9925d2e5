// Consumer identification: the telephone box, the keypad and ValidaConsumidor,
// which finds the caller among the branch's consumers and fills the consumer
// area. Enter is handled with the other keys (teclado_botoes.cpp).
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <vector>

#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/consiste.h"
#include "host/mensagem.h"
#include "host/services.h"
#include "platform/data/filter.h"
#include "platform/data/format.h"
#include "platform/data/utf8.h"
#include "service/exports.h"

namespace desk {

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;
using platform::quoteFilterText;

namespace {

constexpr const char* kMascaraTelefone = "(99)999999999";
constexpr int kCaracteresDigitados = 13;  // the mask's length

// Text pasted or dropped into the telephone box keeps its digits and the
// mask's parentheses; the change behaviour then masks it. Text that code
// sets is not validated, so it keeps every character.
class ValidadorTelefone : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        QString mantido;
        int cursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if ((c >= QChar('0') && c <= QChar('9')) || c == QChar('(') || c == QChar(')')) {
                mantido += c;
                if (i < pos) ++cursor;
            }
        }
        input = mantido;
        pos = cursor;
        return Acceptable;
    }
};

// A text as its characters (UTF-8 sequences), so the mask counts characters.
std::vector<std::string> caracteres(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0, n = platform::utf8::length(text); i < n; ++i)
        out.push_back(platform::utf8::mid(text, i, 1));
    return out;
}

bool digito(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

// The three telephone columns compared with one number. The value is quoted
// with its quotes doubled, so no value can change what the filter does.
std::string filtroTelefone(const std::string& telefone) {
    const std::string t = quoteFilterText(telefone);
    return "NRTELECONS    = " + t + " OR NRTELE2CONS   = " + t + " OR NRCELULARCONS = " + t;
}

void aplicaFiltro(ClientDataSet& ds, const std::string& filtro) {
    ds.setFiltered(false);
    ds.setFilter(filtro);
    ds.setFiltered(true);
}

}  // namespace

void TfrmPedido::defineTextoTelefone(const std::string& texto) {
    if (telefonePorCodigo_ == 0) erroTelefone_ = nullptr;
    ++telefonePorCodigo_;
    edtTelefone->setText(QString::fromStdString(texto));
    --telefonePorCodigo_;
    if (telefonePorCodigo_ == 0 && erroTelefone_) {
        std::exception_ptr erro = erroTelefone_;
        erroTelefone_ = nullptr;
        std::rethrow_exception(erro);
    }
}

std::string TfrmPedido::Mascara(const std::string& valor, const std::string& mascara) {
    std::vector<std::string> v = caracteres(valor);
    const std::vector<std::string> m = caracteres(mascara);
    const size_t n = v.size();  // the loop does not follow later insertions
    for (size_t i = 0; i < n && i < m.size(); ++i) {
        if (i >= v.size()) break;
        if (m[i] == "9" && !digito(v[i]) && v.size() == m.size() + 1)
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < v.size() && m[i] != "9" && digito(v[i]))
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), m[i]);
    }
    std::string out;
    for (const std::string& c : v) out += c;
    return out;
}

QValidator* TfrmPedido::validadorTelefone(QObject* parent) { return new ValidadorTelefone(parent); }

bool TfrmPedido::caractereDigitado(const QKeyEvent& key) {
    const QString texto = key.text();
    if (texto.isEmpty()) return false;
    // Ctrl+A, Ctrl+V and the like are the box's own commands.
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    // Tab, Delete (which some platforms send with a control character),
    // Escape: editing and navigation, not typing.
    const QChar c = texto.at(0);
    return c == QChar(8) || c.isPrint();
}

void TfrmPedido::edtTelefoneKeyPress(QChar& key) {
    const bool apaga = key == QChar(8);
    const bool numero = key >= QChar('0') && key <= QChar('9');
    // Typing stops at the mask's length; a typed digit may still replace a selection.
    const bool cabe = edtTelefone->hasSelectedText() || edtTelefone->text().size() < kCaracteresDigitados;
    if (!apaga && !(numero && cabe)) key = QChar(0);
}

void TfrmPedido::edtTelefoneChange() {
    if (FTrataTelefone) limpaAreaConsumidor();
    const std::string atual = edtTelefone->text().toStdString();
    const std::string mascarado = Mascara(atual, kMascaraTelefone);
    if (mascarado != atual) edtTelefone->setText(QString::fromStdString(mascarado));  // runs again
    edtTelefone->setCursorPosition(static_cast<int>(edtTelefone->text().size()));
}

void TfrmPedido::limpaAreaConsumidor() {
    if (cdsHistoricoVendas.active()) cdsHistoricoVendas.emptyDataSet();
    if (cdsHistItemVendas.active()) cdsHistItemVendas.emptyDataSet();
    if (cdsMovCaixa.active()) cdsMovCaixa.emptyDataSet();
    for (TextButton* b : {bldNmCons, bldEndereco, bldBairro, bldMunicipio, bldComplemento, bldCep})
        b->setCaption({});
    FCdPais.clear();
    FSgEstado.clear();
    FCdMunicipio.clear();
    FCdBairro.clear();
    lblReferencia->setCaption({});
    FVrTaxaEntrega = 0;
    FVrDesconto = 0;
    lblTempoEntrega->setCaption({});
    lblMensagemTroco->setCaption({});
    lblValorEntrega->setCaption(platform::FormatCurrency(FVrTaxaEntrega));
    lblValorDesconto->setCaption(platform::FormatCurrency(FVrDesconto));
    PreencheTotal(0);
    ControleBotoes();
}

void TfrmPedido::LimpaConsumidorAnterior() {
    limpaAreaConsumidor();
    for (Label* l : {lblResidencial, lblComercial, lblCelular, lblNrPedido}) l->setCaption({});
    bldNumero->setCaption({});
    FNmPais.clear();
    FNrEndeCons.clear();
    // The fulfilment mode and its ticks were those of the previous order.
    FIdRetBalLoja = "N";
    imgRetBalc->setPicture(imgClear->picture());
    imgComeLocal->setPicture(imgClear->picture());
    // In scheduled-order mode the date label holds the date being scheduled.
    if (FIdTipoPedido != "E") lblDtEntrega->setCaption({});
    lblMensagemAniversario->hide();
    lblMensagemData->setCaption({});
    lblMensagemData->hide();
    lblNRCONTATOCON->setCaption({});
    lblNRCONTATOCON->hide();
}

void TfrmPedido::dxfTelefoneClick() {
    std::string valor;
    if (host::hbq00002().TecladoNumerico(valor, msgPadrao.Msg("NrTelefone"), msgPadrao.Msg("Inf_Tel"),
                                         msgPadrao.Msg("Tel_Deve"), 11, 0, 1, 0, 0, 0)) {
        defineTextoTelefone(valor);
        if (!edtTelefone->text().isEmpty())
            ValidaConsumidor(host::SoNumerosStr(edtTelefone->text().toStdString()), "", "");
    }
}

void TfrmPedido::PreencheEnderecoConsumidor() {
    ClientDataSet* c = adqConsumidor;
    mostraEnderecoCadastro(c);
    keepAddressCodes(c);
    lblTempoEntrega->setCaption(screen::deliveryTime(screen::text(cdsHistoricoVendas, "QTHORAENTREGA")));
    lblReferencia->setCaption(screen::text(c, "DSREFERENDECONS"));
    FNrEndeCons = screen::text(c, "NRENDECONS");
    FVrTaxaEntrega = taxaDoModo(c);
    lblValorEntrega->setCaption(platform::FormatCurrency(FVrTaxaEntrega));
    FVrDesconto = screen::number(cdsHistoricoVendas, "VRDESCOMANDA");
    lblValorDesconto->setCaption(platform::FormatCurrency(FVrDesconto));
    PreencheTotal(screen::number(cdsHistoricoVendas, "VALOR"));
}

void TfrmPedido::VoltaAoPedido() {
    const Variant chave(VariantArray{Variant(FCdFilial), Variant(FNrVendaRestSel)});
    if (cdsHistoricoVendas.active())
        cdsHistoricoVendas.locate("CDFILIAL;NRVENDAREST", chave, {.caseInsensitive = true});
}

bool TfrmPedido::ValidaConsumidor(const std::string& telefone, const std::string& cdConsumidor,
                                  const std::string& cdCliente) {
    const std::string consumidorParam = host::EmptyString(FCdConsumidorParam) ? "T" : FCdConsumidorParam;
    const std::string clienteParam = host::EmptyString(FCdCliente) ? "T" : FCdCliente;
    bool resultado = false;

    // A new identification shows nothing of the consumer before it. After an
    // edit the same consumer comes back on the order that was current.
    const std::string pedidoAnterior = screen::text(cdsHistoricoVendas, "NRVENDAREST");
    LimpaConsumidorAnterior();

    // The branch's active consumers, by telephone, else by code. The data
    // service always answers an open list (an empty one when it cannot read it).
    adqConsumidor = GetTodosCons(FCdFilial, consumidorParam, clienteParam);
    ClientDataSet& cons = *adqConsumidor;
    aplicaFiltro(cons, filtroTelefone(telefone));
    if (cons.recordCount() == 0) {
        std::string filtro = "CDCONSUMIDOR = " + quoteFilterText(cdConsumidor);
        if (!host::EmptyString(cdCliente)) filtro += "AND CDCLIENTE = " + quoteFilterText(cdCliente);
        aplicaFiltro(cons, filtro);
    }

    if (cons.recordCount() > 0) {
        // The consumer among several sharing the number.
        if (cons.recordCount() >= 2) {
            std::string escolhido = cdConsumidor;
            if (host::EmptyString(cdConsumidor)) {
                FRetornoTela = Variant::array(16);
                host::hbq00004().CriaTelaPed05300(VariantArray{Variant(telefone), Variant("N")}, 1,
                                                  FRetornoTela);
                escolhido = FRetornoTela.isArray() && FRetornoTela.asArray().size() > 8
                                ? FRetornoTela[8].asString()
                                : std::string();
                if (escolhido.empty()) throw platform::EAbort();
            }
            cons.locate("CDCONSUMIDOR", Variant(escolhido));
        }

        // The consumer's orders.
        if (FEditandoConsumidor)
            recarregaPedido(pedidoAnterior);
        else
            CarregaPedidos(screen::text(cons, "CDCLIENTE"), screen::text(cons, "CDCONSUMIDOR"));

        // Identity.
        lblResidencial->setCaption(screen::text(cons, "NRTELECONS"));
        lblComercial->setCaption(screen::text(cons, "NRTELE2CONS"));
        lblCelular->setCaption(screen::text(cons, "NRCELULARCONS"));
        const std::string nomePedido = screen::text(cdsHistoricoVendas, "DSCONSUMIDOR");
        bldNmCons->setCaption(!host::EmptyString(nomePedido) ? nomePedido
                                                             : screen::text(cons, "NMCONSUMIDOR"));
        {
            struct Restaura {
                bool& flag;
                ~Restaura() { flag = true; }
            } restaura{FTrataTelefone};
            FTrataTelefone = false;
            defineTextoTelefone(screen::text(cons, "NRTELECONS"));
        }
        const std::string numero = screen::text(cons, "NRENDECONS");
        bldNumero->setCaption(!host::EmptyString(numero) ? numero
                                                         : screen::text(cdsHistoricoVendas, "NRENDECONSCOMAN"));

        // Address and amounts.
        if (!screen::hasRow(&cdsHistoricoVendas)) {
            PreencheEnderecoConsumidor();
            lblMensagemTroco->setCaption(msgPadrao.Msg("Informar"));
        } else {
            if (sbtEndEntrega->isEnabled() && FEditandoConsumidor &&
                host::Mensagem(msgPadrao.Msg("utiEndCons"), "", "N", "N", 1)) {
                FEditandoConsumidor = false;
                PreencheEnderecoConsumidor();
                storeAddressOnOrder();
            }
            const std::string entrega = screen::text(cdsHistoricoVendas, "DTENTREGA");
            lblDtEntrega->setCaption(!entrega.empty() ? entrega
                                                      : screen::text(cdsHistoricoVendas, "DTHRAGENDADA"));
        }

        // Notices.
        const std::string nascimento = screen::text(cons, "DTNASCCONS");
        const std::string agora = platform::DateTimeToStr(platform::DateTime::now());
        if (!nascimento.empty() &&
            platform::utf8::mid(nascimento, 3, 2) == platform::utf8::mid(agora, 3, 2)) {
            lblMensagemAniversario->show();
            lblMensagemData->setCaption(screen::firstChars(nascimento, 10));
            lblMensagemData->show();
        }
        if (!lblDtEntrega->caption().empty()) dxfDataEntrega->setEnabled(true);
        resultado = true;
        const std::string contato = screen::text(cdsHistoricoVendas, "NRCONTATOCON");
        if (!contato.empty()) {
            lblNRCONTATOCON->setCaption(contato);
            lblNRCONTATOCON->show();
        }
    } else {
        // Not identified: tell whether the number belongs to an inactive consumer.
        adqConsumidor = GetStatusCons(FCdFilial, consumidorParam, clienteParam);
        ClientDataSet& inativos = *adqConsumidor;
        aplicaFiltro(inativos, filtroTelefone(telefone));
        if (inativos.recordCount() == 0)
            aplicaFiltro(inativos, "CDCONSUMIDOR = " + quoteFilterText(cdConsumidor));
        const bool inativo = inativos.recordCount() > 0;
        host::Mensagem(msgPadrao.Msg(inativo ? "CONS_INATIVO" : "CONS_NCAD"), "", "N", "N", 2);
    }
    ControleBotoes();
    return resultado;
}

}  // namespace desk
