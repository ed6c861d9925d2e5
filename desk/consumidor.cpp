// Consumer identification: the telephone box, the keypad and ValidaConsumidor,
// which finds the caller among the branch's consumers and fills the consumer
// area. Enter is handled with the other keys (teclado.cpp).
#include <QLineEdit>
#include <vector>

#include "desk/leitura_tela.h"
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
    // Filtering is switched off while the text is replaced and on again after, so the record count
    // read next belongs to the new text.
    ds.setFiltered(false);
    ds.setFilter(filtro);
    ds.setFiltered(true);
}

}  // namespace

// Brings a text nearer the mask: a digit found where the mask has a bracket gets the bracket put
// before it, as "11987654321" becomes "(11)987654321". A text that is already masked comes back
// unchanged, which is what stops edtTelefoneChange from setting the box again and again.
std::string TfrmPedido::Mascara(const std::string& valor, const std::string& mascara) {
    std::vector<std::string> v = caracteres(valor);
    const std::vector<std::string> m = caracteres(mascara);
    // Three digits show the effect: "111" becomes "(111", as position 3 lies past the original
    // length; the next pass turns that into "(11)1".
    const size_t n = v.size();  // the loop does not follow later insertions
    for (size_t i = 0; i < n && i < m.size(); ++i) {
        if (i >= v.size()) break;
        // One character too many and a non-digit where a digit belongs means a symbol was pushed
        // along: "((11)987654321" loses its second bracket. At other lengths nothing is removed.
        if (m[i] == "9" && !digito(v[i]) && v.size() == m.size() + 1)
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < v.size() && m[i] != "9" && digito(v[i]))
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), m[i]);
    }
    std::string out;
    for (const std::string& c : v) out += c;
    return out;
}

void TfrmPedido::edtTelefoneKeyPress(QChar& key) {
    const bool apaga = key == QChar(8);
    const bool numero = key >= QChar('0') && key <= QChar('9');
    // A zero key replaces whatever is neither a digit nor backspace (8), so the caller is left
    // with no character to insert.
    if (!apaga && !numero) key = QChar(0);
}

