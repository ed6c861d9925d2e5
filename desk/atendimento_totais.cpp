// Fulfilment mode, delivery fee and totals: the counter-pickup and eat-in
// boxes, the fee of the current order by mode and origin, recorded with the
// mode on the order, and the order value and total shown.
#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/mensagem.h"
#include "platform/data/format.h"
#include "service/exports.h"

namespace desk {

using platform::ClientDataSet;

namespace {

constexpr const char* kUnidade = "Cli_Ped04700";

// Sets the origin of every item of the current order (none: empty keys,
// which change no order).
void alteraOrigemItens(TfrmPedido& t, const std::string& origem) {
    ClientDataSet& h = t.cdsHistoricoVendas;
    host::MensagemMetodo(alteraOrigemVenda(screen::text(h, "CDFILIAL"), screen::text(h, "CDLOJA"),
                                           screen::text(h, "NRVENDAREST"), screen::text(h, "NRCOMANDA"),
                                           origem),
                         true, 0, "alteraOrigemVenda", kUnidade, " ", t.FIdEsquema);
}

void marca(Picture* caixa, const Picture* figura) { caixa->setPicture(figura->picture()); }

}  // namespace

void TfrmPedido::imgRetBalcClick() {
    if (bldNmCons->caption().empty()) return;
    const bool liga = FIdRetBalLoja == "N" || FIdRetBalLoja == "C";
    marca(imgRetBalc, liga ? imgMarcado : imgClear);
    marca(imgComeLocal, imgClear);
    alteraOrigemItens(*this, "");
    FIdRetBalLoja = liga ? "S" : "N";
    if (screen::hasRow(&cdsHistoricoVendas)) {
        AlteraEndereco();
        CalcTaxaEntrega();
    }
}

void TfrmPedido::imgComeLocalClick() {
    if (bldNmCons->caption().empty()) return;
    const bool liga = FIdRetBalLoja == "N" || FIdRetBalLoja == "S";
    marca(imgComeLocal, liga ? imgMarcado : imgClear);
    marca(imgRetBalc, imgClear);
    alteraOrigemItens(*this, liga ? "CNL_DLV" : "");
    FIdRetBalLoja = liga ? "C" : "N";
    AlteraEndereco();
    CalcTaxaEntrega();
}

double TfrmPedido::taxaDoModo(ClientDataSet* distrito) {
    ClientDataSet& h = cdsHistoricoVendas;
    if (FIdRetBalLoja == "S" || FIdRetBalLoja == "C") return 0;
    if (screen::isTillOrigin(screen::text(h, "IDORGCMDVENDA")))
        return screen::number(distrito, "VRTXENTREGA");
    return screen::number(h, "VRACRCOMANDA");
}

void TfrmPedido::CalcTaxaEntrega() {
    ClientDataSet& h = cdsHistoricoVendas;
    FVrTaxaEntrega = taxaDoModo(adqConsumidor);
    lblValorEntrega->setCaption(platform::FormatCurrency(FVrTaxaEntrega));
    PreencheTotal(screen::number(h, "VALOR"));

    // Payments that no longer cover the order have been removed by the data
    // service; the attendant is told only when the screen listed some.
    if (!VendaOk_ComRecebimento(FCdFilial, screen::text(h, "NRVENDAREST"), FVrTaxaEntrega,
                                FVrDesconto) &&
        screen::hasRow(&cdsMovCaixa))
        host::Mensagem(msgPadrao.Msg("vrTot_Alterado"), "", "N", "N", 3);
    PreencheMovCaixa();
    GravaModoTaxa();
    // The screen is repainted by each control that changed above: the form
    // draws nothing of its own, and repainting all of it would paint every
    // control again on every row change.
}

void TfrmPedido::GravaModoTaxa() {
    // Without an order there is no row to write the mode into, nor an order
    // to record it on.
    ClientDataSet& h = cdsHistoricoVendas;
    if (!screen::hasRow(&h)) return;
    h.edit();
    h.fieldByName("IDRETBALLOJA").setAsString(FIdRetBalLoja);
    h.post();
    host::MensagemMetodo(setComandaVen(screen::text(h, "CDFILIAL"), screen::text(h, "CDLOJA"),
                                       screen::text(h, "NRVENDAREST"), screen::text(h, "NRCOMANDA"),
                                       screen::text(h, "IDRETBALLOJA"), FVrTaxaEntrega),
                         true, 0, "setComandaVen", kUnidade, " ", FIdEsquema);
}

void TfrmPedido::PreencheTotal(double valor) {
    FVrTotal = valor + FVrTaxaEntrega - FVrDesconto;
    lblMensagemValorTotal->setCaption(screen::currencyText(FVrTotal));
    lblValorPedido->setCaption(screen::currencyText(valor));
}

}  // namespace desk
