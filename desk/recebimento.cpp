// Payment: the payment list of the current order and its change.
#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/mensagem.h"
#include "platform/data/format.h"
#include "service/exports.h"

namespace desk {

using platform::ClientDataSet;
using platform::Variant;

void TfrmPedido::PreencheMovCaixa() {
    const std::string nrVendaRest = screen::text(cdsHistoricoVendas, "NRVENDAREST");
    const Variant pacote =
        host::MensagemMetodo(getRecebimentoPedido(FCdFilial, nrVendaRest), true, 0,
                             "getRecebimentoPedido", "Cli_Ped04700", FCdFilial + "-" + nrVendaRest,
                             FIdEsquema);
    cdsRecebimento.setData(pacote.asPacket());
    if (!cdsMovCaixa.active()) cdsMovCaixa.createDataSet();  // declared by the frame
    // The amount's display format is "0.00"; the hook stays with the field.
    platform::Field& valor = cdsMovCaixa.fieldByName("VRMOVIVENDDLV");
    if (!valor.onGetText)
        valor.onGetText = [](const platform::Field& f, bool) {
            return f.isNull() ? std::string() : platform::FormatFloat("0.00", f.asFloat());
        };
    if (cdsRecebimento.isEmpty()) {
        cdsMovCaixa.emptyDataSet();
        lblMensagemTroco->setCaption(msgPadrao.Msg("Informar"));
        return;
    }
    const bool temTroco =
        cdsRecebimento.locate("IDTIPOMOVIVEDLV", Variant("S"), {.caseInsensitive = true});
    lblMensagemTroco->setCaption(
        screen::currencyText(temTroco ? screen::number(cdsRecebimento, "VRMOVIVENDDLV") : 0.0));

    cdsMovCaixa.emptyDataSet();
    const std::string cdCliente = screen::text(adqConsumidor, "CDCLIENTE");
    const std::string cdConsumidor = screen::text(adqConsumidor, "CDCONSUMIDOR");
    for (cdsRecebimento.first(); !cdsRecebimento.eof(); cdsRecebimento.next()) {
        if (screen::text(cdsRecebimento, "IDTIPOMOVIVEDLV") != "E") continue;
        cdsMovCaixa.insert();
        cdsMovCaixa.fieldByName("CDFILIAL").setAsString(FCdFilial);
        cdsMovCaixa.fieldByName("NRVENDAREST").setAsString({});
        cdsMovCaixa.fieldByName("NRSEQUMOVI").setAsString({});
        cdsMovCaixa.fieldByName("IDTIPOMOVIVEDLV").setValue(cdsRecebimento.fieldByName("IDTIPOMOVIVEDLV").value());
        cdsMovCaixa.fieldByName("VRMOVIVENDDLV").setValue(cdsRecebimento.fieldByName("VRMOVIVENDDLV").value());
        cdsMovCaixa.fieldByName("NMTIPORECE").setValue(cdsRecebimento.fieldByName("NMTIPORECE").value());
        cdsMovCaixa.fieldByName("CDTIPORECE").setValue(cdsRecebimento.fieldByName("CDTIPORECE").value());
        cdsMovCaixa.fieldByName("CDCLIENTE").setAsString(cdCliente);
        cdsMovCaixa.fieldByName("CDCONSUMIDOR").setAsString(cdConsumidor);
        cdsMovCaixa.fieldByName("NRCARTBANCODLV").setAsString({});
        cdsMovCaixa.post();
    }
}

// The payment command is not built yet.
void TfrmPedido::dxfRecebimentoClick() {}

}  // namespace desk