void TfrmPedido::edtTelefoneChange() {
    // Changing the number makes the consumer on show out of date, so the sales, address, fee and
    // totals go. ValidaConsumidor turns the flag off while it writes the number it found, or this
    // block would wipe the orders it has just loaded.
    if (FTrataTelefone) {
        if (cdsHistoricoVendas.active()) cdsHistoricoVendas.emptyDataSet();
        if (cdsHistItemVendas.active()) cdsHistItemVendas.emptyDataSet();
        if (cdsMovCaixa.active()) cdsMovCaixa.emptyDataSet();
        for (BotaoTexto* b : {bldNmCons, bldEndereco, bldBairro, bldMunicipio, bldComplemento, bldCep})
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
    const std::string atual = edtTelefone->text().toStdString();
    const std::string mascarado = Mascara(atual, kMascaraTelefone);
    if (mascarado != atual) edtTelefone->setText(QString::fromStdString(mascarado));  // runs again
    edtTelefone->setCursorPosition(static_cast<int>(edtTelefone->text().size()));
}

void TfrmPedido::dxfTelefoneClick() {
    std::string valor;
    if (host::hbq00002().TecladoNumerico(valor, msgPadrao.Msg("NrTelefone"), msgPadrao.Msg("Inf_Tel"),
                                         msgPadrao.Msg("Tel_Deve"), 11, 0, 1, 0, 0, 0)) {
        defineTextoTelefone(valor);
        // The number is read back from the box, not from valor, and with both codes empty the
        // search rests on the telephone alone.
        if (!edtTelefone->text().isEmpty())
            ValidaConsumidor(host::SoNumerosStr(edtTelefone->text().toStdString()), "", "");
    }
}

// Reads the current rows of adqConsumidor and cdsHistoricoVendas, so both must stand on the wanted
// consumer and order beforehand.
void TfrmPedido::PreencheEnderecoConsumidor() {
    ClientDataSet* c = adqConsumidor;
    bldEndereco->setCaption(tela::texto(c, "DSENDECONS"));
    bldBairro->setCaption(tela::primeiros(tela::texto(c, "NMBAIRRO"), 20));
    bldMunicipio->setCaption(tela::texto(c, "NMMUNICIPIO"));
    bldComplemento->setCaption(tela::primeiros(tela::texto(c, "DSCOMPLENDECONS"), 26));
    bldCep->setCaption(tela::texto(c, "NRCEPCONS"));
    FCdPais = tela::texto(c, "CDPAIS");
    FNmPais = tela::texto(c, "NMPAIS");
    FSgEstado = tela::texto(c, "SGESTADO");
    FCdMunicipio = tela::texto(c, "CDMUNICIPIO");
    FCdBairro = tela::texto(c, "CDBAIRRO");
    lblTempoEntrega->setCaption(tela::tempoEntrega(tela::texto(cdsHistoricoVendas, "QTHORAENTREGA")));
    lblReferencia->setCaption(tela::texto(c, "DSREFERENDECONS"));
    FNrEndeCons = tela::texto(c, "NRENDECONS");
    // The fee comes from the consumer's record or from the order's VRACRCOMANDA, by the order's
    // origin; the next step then sets it to zero when FIdRetBalLoja is "S" or "C", whichever
    // source was chosen.
    const double base = tela::origemDoCaixa(tela::texto(cdsHistoricoVendas, "IDORGCMDVENDA"))
                            ? tela::real(c, "VRTXENTREGA")
                            : tela::real(cdsHistoricoVendas, "VRACRCOMANDA");
    FVrTaxaEntrega = (FIdRetBalLoja == "S" || FIdRetBalLoja == "C") ? 0 : base;
    lblValorEntrega->setCaption(platform::FormatCurrency(FVrTaxaEntrega));
    FVrDesconto = tela::real(cdsHistoricoVendas, "VRDESCOMANDA");
    lblValorDesconto->setCaption(platform::FormatCurrency(FVrDesconto));
    PreencheTotal(tela::real(cdsHistoricoVendas, "VALOR"));
}

void TfrmPedido::VoltaAoPedido() {
    // The values follow the order of the field names in locate. FNrVendaRestSel has to be saved
    // before CarregaPedidos runs, since the reload can leave another order current; the result of
    // locate is not checked, so a vanished order goes unreported.
    const Variant chave(VariantArray{Variant(FCdFilial), Variant(FNrVendaRestSel)});
    if (cdsHistoricoVendas.active())
        cdsHistoricoVendas.locate("CDFILIAL;NRVENDAREST", chave, {.caseInsensitive = true});
}

// Looks the consumer up by telephone, then by code, loads the orders and fills the area from
// consumer and order together. Returns true when one was found and false after a message when none
// was; it throws EAbort when the user leaves the choice between several consumers without picking
// one.
bool TfrmPedido::ValidaConsumidor(const std::string& telefone, const std::string& cdConsumidor,
                                  const std::string& cdCliente) {
    const std::string consumidorParam = host::EmptyString(FCdConsumidorParam) ? "T" : FCdConsumidorParam;
    const std::string clienteParam = host::EmptyString(FCdCliente) ? "T" : FCdCliente;
    bool resultado = false;

    // 1-4: the branch's active consumers, by telephone, else by code. The data
    // service always answers an open list (an empty one when it cannot read it).
    adqConsumidor = GetTodosCons(FCdFilial, consumidorParam, clienteParam);
    ClientDataSet& cons = *adqConsumidor;
    aplicaFiltro(cons, filtroTelefone(telefone));
    if (cons.recordCount() == 0) {
        // The code is tried only when the number matched nobody, so with both given the telephone
        // decides.
        std::string filtro = "CDCONSUMIDOR = " + quoteFilterText(cdConsumidor);
        if (!host::EmptyString(cdCliente)) filtro += "AND CDCLIENTE = " + quoteFilterText(cdCliente);
        aplicaFiltro(cons, filtro);
    }

    if (cons.recordCount() > 0) {
        // 5: the consumer among several sharing the number.
        if (cons.recordCount() >= 2) {
            std::string escolhido = cdConsumidor;
            if (host::EmptyString(cdConsumidor)) {
                FRetornoTela = Variant::array(16);
                host::hbq00004().CriaTelaPed05300(VariantArray{Variant(telefone), Variant("N")}, 1,
                                                  FRetornoTela);
                // The choice screen answers in FRetornoTela, made with 16 places, and the chosen
                // code is read from index 8. The type and size are tested first, so an answer of
                // another shape counts as no choice.
                escolhido = FRetornoTela.isArray() && FRetornoTela.asArray().size() > 8
                                ? FRetornoTela[8].asString()
                                : std::string();
                // Leaves before this method loads orders or sets captions; ControleBotoes at the
                // end is skipped too.
                if (escolhido.empty()) throw platform::EAbort();
            }
            cons.locate("CDCONSUMIDOR", Variant(escolhido));
        }

        // 6: the consumer's orders.
        if (FEditandoConsumidor) {
            FNrVendaRestSel = tela::texto(cdsHistoricoVendas, "NRVENDAREST");
            CarregaPedidos(tela::texto(cons, "CDCLIENTE"), tela::texto(cons, "CDCONSUMIDOR"));
            VoltaAoPedido();
        } else {
            CarregaPedidos(tela::texto(cons, "CDCLIENTE"), tela::texto(cons, "CDCONSUMIDOR"));
        }

        // 7: identity.
        lblResidencial->setCaption(tela::texto(cons, "NRTELECONS"));
        lblComercial->setCaption(tela::texto(cons, "NRTELE2CONS"));
        lblCelular->setCaption(tela::texto(cons, "NRCELULARCONS"));
        // A name stored on the order wins over the consumer's; for the house number below it is
        // the other way round.
        const std::string nomePedido = tela::texto(cdsHistoricoVendas, "DSCONSUMIDOR");
        bldNmCons->setCaption(!host::EmptyString(nomePedido) ? nomePedido
                                                             : tela::texto(cons, "NMCONSUMIDOR"));
        {
            // The destructor puts the flag back to true on every way out, including an exception;
            // left false, later typing would no longer clear the old consumer.
            struct Restaura {
                bool& flag;
                ~Restaura() { flag = true; }
            } restaura{FTrataTelefone};
            FTrataTelefone = false;
            defineTextoTelefone(tela::texto(cons, "NRTELECONS"));
        }
        const std::string numero = tela::texto(cons, "NRENDECONS");
        bldNumero->setCaption(!host::EmptyString(numero) ? numero
                                                         : tela::texto(cdsHistoricoVendas, "NRENDECONSCOMAN"));

        // 8: address and amounts.
        if (!tela::temLinha(&cdsHistoricoVendas)) {
            PreencheEnderecoConsumidor();
            if (cdsMovCaixa.active()) cdsMovCaixa.emptyDataSet();
            lblMensagemTroco->setCaption(msgPadrao.Msg("Informar"));
        } else {
            // The tests run left to right, so the question appears only with the button enabled
            // and an edit under way. A no skips the whole address change.
            if (sbtEndEntrega->isEnabled() && FEditandoConsumidor &&
                host::Mensagem(msgPadrao.Msg("utiEndCons"), "", "N", "N", 1)) {
                // Cleared before the save and reload, so a later call does not ask again until the
                // flag is set once more.
                FEditandoConsumidor = false;
                PreencheEnderecoConsumidor();
                Vd_GravaPedidos();
                PreencheEndereco(true);
                const std::string nrVendaRest = tela::texto(cdsHistoricoVendas, "NRVENDAREST");
                const std::string nrComanda = tela::texto(cdsHistoricoVendas, "NRCOMANDA");
                host::MensagemMetodo(
                    alteraEndEntrega(FCdFilial, nrVendaRest, nrComanda, Variant(cdsEndePedido.data())),
                    true, 0, "alteraEndEntrega", "Cli_Ped04700",
                    FCdFilial + "-" + nrVendaRest + "-" + nrComanda + "-" + "cdsEndePedido.data",
                    FIdEsquema);
                // The rows are tested again after VendaOk_ComRecebimento, since the warning about
                // the changed total matters only while a payment is still held.
                if (tela::temLinha(&cdsMovCaixa) &&
                    !VendaOk_ComRecebimento(FCdFilial, nrVendaRest, FVrTaxaEntrega, FVrDesconto) &&
                    tela::temLinha(&cdsMovCaixa))
                    host::Mensagem(msgPadrao.Msg("vrTot_Alterado"), "", "N", "N", 3);
                FNrVendaRestSel = tela::texto(cdsHistoricoVendas, "NRVENDAREST");
                CarregaPedidos(tela::texto(cons, "CDCLIENTE"), tela::texto(cons, "CDCONSUMIDOR"));
                VoltaAoPedido();
            }
            const std::string entrega = tela::texto(cdsHistoricoVendas, "DTENTREGA");
            lblDtEntrega->setCaption(!entrega.empty() ? entrega
                                                      : tela::texto(cdsHistoricoVendas, "DTHRAGENDADA"));
        }

        // 9: notices.
        lblMensagemAniversario->hide();
        lblMensagemData->setCaption({});
        lblMensagemData->hide();
        const std::string nascimento = tela::texto(cons, "DTNASCCONS");
        const std::string agora = platform::DateTimeToStr(platform::DateTime::now());
        // Compares the two characters from position 3, counted from zero: in a date written
        // 07/05/1990 that is "05", so the notice shows all through the month, not just on the day.
        if (!nascimento.empty() &&
            platform::utf8::mid(nascimento, 3, 2) == platform::utf8::mid(agora, 3, 2)) {
            lblMensagemAniversario->show();
            lblMensagemData->setCaption(tela::primeiros(nascimento, 10));
            lblMensagemData->show();
        }
        if (!lblDtEntrega->caption().empty()) dxfDataEntrega->setEnabled(true);
        resultado = true;
        lblNRCONTATOCON->setCaption({});
        lblNRCONTATOCON->hide();
        const std::string contato = tela::texto(cdsHistoricoVendas, "NRCONTATOCON");
        if (!contato.empty()) {
            lblNRCONTATOCON->setCaption(contato);
            lblNRCONTATOCON->show();
        }
    } else {
        // 10: not identified; tell whether the number belongs to an inactive consumer.
        adqConsumidor = GetStatusCons(FCdFilial, consumidorParam, clienteParam);
        ClientDataSet& inativos = *adqConsumidor;
        aplicaFiltro(inativos, filtroTelefone(telefone));
        if (inativos.recordCount() == 0)
            aplicaFiltro(inativos, "CDCONSUMIDOR = " + quoteFilterText(cdConsumidor));
        const bool inativo = inativos.recordCount() > 0;
        host::Mensagem(msgPadrao.Msg(inativo ? "CONS_INATIVO" : "CONS_NCAD"), "", "N", "N", 2);
    }
    // Runs after either outcome, once the data sets and captions are set.
    ControleBotoes();
    return resultado;
}

}  // namespace desk
